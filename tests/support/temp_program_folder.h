// A temporary program folder with its own Rizu/ data folder; the program folder points at it for
// the fixture's lifetime. No test touches the real data folder or the user's home.
#pragma once

#include "base/text.h"

#include <filesystem>
#include <string>

namespace kv::test {

class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path rizu() const { return root_ / "Rizu"; }
    // Path of a file under Rizu/ as program text.
    Text rizuPath(const std::string& relative) const;
    // Writes raw bytes to a file under Rizu/ (folders made as needed).
    void writeBytes(const std::string& relative, const std::string& bytes) const;
    std::string readBytes(const std::string& relative) const;

  private:
    std::filesystem::path root_;
    Text previous_;
};

// Raw bytes of a file anywhere (empty when unreadable).
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace kv::test
