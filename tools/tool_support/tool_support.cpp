#include "tool_support/tool_support.h"

#include "core/app_paths.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include <unistd.h>

namespace kv::tools {

bool printUsageIfAsked(int argc, char** argv, std::string_view usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return true;
        }
    }
    return false;
}

int usageError(std::string_view tool, std::string_view why, std::string_view usage) {
    std::fprintf(stderr, "%.*s: %.*s\n%.*s", int(tool.size()), tool.data(), int(why.size()), why.data(),
                 int(usage.size()), usage.data());
    return 2;
}

bool isOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';
}

void useProgramFolderOfTool() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return; // the program folder stays where it is found without this
    setProgramFolder(fromUtf8((fs::is_directory(self / "Rizu", ec) ? self : self.parent_path()).string()));
}

int cannotReadData(std::string_view tool, TextView path, TextView fault) {
    std::fprintf(stderr, "%.*s: cannot read %s: %s\n", int(tool.size()), tool.data(), toUtf8(path).c_str(),
                 toUtf8(fault).c_str());
    return 1;
}

namespace {
const char* shortageLine = nullptr;

// Called by operator new when the C library's allocator has nothing more to give.
[[noreturn]] void endForMemory() {
    // Neither writing nor ending allocates: write(2) and _exit, no buffers flushed.
    [[maybe_unused]] const auto said = ::write(STDERR_FILENO, shortageLine, std::strlen(shortageLine));
    ::_exit(1);
}
} // namespace

void endWhenMemoryRunsOut(const char* line) {
    shortageLine = line;
    std::set_new_handler(endForMemory);
}

} // namespace kv::tools
