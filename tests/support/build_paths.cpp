#include "support/build_paths.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>

namespace kv::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* PathsFileName = "kavirel-build-paths.txt";

struct BuildPaths {
    fs::path file;
    std::map<std::string, std::string> entries; // "name=path" lines
};

BuildPaths findBuildPaths() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        BuildPaths found{dir / PathsFileName, {}};
        std::ifstream in(found.file);
        if (in) {
            for (std::string line; std::getline(in, line);) {
                const auto eq = line.find('=');
                if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
                found.entries[line.substr(0, eq)] = line.substr(eq + 1);
            }
            return found;
        }
        if (dir == dir.root_path()) break;
    }
    throw std::runtime_error(
        std::string(PathsFileName) + " is neither in the folder of " + exe.string() +
        " nor above it: run the tests and benchmarks from the build tree that built them");
}

const BuildPaths& buildPaths() {
    static const BuildPaths paths = findBuildPaths();
    return paths;
}

fs::path entry(const std::string& name, const std::string& what) {
    const BuildPaths& paths = buildPaths();
    const auto it = paths.entries.find(name);
    if (it == paths.entries.end() || it->second.empty())
        throw std::runtime_error(paths.file.string() + " names no " + what);
    return it->second;
}

} // namespace

fs::path sourceDir() {
    return entry("source", "source tree");
}

fs::path buildDir() {
    return entry("build", "build tree");
}

fs::path builtProgram(const std::string& target) {
    return entry("program." + target, "program '" + target + "': it is not part of this build");
}

} // namespace kv::test
