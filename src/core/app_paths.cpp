#include "core/app_paths.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace kv {

namespace {
std::optional<Text>& folderSlot() {
    static std::optional<Text> folder;
    return folder;
}
} // namespace

Text programFolder() {
    auto& slot = folderSlot();
    if (!slot) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        Text folder = ec ? Text(u".") : fromUtf8(exe.parent_path().string());
        slot = folder;
    }
    return *slot;
}

void setProgramFolder(TextView folder) {
    Text f(folder);
    while (f.size() > 1 && f.back() == u'/')
        f.pop_back();
    folderSlot() = f;
}

Text rizuFolder() {
    return programFolder() + u"/Rizu/";
}

} // namespace kv
