#include "base/text_file.h"

#include "base/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace fs = std::filesystem;

namespace {

fs::path toPath(TextView path) {
    return fs::path(toUtf8(path));
}

[[noreturn]] void throwIo(long number, const Text& what, TextView path) {
    throw FailureError(number, what + u" (" + Text(path) + u")", u"Korvel++");
}

std::vector<std::uint8_t> readAllBytes(TextView path) {
    fs::path p = toPath(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) throwIo(failure_no::FileNotFound, u"File not found", path);
    std::ifstream in(p, std::ios::binary);
    if (!in) throwIo(failure_no::PermissionDenied, u"Permission denied", path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throwIo(failure_no::DeviceIO, u"Device I/O error", path);
    return bytes;
}

Text decodeUtf16(const std::vector<std::uint8_t>& b, bool bigEndian, TextView path) {
    if (b.size() % 2 != 0) throwIo(failure_no::DeviceIO, u"Input past end of file", path);
    Text t;
    t.reserve(b.size() / 2);
    // Starts after the mark, so a decoder never sees (or eats) a real first character.
    for (std::size_t i = 2; i + 1 < b.size(); i += 2)
        t.push_back(bigEndian ? char16_t((b[i] << 8) | b[i + 1]) : char16_t(b[i] | (b[i + 1] << 8)));
    return t;
}

Text decodeUtf8(const std::vector<std::uint8_t>& b, std::size_t from) {
    return fromUtf8(std::string_view(reinterpret_cast<const char*>(b.data()) + from, b.size() - from));
}

} // namespace

Text ReadTextFileAnyEncoding(TextView path, Text& text, long& encoding, bool detectUtf8, bool fixNewlines) {
    Text pathCopy(path);
    return reportOnFailure(u"RFF\r\n(" + pathCopy + u")", Text(), [&]() -> Text {
        auto bytes = readAllBytes(pathCopy);
        if (bytes.empty()) return Text();
        Text content;
        long found;
        if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
            content = decodeUtf16(bytes, false, pathCopy);
            found = EncodingUtf16LeBom;
        } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
            content = decodeUtf16(bytes, true, pathCopy);
            found = EncodingUtf16BeBom;
        } else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
            content = decodeUtf8(bytes, 3);
            found = EncodingUtf8Bom;
        } else if (!detectUtf8 || IsValidUtf8(bytes, long(bytes.size()))) {
            content = decodeUtf8(bytes, 0);
            found = EncodingUtf8;
        } else {
            content = EightBitBytesToString(bytes);
            found = EncodingEightBit;
        }
        encoding = found;
        if (!text.empty()) {
            if (fixNewlines && !contains(content, u"\r\n")) {
                if (contains(content, u"\n"))
                    content = replaceAll(content, u"\n", u"\r\n");
                else if (contains(content, u"\r"))
                    content = replaceAll(content, u"\r", u"\r\n");
            }
            return content;
        }
        text = std::move(content);
        return Text();
    });
}

Text readTextFile(TextView path, bool detectUtf8, bool fixNewlines, long* encoding) {
    Text probe = u" ";
    long enc = 0;
    Text content = ReadTextFileAnyEncoding(path, probe, enc, detectUtf8, fixNewlines);
    if (encoding && enc) *encoding = enc;
    return content;
}

namespace {

std::vector<std::uint8_t> encodeText(TextView text, long encoding) {
    std::vector<std::uint8_t> out;
    auto putUtf8 = [&](TextView t) {
        std::string s = toUtf8(t);
        out.insert(out.end(), s.begin(), s.end());
    };
    switch (encoding) {
    case EncodingEightBit:
        return StringToEightBitBytes(text);
    case EncodingUtf8Bom:
        out = {0xEF, 0xBB, 0xBF};
        putUtf8(text);
        return out;
    case EncodingUtf16LeBom:
    case EncodingUtf16BeBom: {
        bool be = encoding == EncodingUtf16BeBom;
        out.reserve(2 + text.size() * 2);
        out.push_back(be ? 0xFE : 0xFF);
        out.push_back(be ? 0xFF : 0xFE);
        for (char16_t c : text) {
            std::uint8_t lo = std::uint8_t(c & 0xFF), hi = std::uint8_t(c >> 8);
            out.push_back(be ? hi : lo);
            out.push_back(be ? lo : hi);
        }
        return out;
    }
    case EncodingUtf8:
        putUtf8(text);
        return out;
    default:
        throw FailureError(failure_no::InvalidCall, u"Unknown text encoding " + numberText(encoding));
    }
}

// The failure a system call's error stands for.
[[noreturn]] void throwErrno(int error, TextView path) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        throwIo(failure_no::DiskFull, u"Disk full", path);
    case ENOENT:
    case ENOTDIR:
        throwIo(failure_no::PathNotFound, u"Path not found", path);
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
fs::path writeTargetOf(TextView path) {
    fs::path target = toPath(path);
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        if (hops == 40) throwErrno(ELOOP, path);
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) throwErrno(ec.value(), path);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// A temporary file beside the target, removed unless it was renamed into place.
class TemporaryFile {
  public:
    TemporaryFile(const fs::path& folder, mode_t mode, TextView path) {
        std::random_device random;
        // A short name, so a target whose own name is near the length limit can still be saved.
        for (int attempt = 0; fd_ < 0; ++attempt) {
            char name[16];
            std::snprintf(name, sizeof name, ".kv%08x.tmp", unsigned(random()));
            path_ = folder / name;
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && (errno != EEXIST || attempt == 100)) throwErrno(errno, path);
        }
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    // Closes the file; the close is where some file systems report a failed write.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    bool renameTo(const fs::path& target) {
        renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

  private:
    fs::path path_;
    int fd_ = -1;
    bool renamed_ = false;
};

void writeAll(int fd, const std::vector<std::uint8_t>& bytes, TextView path) {
    const std::uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno, path);
        }
        next += n;
        left -= std::size_t(n);
    }
}

// Makes the rename itself durable; a folder that cannot be synced still holds the new file.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The new content goes to a temporary file that is flushed to disk and then renamed over the
// target, so a crash or a full disk leaves the old file or the new one, never a mix or nothing.
void writeAtomically(TextView path, const std::vector<std::uint8_t>& bytes) {
    const fs::path target = writeTargetOf(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throwIo(failure_no::PathNotFound, u"Path not found", path);
    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing) {
        if (!S_ISREG(existing.st_mode)) throwErrno(EISDIR, path);
        // The mode bits are checked as well as access(), which lets the superuser write anything:
        // a file marked read-only is refused as a direct write to it would be.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            throwErrno(EACCES, path);
    }
    TemporaryFile temp(folder, replacing ? existing.st_mode & 07777 : 0666, path);
    // The creation mode passes through the umask; a replaced file keeps its own mode exactly.
    if (replacing && ::fchmod(temp.fd(), existing.st_mode & 07777) != 0) throwErrno(errno, path);
    writeAll(temp.fd(), bytes, path);
    if (::fsync(temp.fd()) != 0) throwErrno(errno, path);
    if (!temp.close()) throwErrno(errno, path);
    if (!temp.renameTo(target)) throwErrno(errno, path);
    syncFolder(folder);
}

} // namespace

void WriteTextFileInEncoding(TextView path, TextView text, long encoding) {
    writeTextFile(path, text, encoding);
}

bool writeTextFile(TextView path, TextView text, long encoding) {
    // A file that cannot be created is reported by the truncation step first, as it always was.
    {
        std::error_code ec;
        fs::path folder = toPath(path).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec))
            reportOnFailure(u"b-Cf", [&] { throwIo(failure_no::PathNotFound, u"Path not found", path); });
    }
    return reportOnFailure(u"WT-File", [&] { writeAtomically(path, encodeText(text, encoding)); });
}

void TruncateFile(TextView path) {
    reportOnFailure(u"b-Cf", [&] {
        std::ofstream out(toPath(path), std::ios::binary | std::ios::trunc);
        if (!out) throwIo(failure_no::PathNotFound, u"Path not found", path);
    });
}

bool IsValidUtf8(const std::vector<std::uint8_t>& bytes, long n) {
    if (n < 0) return false;
    std::size_t len = std::min<std::size_t>(std::size_t(n), bytes.size());
    std::size_t i = 0;
    long sequences = 0;
    while (i < len) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b <= 0xBF) return false;
        if (b >= 0xFE) return false; // never part of UTF-8
        std::size_t k = b <= 0xDF ? 1 : b <= 0xEF ? 2 : b <= 0xF7 ? 3 : b <= 0xFB ? 4 : 5;
        if (i + k >= len) return sequences > 0;
        for (std::size_t j = 1; j <= k; ++j)
            if (bytes[i + j] < 0x80 || bytes[i + j] > 0xBF) return false;
        ++sequences;
        i += k + 1;
    }
    return sequences > 0;
}

Text EightBitBytesToString(const std::vector<std::uint8_t>& bytes) {
    Text t;
    t.reserve(bytes.size());
    for (auto b : bytes)
        t.push_back(char16_t(b));
    return t;
}

std::vector<std::uint8_t> StringToEightBitBytes(TextView text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(std::uint8_t(c & 0xFF));
    return out;
}

Text GetShortPath(TextView path) {
    return reportOnFailure(u"b-Pn", Text(), [&] {
        std::error_code ec;
        return fs::exists(toPath(path), ec) ? Text(path) : Text();
    });
}

Text GetTrueLongPath(TextView path) {
    if (path.empty()) return {};
    auto parts = split(path, u"/");
    Text built = parts[0];
    std::vector<Text> out{parts[0]};
    for (std::size_t k = 1; k < parts.size(); ++k) {
        Text want = parts[k];
        Text found;
        std::error_code ec;
        fs::path folder = toPath(built.empty() && k == 1 ? Text(u"/") : built);
        if (fs::exists(folder / toUtf8(want), ec)) {
            found = want;
        } else {
            // Names differ only in case: take the stored form.
            for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
                 it.increment(ec)) {
                Text name = fromUtf8(it->path().filename().string());
                if (equalsIgnoreCase(name, want)) {
                    found = name;
                    break;
                }
            }
        }
        out.push_back(found);
        built += u"/" + (found.empty() ? want : found);
    }
    return join(out, u"/");
}

Text FileNameOfPath(TextView path) {
    auto pos = path.rfind(u'/');
    return pos == TextView::npos ? Text(path) : Text(path.substr(pos + 1));
}

Text FolderOfPath(TextView path) {
    auto pos = path.rfind(u'/');
    return pos == TextView::npos ? Text() : Text(path.substr(0, pos + 1));
}

bool fileExists(TextView path) {
    std::error_code ec;
    return fs::is_regular_file(toPath(path), ec);
}

} // namespace kv
