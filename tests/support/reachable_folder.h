// Where a test puts files that another user (the superuser's tests run a child as "nobody") must
// reach. A private TMPDIR (mode 700, as some sessions set it) lets no other user through, so such
// files go under the first of TMPDIR and /tmp whose every folder on the way lets others pass.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace kv::test {

inline bool othersCanPass(const std::filesystem::path& folder) {
    for (std::filesystem::path p = std::filesystem::absolute(folder);; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
        if (p == p.root_path()) return true;
    }
}

// A new empty folder, named after `name` and the process, that other users can reach, removed with
// the object; path() is empty when there is none.
class FolderOthersReach {
  public:
    explicit FolderOthersReach(const std::string& name) {
        for (const std::filesystem::path& base :
             {std::filesystem::temp_directory_path(), std::filesystem::path("/tmp")}) {
            if (!othersCanPass(base)) continue;
            path_ = base / (name + "-" + std::to_string(::getpid()));
            std::filesystem::create_directories(path_);
            return;
        }
    }
    ~FolderOthersReach() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    FolderOthersReach(const FolderOthersReach&) = delete;
    FolderOthersReach& operator=(const FolderOthersReach&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace kv::test
