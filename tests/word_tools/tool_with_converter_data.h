// A copy of a built tool with a copy of the shipped converter data folder beside it, for tests
// that damage the tool's data without touching the build's.
#pragma once

#include "support/build_paths.h"

#include <filesystem>

namespace kv::wordtools::test {

// Copies `tool` into `program` and the shipped "Rizu/Tamil Fonts Converter" folder under it;
// returns the copied data folder.
inline std::filesystem::path copyToolWithConverterData(const std::filesystem::path& program,
                                                       const char* tool) {
    namespace fs = std::filesystem;
    const fs::path data = program / "Rizu" / "Tamil Fonts Converter";
    fs::create_directories(data);
    for (const auto& f : fs::directory_iterator(kv::test::sourceDir() / "data/Rizu/Tamil Fonts Converter"))
        fs::copy_file(f.path(), data / f.path().filename());
    fs::copy_file(kv::test::builtProgram(tool), program / tool);
    return data;
}

} // namespace kv::wordtools::test
