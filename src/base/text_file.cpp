#include "base/text_file.h"

#include "base/atomic_file.h"
#include "base/failure.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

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

// A data file's failure, in the user's words and as the classic number its readers report.
struct ReadFault {
    Text text;
    long number = 0;
};

ReadFault readBytesOf(TextView path, std::uintmax_t sizeLimit, std::string& bytes) {
    bytes.clear();
    const std::string name = toUtf8(path);
    const auto systemSaid = [](int error) -> ReadFault {
        switch (error) {
        case ENOENT:
            return {Text(MissingFileFault), failure_no::FileNotFound};
        case ELOOP:
            return {u"it is a symbolic link that leads round in a circle", failure_no::FileNotFound};
        case EACCES:
        case EPERM:
            return {u"it may not be read (permission denied)", failure_no::PermissionDenied};
        default:
            return {u"the system could not read it (" + fromUtf8(std::strerror(error)) + u")",
                    failure_no::DeviceIO};
        }
    };
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(name.c_str(), &link) == 0)
            return {u"it is a symbolic link to a file that is not there", failure_no::FileNotFound};
        return systemSaid(error);
    }
    // Only an ordinary file is opened: opening a pipe could wait for a writer, and a device may
    // never end or do something on being opened.
    const auto notAFile = [](mode_t mode) -> ReadFault {
        if (S_ISREG(mode)) return {};
        if (S_ISDIR(mode)) return {u"it is a folder, not a file", failure_no::FileNotFound};
        if (S_ISFIFO(mode)) return {u"it is a named pipe, not a file", failure_no::FileNotFound};
        if (S_ISCHR(mode) || S_ISBLK(mode)) return {u"it is a device, not a file", failure_no::FileNotFound};
        return {u"it is no ordinary file", failure_no::FileNotFound};
    };
    if (ReadFault fault = notAFile(st.st_mode); fault.number) return fault;
    const auto tooLarge = [&](std::uintmax_t size) -> ReadFault {
        return {u"it is far larger than such a file can be (" + numberText(static_cast<long long>(size)) +
                    u" bytes)",
                failure_no::DeviceIO};
    };
    if (std::uintmax_t(st.st_size) > sizeLimit) return tooLarge(std::uintmax_t(st.st_size));
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return systemSaid(errno);
    ReadFault fault;
    // Replaced meanwhile by something else: what is open now is what counts.
    if (::fstat(fd, &st) != 0)
        fault = systemSaid(errno);
    else
        fault = notAFile(st.st_mode);
    if (!fault.number && std::uintmax_t(st.st_size) <= sizeLimit) bytes.reserve(std::size_t(st.st_size));
    char buffer[16384];
    while (!fault.number) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fault = systemSaid(errno);
        if (n <= 0) break;
        if (bytes.size() + std::size_t(n) > sizeLimit) fault = tooLarge(bytes.size() + std::size_t(n));
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (fault.number) bytes.clear();
    return fault;
}

// In one piece, as every data file is read (readDataFileBytes), failing with the classic number.
std::vector<std::uint8_t> readAllBytes(TextView path, std::uintmax_t sizeLimit) {
    std::string bytes;
    const ReadFault fault = readBytesOf(path, sizeLimit, bytes);
    if (fault.number == failure_no::FileNotFound) throwIo(fault.number, u"File not found", path);
    if (fault.number == failure_no::PermissionDenied) throwIo(fault.number, u"Permission denied", path);
    if (fault.number) throwIo(fault.number, fault.text, path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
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

Text readDataFileBytes(TextView path, std::uintmax_t sizeLimit, std::string& bytes) {
    return readBytesOf(path, sizeLimit, bytes).text;
}

Text ReadTextFileAnyEncoding(TextView path, Text& text, long& encoding, bool detectUtf8, bool fixNewlines,
                             std::uintmax_t sizeLimit) {
    Text pathCopy(path);
    return reportOnFailure(u"RFF\r\n(" + pathCopy + u")", Text(), [&]() -> Text {
        auto bytes = readAllBytes(pathCopy, sizeLimit);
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

// Whether the regular file at path holds exactly `bytes`.
bool holdsBytes(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size() || ec) return false;
    std::ifstream in(path, std::ios::binary);
    std::string held(bytes.size(), '\0');
    return in.read(held.data(), std::streamsize(held.size())) &&
           in.gcount() == std::streamsize(held.size()) && held == bytes;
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
    return reportOnFailure(u"WT-File", [&] {
        const std::vector<std::uint8_t> bytes = encodeText(text, encoding);
        const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // A file that already holds these bytes is left alone: a start and an exit that change
        // nothing write nothing (a read-only data folder refuses no such write either).
        if (holdsBytes(toPath(path), content)) return;
        writeFileAtomically(toPath(path), content);
    });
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
