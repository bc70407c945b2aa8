// A .docx file as the parts of its zip package, held in memory. The file is outside input: the
// reader caps the entry count, each entry's size, the total size and the compression ratio, never
// writes an entry anywhere by its name, and refuses anything it cannot read whole and exactly.
// Saving writes a new package through the one atomic writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::word {

struct PackageLimits {
    std::size_t maxFileBytes = 256u << 20;
    std::size_t maxEntries = 10000;
    // A part, and the parts in all, may be this large whatever the file's size. Past that they may
    // hold up to maxRatio times the file's size (a converted document's main part is many times the
    // one read, and compresses about 20 times), so long as they fit in memoryBytes in all: the
    // program opens again every document it writes, and a small file still expands no further.
    std::size_t maxEntryBytes = 128u << 20;
    std::size_t maxTotalBytes = 512u << 20;
    // Entries larger than ratioFloorBytes may expand at most maxRatio times their stored size.
    std::size_t ratioFloorBytes = 1u << 20;
    std::size_t maxRatio = 250;
    // The memory opening may take (0: what the process has left, memoryLeft()); opening takes
    // about OpenCost for each byte of the parts, and a file it would not fit is refused for want
    // of memory.
    std::size_t memoryBytes = 0;
};

// What the process may still take: the address space its limit leaves (RLIMIT_AS, less what it
// maps now) and the memory the system has available (MemAvailable); SIZE_MAX where there is no
// such bound.
struct MemoryLeft {
    std::size_t addressSpace = static_cast<std::size_t>(-1);
    std::size_t available = static_cast<std::size_t>(-1);
};
MemoryLeft memoryLeft();

// What a job costs for each unit it works on, and besides, what any job of its kind takes: in
// address space (where the allocator keeps what was freed, and each thread its own arena and stack)
// and in memory touched. Measured with convert-docx on documents of ordinary Tamil words both ways,
// of 1 to 16 MB of characters, written by python-docx and by convert-docx itself (bench/README.md):
// the least address-space limit under which it finished and its peak resident size, less those of
// the step before (a document of twenty paragraphs, for opening). Opening goes by the bytes of the
// parts it reads (their markup is most of its memory); converting by the characters it converts (a
// word's pieces, edits and new runs are most of it, whatever the markup around them).
struct MemoryCost {
    double addressSpace, resident;
    std::size_t addressSpaceBase = 0, residentBase = 0;
};
// For each byte of the parts.
inline constexpr MemoryCost OpenCost{4.8, 5.2};
// For each character converted; the address space's base is mostly the helper threads that
// deflate the result. (Memory: a converted run's words are one piece, and holding the replace-alls
// takes the room of the story's text and of the part's bytes as read.)
inline constexpr MemoryCost ConversionCost{32, 4.4, std::size_t(24) << 20, std::size_t(1) << 20};

// Why a job of `units` at `cost` does not fit in what is left, or empty when it fits: "about 900 MB
// of memory, and 600 MB are left under the address-space limit".
std::string doesNotFit(std::size_t units, MemoryCost cost, const MemoryLeft& left);

struct PackageEntry {
    std::string name;
    std::string data;       // the uncompressed bytes
    bool stored = false;    // kept without compression in the file
    std::int64_t mtime = 0; // seconds since the epoch, as the archive recorded it
};

// Writes a part's bytes, in pieces, to the function it is handed: the same bytes each time.
using PartWriter = std::function<void(const std::function<void(const char*, std::size_t)>& put)>;

// A part written while the package is packed, instead of from bytes held. Its writer runs once,
// into the compressor (a few threads deflate its chunks side by side), so that the part is never
// held whole, only deflated; unless the package stores it uncompressed.
struct WrittenPart {
    std::string name;
    PartWriter write;
};

// What write writes, deflated as it comes (a copy kept in memory, as the undo list keeps the main
// part; raw deflate data, its chunks deflated side by side), and the bytes back from such a copy.
std::string deflated(const PartWriter& write);
std::string inflated(const std::string& deflatedBytes);

class DocxPackage {
  public:
    // Throws a Word failure (FileNotOpened) with a plain description when the bytes are no
    // package this reader accepts.
    static DocxPackage fromBytes(const std::string& bytes, const PackageLimits& limits = {});
    static DocxPackage fromFile(const std::string& path, const PackageLimits& limits = {});

    // The whole package as zip bytes, entries in their original order, deflated at the given
    // level (1 fastest to 9 smallest): a converted document is saved often and compresses well.
    // The entry named as written is written by it in place of its bytes.
    std::string toBytes(int level = 1, const WrittenPart* written = nullptr) const;

    const PackageEntry* find(const std::string& name) const;
    PackageEntry* find(const std::string& name);
    const std::vector<PackageEntry>& entries() const { return entries_; }
    void add(PackageEntry entry) { entries_.push_back(std::move(entry)); }

  private:
    std::vector<PackageEntry> entries_;
};

// Writes bytes to path as the one atomic writer does (base/atomic_file.h); with replaceExisting
// false an existing file is never touched. Throws a Word failure (FileNotSaved) saying why.
void writeFileAtomically(const std::string& path, const std::string& bytes, bool replaceExisting);

} // namespace kv::word
