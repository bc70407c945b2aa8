#include "engine/engine_settings.h"

namespace kv::engine {

namespace {
EngineSettings defaultSettings;
EngineSettings* installedSettings = &defaultSettings;

bool tekoBoxOn(int index) {
    return GetTekoOptionValue(index).value_or(0) == 1;
}
} // namespace

EngineSettings* setEngineSettings(EngineSettings* settings) {
    EngineSettings* previous = installedSettings == &defaultSettings ? nullptr : installedSettings;
    installedSettings = settings ? settings : &defaultSettings;
    return previous;
}

EngineSettings& engineSettings() {
    return *installedSettings;
}

std::optional<int> GetTekoOptionValue(int index) {
    try {
        return engineSettings().getTekoOptionValue(index);
    } catch (...) {
        return std::nullopt;
    }
}

int IsSchemeOptionOn(int n) {
    try {
        return engineSettings().isSchemeOptionOn(n) == 1 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

bool silentHOn() {
    return tekoBoxOn(0);
}
bool tamilNumeralsOn() {
    return tekoBoxOn(1);
}

int ExcelTypingMode() {
    try {
        return engineSettings().excelTypingMode();
    } catch (...) {
        return 0;
    }
}

Text CurrentLfk() {
    try {
        return engineSettings().currentLfk();
    } catch (...) {
        return Text();
    }
}

int ExtMapsBox(int index) {
    try {
        return engineSettings().extMapsBox(index);
    } catch (...) {
        return 0;
    }
}

int CopyPasteBox() {
    try {
        return engineSettings().copyPasteBox();
    } catch (...) {
        return 0;
    }
}

bool IsMsWordActive() {
    try {
        return engineSettings().isMsWordActive();
    } catch (...) {
        return false;
    }
}

} // namespace kv::engine
