#include "base/atomic_file.h"

#include "base/failure.h"
#include "base/text.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace fs = std::filesystem;

namespace {

// A temporary this old is no longer being written: the write that made it was killed.
constexpr auto StaleAfter = std::chrono::hours(1);

[[noreturn]] void throwIo(long number, const Text& what, const fs::path& path) {
    throw FailureError(number, what + u" (" + fromUtf8(path.string()) + u")", u"Korvel++");
}

// The failure a system call's error stands for.
[[noreturn]] void throwErrno(int error, const fs::path& path) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        throwIo(failure_no::DiskFull, u"Disk full", path);
    case ENOENT:
    case ENOTDIR:
        throwIo(failure_no::PathNotFound, u"Path not found", path);
    case EEXIST:
        throwIo(failure_no::FileAlreadyExists, u"File already exists", path);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        throwIo(failure_no::PermissionDenied, u"Permission denied", path);
    default:
        throwIo(failure_no::DeviceIO, u"Device I/O error", path);
    }
}

// Where a write to `path` lands: a symbolic link is followed to the file it names, as a direct
// write would, so the link itself survives the rename.
fs::path writeTargetOf(const fs::path& path) {
    fs::path target = path;
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        if (hops == 40) throwErrno(ELOOP, path);
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) throwErrno(ec.value(), path);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// Temporaries are named ".kv-" + a hash of the target's name + "-" + a random part + ".tmp": short,
// so a target whose own name is near the length limit can still be saved, and recognisable, so a
// later write to the same target can tell its own stale ones from anything else.
std::string temporaryPrefix(const fs::path& target) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : target.filename().string())
        hash = (hash ^ c) * 1099511628211ull;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, ".kv-%016llx-", static_cast<unsigned long long>(hash));
    return prefix;
}
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t RandomDigits = 8;

std::string temporaryName(const std::string& prefix) {
    static std::random_device random;
    char part[RandomDigits + 1];
    std::snprintf(part, sizeof part, "%08x", unsigned(random()));
    return prefix + part + std::string(TemporarySuffix);
}

// Removes the temporaries of target that killed writes left in folder; anything else stays.
void removeStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + RandomDigits + TemporarySuffix.size() ||
            !name.starts_with(prefix) || !name.ends_with(TemporarySuffix))
            continue;
        std::error_code statError;
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        const auto written = it->last_write_time(statError);
        if (!statError && now - written > StaleAfter) ::unlink(it->path().c_str());
    }
}

// The superuser's new file would be its own: the replaced file's owner and group go to it first,
// so that its owner keeps the access the mode gives. Where they cannot be kept the write is
// refused, rather than leave the file to someone else.
void keepOwner(int fd, const struct stat& existing, const fs::path& path) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) throwErrno(errno, path);
    if (made.st_uid == existing.st_uid && made.st_gid == existing.st_gid) return;
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        throwIo(failure_no::PermissionDenied, u"Permission denied: the file's owner and group cannot be kept",
                path);
}

bool unnamedFilesReachable() {
    static const bool reachable = ::access("/proc/self/fd", X_OK) == 0;
    return reachable;
}

// The new content before it takes the target's name: an unnamed file (O_TMPFILE), which a kill
// cannot leave behind, or else a named one, removed unless it took the name.
class Temporary {
  public:
    Temporary(const fs::path& folder, const std::string& prefix, mode_t mode, bool unnamed,
              const fs::path& path)
        : folder_(folder), prefix_(prefix), path_(path) {
        if (unnamed && unnamedFilesReachable()) {
            fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            // File systems without unnamed files answer one of these; others are real failures.
            if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throwErrno(errno, path);
        }
        for (int attempt = 0; fd_ < 0; ++attempt) {
            named_ = folder / temporaryName(prefix);
            fd_ = ::open(named_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
                named_.clear();
                throwErrno(errno, path);
            }
        }
    }
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!named_.empty()) ::unlink(named_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }

    // Gives the content the name target, which must not exist.
    void linkAs(const fs::path& target) {
        if (named_.empty()) {
            if (linkUnnamed(target) != 0) throwErrno(errno, path_);
            closeOrThrow();
            return;
        }
        closeOrThrow();
        if (::link(named_.c_str(), target.c_str()) != 0) throwErrno(errno, path_);
    }

    // Gives the content the name target, replacing the file there in one step.
    void replace(const fs::path& target) {
        if (named_.empty()) {
            // An unnamed file cannot be renamed over a name: it is linked beside it first.
            for (int attempt = 0; named_.empty(); ++attempt) {
                const fs::path name = folder_ / temporaryName(prefix_);
                if (linkUnnamed(name) == 0)
                    named_ = name;
                else if (errno != EEXIST || attempt == 100)
                    throwErrno(errno, path_);
            }
        }
        closeOrThrow();
        if (::rename(named_.c_str(), target.c_str()) != 0) throwErrno(errno, path_);
        named_.clear();
    }

  private:
    int linkUnnamed(const fs::path& name) const {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    }
    // The close is where some file systems report a failed write.
    void closeOrThrow() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throwErrno(errno, path_);
    }

    fs::path folder_;
    std::string prefix_;
    fs::path path_;  // as the caller named it, for messages
    fs::path named_; // empty while the content has no name of its own
    int fd_ = -1;
};

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno, path);
        }
        bytes.remove_prefix(std::size_t(n));
    }
}

// Makes the new name itself durable; a folder that cannot be synced still holds the new file.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void writeFileAtomically(const fs::path& path, std::string_view bytes, const AtomicWriteOptions& options) {
    const fs::path target = writeTargetOf(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throwIo(failure_no::PathNotFound, u"Path not found", path);
    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing) {
        if (options.existing == ExistingFile::Keep) throwErrno(EEXIST, path);
        if (!S_ISREG(existing.st_mode)) throwErrno(EISDIR, path);
        // The mode bits are checked as well as access(), which lets the superuser write anything:
        // a file marked read-only is refused as a direct write to it would be.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            throwErrno(EACCES, path);
    }
    const std::string prefix = temporaryPrefix(target);
    removeStaleTemporaries(folder, prefix);
    const mode_t mode = replacing ? existing.st_mode & 07777 : 0666;
    Temporary temp(folder, prefix, mode, options.unnamedTemporary, path);
    if (replacing) keepOwner(temp.fd(), existing, path);
    // The creation mode passes through the umask, and a change of owner drops the set-id bits: a
    // replaced file keeps its own mode exactly.
    if (replacing && ::fchmod(temp.fd(), mode) != 0) throwErrno(errno, path);
    writeAll(temp.fd(), bytes, path);
    if (::fsync(temp.fd()) != 0) throwErrno(errno, path);
    if (options.existing == ExistingFile::Keep)
        temp.linkAs(target); // refuses a file that appeared meanwhile, where a rename would replace it
    else
        temp.replace(target);
    syncFolder(folder);
}

} // namespace kv
