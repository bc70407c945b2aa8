#include "engine/engine_settings.h"

namespace kv::engine {

EngineSettings& EngineOptions::settings() const {
    // The defaults hold nothing: one instance serves every engine.
    static EngineSettings allOff;
    EngineSettings* installed = settings_.get();
    return installed ? *installed : allOff;
}

std::optional<int> EngineOptions::GetTekoOptionValue(int index) const {
    try {
        return settings().getTekoOptionValue(index);
    } catch (...) {
        return std::nullopt;
    }
}

int EngineOptions::IsSchemeOptionOn(int n) const {
    try {
        return settings().isSchemeOptionOn(n) == 1 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

bool EngineOptions::silentHOn() const {
    return GetTekoOptionValue(0).value_or(0) == 1;
}
bool EngineOptions::tamilNumeralsOn() const {
    return GetTekoOptionValue(1).value_or(0) == 1;
}

int EngineOptions::ExcelTypingMode() const {
    try {
        return settings().excelTypingMode();
    } catch (...) {
        return 0;
    }
}

int EngineOptions::ExtMapsBox(int index) const {
    try {
        return settings().extMapsBox(index);
    } catch (...) {
        return 0;
    }
}

int EngineOptions::CopyPasteBox() const {
    try {
        return settings().copyPasteBox();
    } catch (...) {
        return 0;
    }
}

bool EngineOptions::IsMsWordActive() const {
    try {
        return settings().isMsWordActive();
    } catch (...) {
        return false;
    }
}

} // namespace kv::engine
