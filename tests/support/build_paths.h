// Where the tests and benchmarks find the source tree and the programs of their build. The paths are
// read at run time from the file the build writes at the top of the build tree (kavirel-build-paths.txt,
// found in the folder of the running executable or above it), never compiled in: an object that held
// an absolute path would differ between two clones of the same commit, and a compiler cache shared by
// them would compile it again. A test run by hand finds the file as one run by ctest does.
#pragma once

#include <filesystem>
#include <string>

namespace kv::test {

// The source tree (data/Rizu, the tests' fixtures).
std::filesystem::path sourceDir();
// The top of the build tree: the program file and its data folder.
std::filesystem::path buildDir();
// The file of a program or module built here, by its CMake target name ("convert-text").
std::filesystem::path builtProgram(const std::string& target);

} // namespace kv::test
