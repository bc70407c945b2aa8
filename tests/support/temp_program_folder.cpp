#include "support/temp_program_folder.h"

#include "core/app_paths.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace kv::test {

namespace fs = std::filesystem;

TempProgramFolder::TempProgramFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("kavirel-test-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter++) + "-" + std::to_string(rd()));
    fs::create_directories(root_ / "Rizu");
    previous_ = programFolder();
    setProgramFolder(fromUtf8(root_.string()));
}

TempProgramFolder::~TempProgramFolder() {
    setProgramFolder(previous_);
    std::error_code ec;
    fs::remove_all(root_, ec);
}

Text TempProgramFolder::rizuPath(const std::string& relative) const {
    return fromUtf8((rizu() / relative).string());
}

void TempProgramFolder::writeBytes(const std::string& relative, const std::string& bytes) const {
    writeFileBytes(rizu() / relative, bytes);
}

std::string TempProgramFolder::readBytes(const std::string& relative) const {
    return readFileBytes(rizu() / relative);
}

std::string readFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace kv::test
