#include "platform/process_list.h"

#include "base/service_slot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace kv::platform {

namespace {

// Optional: /proc serves when no other source is installed.
ServiceSlot<ProcessSnapshotSource> g_source{u"process snapshot source", SlotUse::Optional};

// The file's bytes up to and including the first NUL (all of them when it has none): a command
// line's first word is all the snapshot needs, and a compiler's command line runs to many pages.
bool readUpToNul(const std::filesystem::path& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[512];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        const auto* nul = static_cast<const char*>(std::memchr(buffer, '\0', std::size_t(n)));
        out.append(buffer, nul ? std::size_t(nul - buffer + 1) : std::size_t(n));
        if (nul) break;
    }
    ::close(fd);
    return ok;
}

bool isAllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

ProcessSnapshotSource* setProcessSnapshotSource(ProcessSnapshotSource* source) {
    return g_source.install(source);
}

ProcessSnapshotSource& processSnapshotSource() {
    static ProcProcessSnapshot proc;
    return g_source ? *g_source.get() : proc;
}

Text exeNameFromCommandLine(const std::string& cmdline) {
    const std::string first = cmdline.substr(0, cmdline.find('\0'));
    const std::size_t cut = first.find_last_of("/\\");
    return fromUtf8(cut == std::string::npos ? first : first.substr(cut + 1));
}

bool ProcProcessSnapshot::takeSnapshot(std::vector<ProcessEntry>& out) {
    out.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(procRoot_, ec);
    if (ec) return false;
    std::vector<std::int32_t> pids;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        const std::string name = it->path().filename().string();
        if (!isAllDigits(name) || name.size() > 9) continue;
        pids.push_back(static_cast<std::int32_t>(std::stol(name)));
    }
    std::sort(pids.begin(), pids.end());
    for (std::int32_t pid : pids) {
        const std::filesystem::path dir = std::filesystem::path(procRoot_) / std::to_string(pid);
        std::string cmdline, comm;
        Text exe;
        if (readUpToNul(dir / "cmdline", cmdline)) exe = exeNameFromCommandLine(cmdline);
        if (exe.empty() && readUpToNul(dir / "comm", comm)) {
            while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0'))
                comm.pop_back();
            exe = fromUtf8(comm);
        }
        // A process that ended between the listing and the reading is simply not in the snapshot.
        if (!exe.empty()) out.push_back({pid, std::move(exe)});
    }
    return true;
}

} // namespace kv::platform
