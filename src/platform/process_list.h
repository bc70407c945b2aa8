// A snapshot of the running processes: each process's id and executable name. The Linux backend
// reads /proc; tests install a fixed snapshot.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <cstdint>
#include <vector>

namespace kv::platform {

struct ProcessEntry {
    std::int32_t pid = 0;
    Text exeName; // the executable's file name without its folder
};

class ProcessSnapshotSource {
  public:
    virtual ~ProcessSnapshotSource() = default;
    // The running processes in ascending id order; false when no snapshot can be taken.
    virtual bool takeSnapshot(std::vector<ProcessEntry>& out) = 0;
};

// Installs a source (nullptr restores /proc); returns the previous one.
ProcessSnapshotSource* setProcessSnapshotSource(ProcessSnapshotSource* source);
ProcessSnapshotSource& processSnapshotSource();

// The /proc backend. A process's name is the base name of the first word of its command line
// (after "/" or "\", so programs run under a Windows loader keep their file name), else its
// kernel process name (kernel threads have no command line).
class ProcProcessSnapshot : public ProcessSnapshotSource {
  public:
    explicit ProcProcessSnapshot(std::string procRoot = "/proc") : procRoot_(std::move(procRoot)) {}
    bool takeSnapshot(std::vector<ProcessEntry>& out) override;

  private:
    std::string procRoot_;
};

// The base name of a command line's first word (up to its first NUL).
Text exeNameFromCommandLine(const std::string& cmdline);

// Test double: a fixed list of processes, installed for its lifetime.
class SnapshotProcessList : public ProcessSnapshotSource {
  public:
    explicit SnapshotProcessList(std::vector<ProcessEntry> initial = {}) : entries(std::move(initial)) {}

    bool takeSnapshot(std::vector<ProcessEntry>& out) override {
        if (unavailable) return false;
        out = entries;
        return true;
    }
    std::vector<ProcessEntry> entries;
    bool unavailable = false; // the snapshot cannot be taken

  private:
    ScopedService<ProcessSnapshotSource> installed_{setProcessSnapshotSource, this};
};

} // namespace kv::platform
