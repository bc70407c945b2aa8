#include "base/atomic_file.h"

#include "base/failure.h"
#include "base/text.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace fs = std::filesystem;

namespace {

// A temporary this old is no longer being written, whoever wrote it: no write takes an hour.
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

// Whether a direct write would follow the symbolic link `link`, by the kernel's rule for links in
// a sticky folder anyone may write (/tmp): only the writer's own links and the folder owner's are
// followed there; another user's link could turn the write onto any file the writer may change.
// The link is resolved here, not by the kernel, so the rule is kept here as well.
bool followedAsTheKernelWould(const fs::path& link, const fs::path& path) {
    struct stat own {
    }, folder{};
    const fs::path parent = link.parent_path().empty() ? fs::path(".") : link.parent_path();
    if (::lstat(link.c_str(), &own) != 0 || ::stat(parent.c_str(), &folder) != 0) throwErrno(errno, path);
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || own.st_uid == ::geteuid() || own.st_uid == folder.st_uid;
}

// Where a write to `path` lands: a symbolic link is followed to the file it names, as a direct
// write would, so the link itself survives the rename.
fs::path writeTargetOf(const fs::path& path) {
    fs::path target = path;
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        if (hops == 40) throwErrno(ELOOP, path);
        if (!followedAsTheKernelWould(target, path))
            throwIo(failure_no::PermissionDenied,
                    u"Permission denied: the name is a symbolic link of another user in a shared folder, "
                    u"which is not followed",
                    path);
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) throwErrno(ec.value(), path);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// Temporaries are named ".kv-" + a hash of the target's name + "-p" + the writing process's id +
// "-n" + its process-id namespace + "-" + a random part + ".tmp": short, so a target whose own name
// is near the length limit can still be saved, and recognisable, so that a later write can tell the
// leftovers of a killed write (its writer gone) from anything else.
constexpr std::string_view TemporaryStart = ".kv-";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t HashDigits = 16;
constexpr std::size_t RandomDigits = 8;

// The process-id namespace this process sees ids in: a process id means something only there.
unsigned long long pidNamespace() {
    static const unsigned long long id = [] {
        struct stat st {};
        return ::stat("/proc/self/ns/pid", &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0ull;
    }();
    return id;
}

std::string temporaryPrefix(const fs::path& target) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : target.filename().string())
        hash = (hash ^ c) * 1099511628211ull;
    char prefix[80];
    std::snprintf(prefix, sizeof prefix, ".kv-%016llx-p%ld-n%llx-", static_cast<unsigned long long>(hash),
                  static_cast<long>(::getpid()), pidNamespace());
    return prefix;
}

std::string temporaryName(const std::string& prefix) {
    static std::random_device random;
    char part[RandomDigits + 1];
    std::snprintf(part, sizeof part, "%08x", unsigned(random()));
    return prefix + part + std::string(TemporarySuffix);
}

bool allHex(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Who wrote a temporary, as its name says: nothing for a name not of this writer's making; a
// writer without a process id for the names earlier versions gave.
struct TemporaryWriter {
    long pid = 0;
    unsigned long long pidNamespace = 0;
};
std::optional<TemporaryWriter> writerOfTemporary(std::string_view name) {
    if (!name.starts_with(TemporaryStart) || !name.ends_with(TemporarySuffix)) return std::nullopt;
    name.remove_prefix(TemporaryStart.size());
    name.remove_suffix(TemporarySuffix.size());
    // hash "-" [ "p" pid "-n" namespace "-" ] random
    if (name.size() < HashDigits + 1 + RandomDigits || !allHex(name.substr(0, HashDigits)) ||
        name[HashDigits] != '-' || !allHex(name.substr(name.size() - RandomDigits)) ||
        name[name.size() - RandomDigits - 1] != '-')
        return std::nullopt;
    if (name.size() == HashDigits + 1 + RandomDigits) return TemporaryWriter{};
    const std::string_view middle = name.substr(HashDigits + 1, name.size() - HashDigits - RandomDigits - 2);
    const auto dash = middle.find("-n");
    if (!middle.starts_with("p") || dash == std::string_view::npos) return std::nullopt;
    const std::string_view pid = middle.substr(1, dash - 1), ns = middle.substr(dash + 2);
    if (!allDigits(pid) || !allHex(ns) || ns.size() > 16) return std::nullopt;
    return TemporaryWriter{std::stol(std::string(pid)), std::stoull(std::string(ns), nullptr, 16)};
}

// Whether the writer of a temporary is surely gone: a process of this namespace that no longer
// runs. A live one (this process's other writes included), one of another namespace, or one
// whose name has no process may still be writing.
bool writerGone(const TemporaryWriter& writer) {
    if (writer.pid <= 0 || writer.pidNamespace == 0 || writer.pidNamespace != pidNamespace()) return false;
    return ::kill(static_cast<pid_t>(writer.pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporaries that killed writes left in folder, whatever their target: those whose
// writer is gone at once, any other once it is too old to be written still. Anything else stays.
// The folder is read with the C library's calls, which allocate nothing but opendir's own: the
// standard library's directory iterator ends the process when memory runs out as it steps on,
// where a folder that cannot be read for want of memory is left as it is.
void removeLeftoverTemporaries(const fs::path& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        const auto writer = writerOfTemporary(entry->d_name);
        if (!writer) continue;
        struct stat st {};
        // Not followed: a symbolic link is no temporary of ours.
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        if (writerGone(*writer) || now - st.st_mtime > std::chrono::seconds(StaleAfter).count())
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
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
    removeLeftoverTemporaries(folder);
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
