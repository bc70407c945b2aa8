#include "word/docx/docx_package.h"

#include "base/atomic_file.h"
#include "word/docx/word_errors.h"
#include "word/docx/zip_library.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

namespace kv::word {

namespace {

[[noreturn]] void refuse(const std::string& why) {
    throwWordError(word_error::FileNotOpened,
                   u"The file is not a document that can be opened: " + fromUtf8(why));
}

// The zip library, or the failure (opening or saving) that says it cannot be loaded.
const ZipLibrary& zl(long error) {
    const ZipLibrary* lib = zipLibrary();
    if (!lib) throwWordError(error, u"The zip library cannot be loaded: " + fromUtf8(zipLibraryProblem()));
    return *lib;
}

std::string sizeText(std::size_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB";
}

// What opening may take: the limits' own figure, or what the process has left.
MemoryLeft openingBudget(const PackageLimits& limits) {
    if (limits.memoryBytes) return {limits.memoryBytes, limits.memoryBytes};
    return memoryLeft();
}

struct ArchiveCloser {
    void operator()(zip_t* za) const { zipLibrary()->zip_discard(za); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zipLibrary()->zip_fclose(f); }
};

// Whether a call of the zip library failed for want of memory: its own or zlib's under it (which it
// names as a zlib error), or a failure that names no error at all (where it could not allocate under
// a call that sets none).
bool zipOutOfMemory(const ZipLibrary& z, zip_error_t* error) {
    if (!error) return false;
    const int code = z.zip_error_code_zip(error);
    return code == ZIP_ER_MEMORY || code == ZIP_ER_OK ||
           (code == ZIP_ER_ZLIB && z.zip_error_code_system(error) == Z_MEM_ERROR);
}

// The zip library's want of memory goes on as every other allocation's failure does, not as a
// fault of the package.
void throwIfOutOfMemory(const ZipLibrary& z, zip_error_t* error) {
    if (zipOutOfMemory(z, error)) throw std::bad_alloc();
}

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int k = size - 1; k >= 0; --k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(k)]);
    return value;
}

// Where bytes end as a zip package does (an end record, and a list of parts beginning where it
// says), the size of that list and the number of parts it names. Nothing is allocated.
struct PartList {
    std::size_t bytes = 0, parts = 0;
};
std::optional<PartList> endingPartList(const std::string& bytes) {
    constexpr std::size_t EndRecord = 22, LongestComment = 0xFFFF;
    if (bytes.size() < EndRecord) return std::nullopt;
    const std::size_t lowest =
        bytes.size() > EndRecord + LongestComment ? bytes.size() - EndRecord - LongestComment : 0;
    for (std::size_t at = bytes.size() - EndRecord + 1; at-- > lowest;) {
        if (littleEndian(bytes, at, 4) != 0x06054b50) continue;
        if (at + EndRecord + littleEndian(bytes, at + 20, 2) != bytes.size()) continue;
        const std::uint32_t listSize = littleEndian(bytes, at + 12, 4),
                            listAt = littleEndian(bytes, at + 16, 4);
        const PartList list{listSize, littleEndian(bytes, at + 10, 2)};
        // A package past 4 GB or 65,535 parts keeps its figures in a record before this one.
        if (listAt == 0xFFFFFFFF || listSize == 0xFFFFFFFF) {
            if (at >= 20 && littleEndian(bytes, at - 20, 4) == 0x07064b50)
                return PartList{bytes.size(), 0xFFFF};
            return std::nullopt;
        }
        if (std::size_t(listAt) + listSize > at) return std::nullopt;
        if (listSize == 0 || (listSize >= 4 && littleEndian(bytes, listAt, 4) == 0x02014b50)) return list;
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether the room the zip library takes to read a list of parts can be had now: its copy of the
// list and a record for each part, with room to spare.
bool roomToReadParts(const PartList& list) {
    constexpr std::size_t PerPart = 256, Spare = 64 * 1024;
    void* room = std::malloc(2 * list.bytes + PerPart * list.parts + Spare);
    std::free(room);
    return room != nullptr;
}

std::string readEntry(const ZipLibrary& z, zip_t* za, zip_uint64_t index, std::size_t size,
                      const std::string& name) {
    std::unique_ptr<zip_file_t, FileCloser> file(z.zip_fopen_index(za, index, 0));
    if (!file) throwIfOutOfMemory(z, z.zip_get_error(za));
    if (!file) refuse("the part \"" + name + "\" cannot be read (" + z.zip_strerror(za) + ")");
    std::string data(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const zip_int64_t n = z.zip_fread(file.get(), data.data() + got, size - got);
        if (n < 0) throwIfOutOfMemory(z, z.zip_file_get_error(file.get()));
        if (n < 0) refuse("the part \"" + name + "\" is damaged (" + z.zip_file_strerror(file.get()) + ")");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The size the archive declares is not trusted: the part must end exactly there.
    char extra = 0;
    if (got != size || z.zip_fread(file.get(), &extra, 1) != 0)
        refuse("the part \"" + name + "\" is not the size the archive declares");
    return data;
}

// A part deflated as it is written: raw deflate data that the zip library copies into the package
// as it is, with the part's size and checksum. The writer runs once; its bytes are cut into chunks
// that a few threads deflate side by side (a converted document's main part is several times the
// size of the one read, and deflating it is most of saving it). Each chunk ends on a byte boundary
// (a sync flush), so their data one after another, and an empty last block after them, is one
// deflate stream; only the chunks in flight and the deflated data are held, never the part whole,
// and the deflated chunks are handed to the zip library one after another, never joined.
class DeflatedPart {
  public:
    DeflatedPart(const PartWriter& write, int level) : level_(level) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned helpers = std::clamp(cores - 1, 1u, MaxHelpers);
        helpers_.reserve(helpers);
        {
            // The helpers end with this block, also when the writer throws or a helper cannot start.
            struct Finishing {
                DeflatedPart& part;
                ~Finishing() { part.finish(); }
            } finishing{*this};
            for (unsigned i = 0; i < helpers; ++i)
                startHelper();
            std::string chunk;
            write([&](const char* p, std::size_t n) {
                while (n > 0) {
                    if (chunk.capacity() < ChunkBytes) chunk.reserve(ChunkBytes);
                    const std::size_t k = std::min(n, ChunkBytes - chunk.size());
                    chunk.append(p, k);
                    p += k, n -= k;
                    if (chunk.size() == ChunkBytes) hand(std::move(chunk)), chunk = std::string();
                }
            });
            if (!chunk.empty()) hand(std::move(chunk));
        }
        if (failed_) throw std::bad_alloc();
        for (const Chunk& c : done_) {
            crc_ = crc32_combine(crc_, c.crc, static_cast<z_off_t>(c.size));
            size_ += c.size;
            deflatedSize_ += c.deflated.size();
        }
        done_.push_back({{}, deflateChunk({}, Z_FINISH), 0, 0}); // the last block, empty
        deflatedSize_ += done_.back().deflated.size();
    }
    DeflatedPart(const DeflatedPart&) = delete;
    DeflatedPart& operator=(const DeflatedPart&) = delete;

    // The deflated data joined, at its size.
    std::string takeData() {
        std::string data;
        data.reserve(deflatedSize_);
        for (Chunk& c : done_) {
            data += c.deflated;
            std::string().swap(c.deflated);
        }
        return data;
    }

    static zip_int64_t callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        return static_cast<DeflatedPart*>(self)->command(data, len, cmd);
    }

  private:
    static constexpr std::size_t ChunkBytes = 1 << 20;
    static constexpr unsigned MaxHelpers = 3;

    struct Chunk {
        std::string text, deflated;
        uLong crc = 0;
        std::size_t size = 0;
    };

    void hand(std::string text) {
        std::unique_lock lock(mutex_);
        // A few chunks wait at most: the writer waits for the helpers, not the memory for both.
        changed_.wait(lock, [&] { return waiting_.size() < 2 * helpers_.size(); });
        // A chunk is waited for only once it is there (either list may fail to grow).
        done_.push_back({std::move(text), {}, 0, 0});
        try {
            waiting_.push_back(done_.size() - 1);
        } catch (...) {
            done_.pop_back();
            throw;
        }
        changed_.notify_all();
    }

    // A helper on a small stack of its own: deflating takes little of it, and a thread's default
    // stack (8 MB of address space here) stays mapped after the thread ends, kept by the C library
    // for the next one: the part's bytes as read are deflated at opening, before a conversion
    // measures what the process has left. Throws as a thread that cannot start does.
    void startHelper() {
        static constexpr std::size_t StackBytes = 256 << 10;
        pthread_attr_t attr;
        if (int e = pthread_attr_init(&attr)) throw std::system_error(e, std::generic_category());
        struct Attr {
            pthread_attr_t& attr;
            ~Attr() { pthread_attr_destroy(&attr); }
        } destroy{attr};
        if (int e = pthread_attr_setstacksize(&attr, StackBytes))
            throw std::system_error(e, std::generic_category());
        pthread_t t;
        const auto run = [](void* self) -> void* {
            static_cast<DeflatedPart*>(self)->work();
            return nullptr;
        };
        if (int e = pthread_create(&t, &attr, run, this)) throw std::system_error(e, std::generic_category());
        helpers_.push_back(t); // room reserved before the first
    }

    void finish() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        }
        for (pthread_t t : helpers_)
            pthread_join(t, nullptr);
    }

    void work() {
        for (;;) {
            std::size_t index = 0;
            std::string text;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return ended_ || !waiting_.empty(); });
                if (waiting_.empty()) return;
                index = waiting_.front();
                waiting_.pop_front();
                text = std::move(done_[index].text);
                changed_.notify_all();
            }
            Chunk c;
            try {
                c.deflated = deflateChunk(text, Z_SYNC_FLUSH);
                // Held until the package is packed: without the room it grew into.
                if (c.deflated.capacity() > c.deflated.size() + c.deflated.size() / 8)
                    c.deflated.shrink_to_fit();
            } catch (const std::bad_alloc&) {
                std::lock_guard lock(mutex_);
                failed_ = true;
                continue;
            }
            c.crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()), text.size());
            c.size = text.size();
            std::lock_guard lock(mutex_);
            done_[index] = std::move(c);
        }
    }

    // Raw deflate data (no zlib header or checksum, as a zip entry holds it) of text, ended by flush.
    std::string deflateChunk(std::string_view text, int flush) const {
        z_stream z{};
        if (deflateInit2(&z, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
        std::string out;
        char buffer[64 << 10];
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z.avail_in = static_cast<uInt>(text.size());
        int status = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            status = deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0 && status != Z_STREAM_ERROR);
        deflateEnd(&z);
        if (status == Z_STREAM_ERROR || z.avail_in != 0) throw std::bad_alloc();
        return out;
    }

    zip_int64_t command(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            readChunk_ = readAt_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            while (readChunk_ < done_.size() && readAt_ == done_[readChunk_].deflated.size())
                ++readChunk_, readAt_ = 0;
            if (readChunk_ == done_.size()) return 0;
            const std::string& chunk = done_[readChunk_].deflated;
            const std::size_t k = std::min<std::size_t>(len, chunk.size() - readAt_);
            std::memcpy(data, chunk.data() + readAt_, k);
            readAt_ += k;
            return static_cast<zip_int64_t>(k);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (len < sizeof(zip_stat_t)) return -1;
            auto* st = static_cast<zip_stat_t*>(data);
            zipLibrary()->zip_stat_init(st);
            st->mtime = std::time(nullptr);
            st->size = size_;
            st->comp_size = deflatedSize_;
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = static_cast<zip_uint32_t>(crc_);
            st->encryption_method = ZIP_EM_NONE;
            st->valid = ZIP_STAT_MTIME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                        ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: {
            if (len < 2 * sizeof(int)) return -1;
            const int codes[2] = {ZIP_ER_INTERNAL, 0};
            std::memcpy(data, codes, sizeof codes);
            return sizeof codes;
        }
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            return -1;
        }
    }

    const int level_;
    std::vector<pthread_t> helpers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Chunk> done_;         // every chunk in order: its text until a helper takes it
    std::deque<std::size_t> waiting_; // the chunks no helper has taken yet
    bool ended_ = false, failed_ = false;
    uLong crc_ = 0;
    std::size_t size_ = 0, deflatedSize_ = 0;
    std::size_t readChunk_ = 0, readAt_ = 0; // where the zip library reads on
};

} // namespace

MemoryLeft memoryLeft() {
    MemoryLeft left;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The first figure of statm: the pages the process maps now.
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const std::size_t mapped = pages * std::size_t(::sysconf(_SC_PAGESIZE));
        left.addressSpace = limit.rlim_cur > mapped ? std::size_t(limit.rlim_cur) - mapped : 0;
    }
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        std::size_t kb = 0;
        meminfo >> kb;
        if (key == "MemAvailable:") {
            left.available = kb << 10;
            break;
        }
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return left;
}

std::string doesNotFit(std::size_t units, MemoryCost cost, const MemoryLeft& left) {
    const auto mb = [](std::size_t n) { return std::to_string((n + (1u << 20) - 1) >> 20) + " MB"; };
    const std::size_t space = std::size_t(double(units) * cost.addressSpace) + cost.addressSpaceBase,
                      resident = std::size_t(double(units) * cost.resident) + cost.residentBase;
    if (space > left.addressSpace)
        return "about " + mb(space) + " of memory (address space), and " + mb(left.addressSpace) +
               " are left under the process's limit";
    if (resident > left.available)
        return "about " + mb(resident) + " of memory, and " + mb(left.available) + " are available";
    return {};
}

DocxPackage DocxPackage::fromBytes(const std::string& bytes, const PackageLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) refuse("it is larger than " + sizeText(limits.maxFileBytes));
    if (bytes.empty()) refuse("it is an empty file");
    const ZipLibrary& z = zl(word_error::FileNotOpened);
    zip_error_t error;
    z.zip_error_init(&error);
    zip_source_t* source = z.zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) throwIfOutOfMemory(z, &error);
    if (!source) refuse(z.zip_error_strerror(&error));
    std::unique_ptr<zip_t, ArchiveCloser> za(
        z.zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    // The zip library calls a package whose list of parts it could not read for want of memory no
    // zip at all, as it calls a damaged list. Where the bytes end as a package does, it is read
    // once more (a shortage that has passed), and where that fails too, memory is named only if
    // the room to read the list cannot be had now.
    if (!za && z.zip_error_code_zip(&error) == ZIP_ER_NOZIP) {
        if (const auto list = endingPartList(bytes)) {
            z.zip_error_fini(&error);
            z.zip_error_init(&error);
            za.reset(z.zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
            if (!za && z.zip_error_code_zip(&error) == ZIP_ER_NOZIP && !roomToReadParts(*list)) {
                z.zip_source_free(source);
                throw std::bad_alloc();
            }
        }
    }
    if (!za) {
        z.zip_source_free(source);
        throwIfOutOfMemory(z, &error);
        const std::string why = z.zip_error_strerror(&error);
        z.zip_error_fini(&error);
        refuse("it is no complete zip package (" + why + ")");
    }
    const zip_int64_t count = z.zip_get_num_entries(za.get(), 0);
    if (count < 0) refuse("its list of parts cannot be read");
    if (static_cast<std::size_t>(count) > limits.maxEntries)
        refuse("it holds " + std::to_string(count) + " parts, more than " +
               std::to_string(limits.maxEntries));

    // The limits past the fixed ones scale with the file; what is opened must fit in memory.
    const std::size_t scaled = limits.maxRatio * bytes.size();
    const std::size_t maxEntryBytes = std::max(limits.maxEntryBytes, scaled);
    const std::size_t maxTotalBytes = std::max(limits.maxTotalBytes, scaled);
    // Why a limit is what it is, where it is past its fixed one.
    const auto why = [&](std::size_t fixed) -> std::string {
        if (scaled <= fixed) return "";
        return " (" + std::to_string(limits.maxRatio) + " times the file's size)";
    };
    const MemoryLeft left = openingBudget(limits);
    DocxPackage package;
    std::set<std::string> names;
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        z.zip_stat_init(&st);
        if (z.zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            throwIfOutOfMemory(z, z.zip_get_error(za.get()));
            refuse("part " + std::to_string(i) + " cannot be read");
        }
        const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
        if ((st.valid & needed) != needed) refuse("part " + std::to_string(i) + " has no complete record");
        const std::string name = st.name;
        if (!names.insert(name).second) refuse("the part \"" + name + "\" appears twice");
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            refuse("the part \"" + name + "\" is encrypted");
        if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            refuse("the part \"" + name + "\" uses an unknown compression");
        if (st.size > maxEntryBytes)
            refuse("the part \"" + name + "\" would be larger than " + sizeText(maxEntryBytes) +
                   why(limits.maxEntryBytes));
        total += static_cast<std::size_t>(st.size);
        if (total > maxTotalBytes)
            refuse("its parts would be larger than " + sizeText(maxTotalBytes) + " in all" +
                   why(limits.maxTotalBytes));
        // Memory the document would need is no fault of the file: the refusal says so.
        if (const std::string tooMuch = doesNotFit(total, OpenCost, left); !tooMuch.empty())
            throwOutOfMemory(u"There is not enough memory to open the document: opening its " +
                             fromUtf8(sizeText(total)) + u" of parts would take " + fromUtf8(tooMuch) + u".");
        if (st.size > limits.ratioFloorBytes &&
            st.size / std::max<zip_uint64_t>(st.comp_size, 1) > limits.maxRatio)
            refuse("the part \"" + name + "\" expands more than " + std::to_string(limits.maxRatio) +
                   " times (a zip bomb)");
        PackageEntry entry;
        entry.name = name;
        entry.stored = st.comp_method == ZIP_CM_STORE;
        entry.mtime = (st.valid & ZIP_STAT_MTIME) ? static_cast<std::int64_t>(st.mtime) : 0;
        entry.data =
            readEntry(z, za.get(), static_cast<zip_uint64_t>(i), static_cast<std::size_t>(st.size), name);
        package.entries_.push_back(std::move(entry));
    }
    return package;
}

DocxPackage DocxPackage::fromFile(const std::string& path, const PackageLimits& limits) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throwWordError(word_error::FileNotOpened, u"The file cannot be opened: " + fromUtf8(path));
    if (size > limits.maxFileBytes) refuse("it is larger than " + sizeText(limits.maxFileBytes));
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throwWordError(word_error::FileNotOpened, u"The file cannot be read: " + fromUtf8(path));
    return fromBytes(bytes, limits);
}

const PackageEntry* DocxPackage::find(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

PackageEntry* DocxPackage::find(const std::string& name) {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::string DocxPackage::toBytes(int level, const WrittenPart* written) const {
    auto fail = [](const std::string& why) {
        throwWordError(word_error::FileNotSaved, u"The document could not be packed: " + fromUtf8(why));
    };
    const ZipLibrary& z = zl(word_error::FileNotSaved);
    // Deflated first, then copied into the package as it is; a part the package stores uncompressed
    // (rare in a document) is written whole first.
    std::unique_ptr<DeflatedPart> deflatedPart;
    std::string storedPart;
    const PackageEntry* writtenEntry = written ? find(written->name) : nullptr;
    if (written && !(writtenEntry && writtenEntry->stored))
        deflatedPart = std::make_unique<DeflatedPart>(written->write, level);
    else if (written)
        written->write([&](const char* p, std::size_t n) { storedPart.append(p, n); });
    zip_error_t error;
    z.zip_error_init(&error);
    zip_source_t* target = z.zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target && zipOutOfMemory(z, &error)) throw std::bad_alloc();
    if (!target) fail(z.zip_error_strerror(&error));
    zip_t* za = z.zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!za) {
        z.zip_source_free(target);
        if (zipOutOfMemory(z, &error)) throw std::bad_alloc();
        fail(z.zip_error_strerror(&error));
    }
    z.zip_source_keep(target);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(target, z.zip_source_free);
    for (const auto& e : entries_) {
        const bool writtenThere = written && e.name == written->name;
        const bool deflatedThere = writtenThere && deflatedPart;
        const std::string& bytes = writtenThere ? storedPart : e.data;
        zip_source_t* s = deflatedThere
                              ? z.zip_source_function(za, &DeflatedPart::callback, deflatedPart.get())
                              : z.zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        const zip_int64_t idx = s ? z.zip_file_add(za, e.name.c_str(), s, ZIP_FL_ENC_GUESS) : -1;
        if (idx < 0) {
            const bool outOfMemory = zipOutOfMemory(z, z.zip_get_error(za));
            if (s) z.zip_source_free(s);
            const std::string why = z.zip_strerror(za);
            z.zip_discard(za);
            if (outOfMemory) throw std::bad_alloc();
            fail(why);
        }
        const auto u = static_cast<zip_uint64_t>(idx);
        // A part deflated already keeps the library's default, which takes the source's data as it is.
        if (!deflatedThere)
            z.zip_set_file_compression(za, u, e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                       static_cast<zip_uint32_t>(level));
        if (e.mtime > 0) z.zip_file_set_mtime(za, u, static_cast<time_t>(e.mtime), 0);
    }
    if (z.zip_close(za) != 0) {
        const bool outOfMemory = zipOutOfMemory(z, z.zip_get_error(za));
        const std::string why = z.zip_strerror(za);
        z.zip_discard(za);
        if (outOfMemory) throw std::bad_alloc();
        fail(why);
    }
    // Packed: the part's deflated data is in the package now, and goes before it is read back.
    deflatedPart.reset();
    std::string().swap(storedPart);
    if (z.zip_source_open(target) != 0) fail("the packed bytes cannot be read back");
    z.zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = z.zip_source_tell(target);
    z.zip_source_seek(target, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(std::max<zip_int64_t>(size, 0)), '\0');
    const zip_int64_t got = z.zip_source_read(target, bytes.data(), bytes.size());
    z.zip_source_close(target);
    if (got != size) fail("the packed bytes cannot be read back");
    return bytes;
}

std::string deflated(const PartWriter& write) {
    std::string out = DeflatedPart(write, Z_BEST_SPEED).takeData();
    out.shrink_to_fit();
    return out;
}

std::string inflated(const std::string& deflatedBytes) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) throw std::bad_alloc(); // raw, as DeflatedPart writes it
    std::string out;
    char buffer[64 << 10];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflatedBytes.data()));
    z.avail_in = static_cast<uInt>(deflatedBytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    // Its window is taken at the first call: memory that runs out there is no damage.
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    // Only copies this program made are inflated: a damaged one is a fault of the program.
    if (status != Z_STREAM_END) throw std::logic_error("a deflated copy is damaged");
    return out;
}

void writeFileAtomically(const std::string& path, const std::string& bytes, bool replaceExisting) {
    try {
        kv::writeFileAtomically(path, bytes, {replaceExisting ? ExistingFile::Replace : ExistingFile::Keep});
    } catch (const FailureError& e) {
        throwWordError(word_error::FileNotSaved,
                       u"The document could not be saved: " + e.failure().description);
    }
}

} // namespace kv::word
