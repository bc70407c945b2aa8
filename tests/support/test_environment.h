// Puts the tests' per-user folders (autostart, config, data, runtime) under a temporary folder, so
// no test ever reads or writes the real user's home.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kv::test {

// The folders are removed when the process exits (not by a child it forked).
inline void isolateUserFolders() {
    static const pid_t owner = ::getpid();
    static const auto base =
        std::filesystem::temp_directory_path() / ("kavirel-test-home-" + std::to_string(owner));
    std::atexit([] {
        std::error_code ec;
        if (::getpid() == owner) std::filesystem::remove_all(base, ec);
    });
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const auto dir = base / var;
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        setenv(var, dir.c_str(), 1);
    }
}

} // namespace kv::test
