#include "word/docx/piece_list.h"

#include "base/undo_on_unwind.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>
#include <tuple>
#include <utility>

namespace kv::word {

namespace {

// Pieces a block holds after settle() (it cuts blocks longer than LongestSettled into blocks of
// BlockPieces), and the most it takes between two settles before it is split at once. Cutting a
// block moves the handles of every block after it: a block that a run of small changes grows (a
// ranged replace for each stretch of Tamil words) is cut once it has grown by hundreds of pieces,
// not by tens.
constexpr std::size_t BlockPieces = 32;
constexpr std::size_t LongestSettled = 8 * BlockPieces;
constexpr std::size_t LongestBetween = 1024;

// Where the pieces come from: slabs of them, handed out and taken back through a list of the free
// rooms. A slab is never given back (a closed document's rooms serve the next one, as the
// allocator keeps what is freed). Under the address sanitizer each piece is its own allocation,
// for it to check.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PiecesFromSlabs = false;
#else
constexpr bool PiecesFromSlabs = true;
#endif

class PieceSlabs {
  public:
    void* take() {
        const Held held(busy_);
        if (!free_) grow();
        Room* room = free_;
        free_ = room->next;
        return room;
    }
    void give(void* p) noexcept {
        const Held held(busy_);
        Room* room = static_cast<Room*>(p);
        room->next = free_;
        free_ = room;
    }

  private:
    union Room {
        Room* next;
        alignas(Piece) unsigned char bytes[sizeof(Piece)];
    };
    static constexpr std::size_t SlabRooms = 1024;
    // Pieces are made on the thread that edits the document; the lock is for a second document
    // open on another.
    struct Held {
        explicit Held(std::atomic_flag& flag) : flag_(flag) {
            while (flag_.test_and_set(std::memory_order_acquire))
                std::this_thread::yield();
        }
        ~Held() { flag_.clear(std::memory_order_release); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        std::atomic_flag& flag_;
    };
    void grow() {
        Room* slab = static_cast<Room*>(::operator new(sizeof(Room) * SlabRooms));
        for (std::size_t i = SlabRooms; i-- > 0;) {
            slab[i].next = free_;
            free_ = &slab[i];
        }
    }
    Room* free_ = nullptr;
    std::atomic_flag busy_;
};

PieceSlabs& pieceSlabs() {
    static PieceSlabs* const slabs = new PieceSlabs; // never taken apart: pieces may outlive statics
    return *slabs;
}

} // namespace

void* Piece::operator new(std::size_t size) {
    if (!PiecesFromSlabs || size != sizeof(Piece)) return ::operator new(size);
    return pieceSlabs().take();
}

void Piece::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!PiecesFromSlabs || size != sizeof(Piece)) return ::operator delete(p);
    pieceSlabs().give(p);
}

std::pair<std::size_t, std::size_t> PieceList::locate(std::size_t i) const {
    const auto holds = [&](std::size_t b) {
        return b <= firstsKnown_ && firsts_[b] <= i && i - firsts_[b] < blocks_[b]->items.size();
    };
    if (holds(lastBlock_)) return {lastBlock_, i - firsts_[lastBlock_]};
    std::size_t b = firstsKnown_;
    if (i < firsts_[b] + blocks_[b]->items.size()) {
        b = static_cast<std::size_t>(
                std::upper_bound(firsts_.begin(), firsts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, i) -
                firsts_.begin()) -
            1;
    } else {
        // The blocks after the last change are counted afresh as far as they are needed.
        while (b + 1 < blocks_.size() && firsts_[b] + blocks_[b]->items.size() <= i) {
            firsts_[b + 1] = firsts_[b] + blocks_[b]->items.size();
            ++b;
        }
        firstsKnown_ = b;
    }
    lastBlock_ = b;
    return {b, i - firsts_[b]};
}

std::size_t PieceList::start(std::size_t i) const {
    const auto [b, j] = locate(i);
    countStarts(b);
    return starts_[b] + blocks_[b]->offsets[j];
}

void PieceList::countFirsts(std::size_t b) const {
    for (; firstsKnown_ < b; ++firstsKnown_)
        firsts_[firstsKnown_ + 1] = firsts_[firstsKnown_] + blocks_[firstsKnown_]->items.size();
}

void PieceList::countStartsAfter(std::size_t b) const {
    for (; startsKnown_ < b; ++startsKnown_)
        starts_[startsKnown_ + 1] = starts_[startsKnown_] + blocks_[startsKnown_]->length;
}

void PieceList::changedAt(std::size_t block, std::size_t item) {
    blocks_[block]->changedFrom = std::min(blocks_[block]->changedFrom, item);
    firstsKnown_ = std::min(firstsKnown_, block);
    markChanged(block);
}

void PieceList::push_back(std::unique_ptr<Piece> piece, std::size_t start) {
    if (blocks_.empty() || blocks_.back()->items.size() >= BlockPieces) {
        if (startsKnown_ + 1 == blocks_.size()) startsKnown_ = blocks_.size();
        blocks_.push_back(std::make_unique<Block>());
        starts_.push_back(start);
        firsts_.push_back(total_);
    }
    insert(total_, std::move(piece), start);
}

void PieceList::insert(std::size_t i, std::unique_ptr<Piece> piece, std::size_t start) {
    if (blocks_.empty()) {
        blocks_.push_back(std::make_unique<Block>());
        firsts_.assign(1, 0);
        starts_.assign(1, 0);
        firstsKnown_ = startsKnown_ = 0;
    }
    settled_ = false;
    std::size_t b = blocks_.size() - 1, j = blocks_[b]->items.size();
    if (i < total_) std::tie(b, j) = locate(i);
    countStarts(b);
    Block& block = *blocks_[b];
    // Positions are kept modulo the word size: a piece given a position before its block's start
    // (one set aside, or an empty one in front) gets it back unchanged.
    const auto offset =
        block.offsets.insert(block.offsets.begin() + static_cast<std::ptrdiff_t>(j), start - starts_[b]);
    {
        const UndoOnUnwind keepOffsetsWhole([&] { block.offsets.erase(offset); });
        block.items.insert(j, std::move(piece));
    }
    ++total_;
    if (i <= visible_) ++visible_;
    changedAt(b, j);
    if (block.items.size() > LongestBetween) splitBlock(b);
}

void PieceList::erase(std::size_t i) {
    settled_ = false;
    const auto [b, j] = locate(i);
    blocks_[b]->items.erase(j);
    blocks_[b]->offsets.erase(blocks_[b]->offsets.begin() + static_cast<std::ptrdiff_t>(j));
    --total_;
    if (i < visible_) --visible_;
    changedAt(b, j);
}

void PieceList::clear() {
    blocks_.clear();
    spare_.clear();
    firsts_.clear();
    starts_.clear();
    firstsKnown_ = startsKnown_ = lastBlock_ = total_ = visible_ = 0;
    settled_ = false;
    changedFirst_ = static_cast<std::size_t>(-1);
    changedEnd_ = 0;
}

void PieceList::splitBlock(std::size_t b) {
    // Everything the split takes is allocated before a piece changes hands.
    blocks_.reserve(blocks_.size() + 1);
    firsts_.reserve(blocks_.size() + 1);
    starts_.reserve(blocks_.size() + 1);
    auto right = std::make_unique<Block>(); // the offsets stay as they are, to be measured afresh
    auto& items = blocks_[b]->items;
    auto& offsets = blocks_[b]->offsets;
    const std::size_t half = items.size() / 2;
    right->offsets.assign(offsets.begin() + static_cast<std::ptrdiff_t>(half), offsets.end());
    items.handOver(half, items.size(), right->items);
    offsets.resize(half);
    // Both halves start where the block did until they are measured: the second holds the length.
    right->length = std::exchange(blocks_[b]->length, 0);
    if (startsKnown_ > b) ++startsKnown_;
    changedAt(b, half);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(right));
    firsts_.insert(firsts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, 0);
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, starts_[b]);
    if (changedEnd_ > b + 1) ++changedEnd_;
    markChanged(b + 1);
}

std::size_t PieceList::indexAt(std::size_t pos) const {
    if (empty()) return static_cast<std::size_t>(-1);
    return settled_ ? lastStartingBy(pos) : searchBack(pos);
}

std::size_t PieceList::searchBack(std::size_t pos) const {
    // The first piece in [first, last) that starts after pos, halving as std::upper_bound does:
    // between edits the positions after the edited ones are stale, and the search must end
    // where it always has.
    const auto upperBound = [&](std::size_t first, std::size_t last) {
        std::size_t len = last - first;
        while (len > 0) {
            const std::size_t half = len >> 1;
            if (pos < start(first + half)) {
                len = half;
            } else {
                first += half + 1;
                len -= half + 1;
            }
        }
        return first;
    };
    const std::size_t last = visible_ - 1;
    // Edits look at the end of the list (the pieces after them set aside), so the search gallops
    // back from there before it halves.
    if (start(last) <= pos) return last;
    std::size_t hi = last, lo = last, step = 1;
    while (lo > 0) {
        lo = hi >= step ? hi - step : 0;
        if (start(lo) <= pos) break;
        hi = lo;
        step *= 2;
    }
    return upperBound(lo, hi) - 1;
}

std::size_t PieceList::lastStartingBy(std::size_t pos) const {
    if (blocks_.empty() || pos < starts_[0]) return static_cast<std::size_t>(-1);
    const auto firstAfter = [&](std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(std::upper_bound(starts_.begin() + static_cast<std::ptrdiff_t>(from),
                                                         starts_.begin() + static_cast<std::ptrdiff_t>(to),
                                                         pos) -
                                        starts_.begin());
    };
    // Searches walk forward: from the block of the last answer the search gallops on.
    std::size_t b = lastBlock_;
    const std::size_t known = startsKnown_ + 1;
    if (starts_[known - 1] <= pos) {
        // Past the blocks whose starts are known, they are counted as far as they are needed.
        for (b = known - 1; b + 1 < blocks_.size() && starts_[b] + blocks_[b]->length <= pos; ++b)
            starts_[b + 1] = starts_[b] + blocks_[b]->length;
        startsKnown_ = b;
    } else if (b >= known || starts_[b] > pos) {
        b = firstAfter(0, known) - 1;
    } else {
        std::size_t step = 1;
        while (b + step < known && starts_[b + step] <= pos) {
            b += step;
            step *= 2;
        }
        b = firstAfter(b, std::min(known, b + step)) - 1;
    }
    const auto& offsets = blocks_[b]->offsets;
    const auto it = std::upper_bound(offsets.begin(), offsets.end(), pos - starts_[b]);
    lastBlock_ = b;
    countFirsts(b);
    return firsts_[b] + static_cast<std::size_t>(it - offsets.begin()) - 1;
}

void PieceList::setAsideAfter(std::size_t pos) {
    if (settled_ && visible_ > 1) {
        // The positions are exact: the first edit of a change finds its place by halving, instead
        // of passing every block after it.
        settled_ = false;
        const std::size_t last = lastStartingBy(pos);
        visible_ = last == static_cast<std::size_t>(-1) ? 1 : std::max<std::size_t>(last + 1, 1);
        return;
    }
    settled_ = false;
    if (visible_ <= 1) return;
    // Named, not bound: the lambda below captures them.
    std::size_t b, j;
    std::tie(b, j) = locate(visible_ - 1);
    countStarts(b);
    const auto previousBlock = [&] {
        do
            --b;
        while (blocks_[b]->items.empty());
        j = blocks_[b]->items.size() - 1;
    };
    while (visible_ > 1) {
        const Block& block = *blocks_[b];
        // In a block no edit touched the positions rise from its start (the first piece's offset
        // is 0): when the first starts after pos, all do.
        if (block.changedFrom == Untouched && j > 0 && starts_[b] > pos) {
            if (j + 1 >= visible_) {
                visible_ = 1;
                break;
            }
            visible_ -= j + 1;
            previousBlock();
            continue;
        }
        if (starts_[b] + block.offsets[j] <= pos) break;
        --visible_;
        if (j > 0)
            --j;
        else if (visible_ > 0)
            previousBlock();
    }
}

void PieceList::settle() {
    visible_ = total_;
    settled_ = true;
    const auto measure = [](Block& block) {
        // The pieces before the first changed one keep their offsets.
        const std::size_t from = std::min(block.changedFrom, block.items.size());
        std::size_t offset = from == 0 ? 0 : block.offsets[from - 1] + block.items[from - 1]->text.size();
        for (std::size_t j = from; j < block.items.size(); ++j) {
            block.offsets[j] = offset;
            offset += block.items[j]->text.size();
        }
        block.length = offset;
        block.changedFrom = Untouched;
    };
    if (changedFirst_ >= changedEnd_) return;
    const std::size_t first = changedFirst_;
    std::size_t end = std::min(changedEnd_, blocks_.size());
    if (first > 0) countStarts(first - 1);
    // Changed blocks that grew long are cut into blocks of the usual size; empty ones go.
    std::size_t shapedCount = 0;
    bool reshape = false;
    for (std::size_t b = first; b < end; ++b) {
        const std::size_t n = blocks_[b]->items.size();
        reshape = reshape || n == 0 || n > LongestSettled;
        shapedCount += n == 0 ? 0 : n <= LongestSettled ? 1 : (n + BlockPieces - 1) / BlockPieces;
    }
    if (reshape) {
        // The list of the new shape is allocated before a piece changes hands. A long block is cut
        // once all its parts are made, and goes at once, its memory the next one's (a whole
        // converted document's blocks are all cut: made all first, they would be held twice); one
        // whose parts memory does not suffice for stays whole, longer than usual, each of its
        // pieces still owned once.
        std::vector<std::unique_ptr<Block>>& shaped = spare_; // the buffer of the one before
        shaped.clear();
        shaped.reserve(shapedCount);
        const std::size_t grown = blocks_.size() - (end - first) + shapedCount;
        blocks_.reserve(grown);
        firsts_.reserve(grown);
        starts_.reserve(grown);
        std::vector<std::unique_ptr<Block>> parts;
        for (std::size_t b = first; b < end; ++b) {
            auto& block = blocks_[b];
            const std::size_t n = block->items.size();
            if (n <= LongestSettled) {
                if (n > 0) shaped.push_back(std::move(block));
                continue;
            }
            try {
                parts.clear();
                parts.reserve((n + BlockPieces - 1) / BlockPieces);
                for (std::size_t from = 0; from < n; from += BlockPieces) {
                    auto part = std::make_unique<Block>();
                    part->items.reserve(std::min(n - from, BlockPieces));
                    part->offsets.resize(std::min(n - from, BlockPieces));
                    parts.push_back(std::move(part));
                }
            } catch (const std::bad_alloc&) {
                shaped.push_back(std::move(block));
                continue;
            }
            for (std::size_t k = 0; k < parts.size(); ++k) {
                block->items.handOver(k * BlockPieces, std::min(n, (k + 1) * BlockPieces), parts[k]->items);
                shaped.push_back(std::move(parts[k]));
            }
            block->items.forget(); // the parts own its pieces now
            block.reset();
        }
        const auto at = static_cast<std::ptrdiff_t>(first);
        const auto oldEnd = static_cast<std::ptrdiff_t>(end);
        blocks_.erase(blocks_.begin() + at, blocks_.begin() + oldEnd);
        blocks_.insert(blocks_.begin() + at, std::make_move_iterator(shaped.begin()),
                       std::make_move_iterator(shaped.end()));
        // The first piece of the first block stays where it was; the others are counted afresh.
        const std::size_t keptFirst = first < firsts_.size() ? firsts_[first] : 0;
        firsts_.erase(firsts_.begin() + at, firsts_.begin() + oldEnd);
        firsts_.insert(firsts_.begin() + at, shaped.size(), keptFirst);
        starts_.erase(starts_.begin() + at, starts_.begin() + oldEnd);
        starts_.insert(starts_.begin() + at, shaped.size(), 0);
        end = first + shaped.size();
        shaped.clear();
    }
    changedFirst_ = static_cast<std::size_t>(-1);
    changedEnd_ = 0;
    std::size_t pos = first == 0 ? 0 : starts_[first - 1] + blocks_[first - 1]->length;
    for (std::size_t b = first; b < end; ++b) {
        Block& block = *blocks_[b];
        if (block.changedFrom != Untouched) measure(block);
        starts_[b] = pos;
        pos += block.length;
    }
    // The starts of the blocks after them are counted when they are asked for.
    startsKnown_ = end > 0 ? end - 1 : 0;
    if (!blocks_.empty()) firstsKnown_ = std::min({firstsKnown_, first, blocks_.size() - 1});
    lastBlock_ = 0;
}

} // namespace kv::word
