// The story's pieces in order, held in small blocks. A position is the block's start plus the
// piece's offset in it, so an edit moves the positions of everything after it by changing its own
// block alone, and settle() puts the blocks' starts right once after a whole run of edits. The
// starts after the last blocks settled are counted afresh from the blocks' lengths only as far as
// a lookup needs them, as the blocks' first indexes are: a change near the start of a long story
// (the converter's ranged replaces go from the last stretch to the first) costs what it touches,
// not the blocks after it.
//
// While edits run from the last to the first, the pieces after the one being edited are set
// aside: they keep their indexes but size() leaves them out, and their positions are those of
// before the edits. Blocks no edit touched are passed over whole.
#pragma once

#include "base/text.h"
#include "word/docx/piece_text.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kv::word {

enum class PieceKind : std::uint8_t { Text, RunChar, Object, ParagraphEnd, CellEnd, RowEnd };

struct Piece {
    PieceText text; // the piece's characters

  private:
    pugi::xml_node at_; // the node, or the run of text that waits for its w:t

  public:
    // The run properties (a RunPropsTable number) the characters have instead of their run's
    // own, until the story is written; 0: the run's own.
    std::uint32_t props = 0;
    PieceKind kind = PieceKind::Text;
    bool dirty : 1 = false; // text changed since it was last written into node
    // A paragraph's mark where the paragraph ends inside a field's code: a run put at its end
    // would be code, read back as nothing.
    bool endsInFieldCode : 1 = false;
    // Its spaces (U+0020) have its run's own properties, its other characters `props`: converted
    // words and the spaces left between them, joined while a whole story is changed
    // (StoryEdits::joinSpacesAfter). Their formats are read so (RunFormats::formatRefAt); they are
    // parted again before an edit, or before the story is handed out to read a piece's format
    // otherwise (DocxStory::partSpaces). Written, they are the one run and text they stand for.
    bool joinedSpaces : 1 = false;
    bool structural() const { return kind >= PieceKind::Object; }

    // w:t, the run character's element, the object, w:p, w:tc or w:tr; empty for text that waits
    // for its w:t.
    pugi::xml_node node() const { return waits_ ? pugi::xml_node() : at_; }
    // The w:r holding the piece (a piece in a run is a child of it), or an empty node.
    pugi::xml_node run() const { return waits_ ? at_ : inRun_ ? at_.parent() : pugi::xml_node(); }
    // The piece's node; inRun: the node is a child of the run the piece is in.
    void setNode(pugi::xml_node node, bool inRun) {
        at_ = node;
        waits_ = false;
        inRun_ = inRun;
    }
    // Text without its w:t yet, standing in run right after the piece before it.
    void waitIn(pugi::xml_node run) {
        at_ = run;
        waits_ = true;
        inRun_ = true;
    }

    // A converted document can hold millions of pieces (a converted word and the spaces after it
    // are two, where a whole-story change has not joined a run's into one): they come from slabs
    // of their own, a piece's room with no allocator's header beside it. The run and the
    // paragraph are found from the node, so that a piece takes 32 bytes.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

  private:
    bool waits_ : 1 = false;
    bool inRun_ : 1 = false;
};

static_assert(sizeof(Piece) == 32);

class PieceList {
  public:
    // The pieces not set aside.
    std::size_t size() const { return visible_; }
    bool empty() const { return visible_ == 0; }
    // Every piece, those set aside included.
    std::size_t total() const { return total_; }

    // Any piece, also one set aside. Reaching a piece to change it marks its block as touched.
    Piece* operator[](std::size_t i) { return touch(i); }
    const Piece* operator[](std::size_t i) const { return at(i); }
    Piece* back() { return touch(visible_ - 1); }

    // The piece's position: after settle() the sum of the lengths before it; otherwise what it
    // was then, or what it was given when the piece came.
    std::size_t start(std::size_t i) const;

    void push_back(std::unique_ptr<Piece> piece, std::size_t start);
    void insert(std::size_t i, std::unique_ptr<Piece> piece, std::size_t start);
    void erase(std::size_t i);
    void clear();

    // The piece holding position pos (pos < the story's length): between settles, the last of the
    // pieces not set aside that starts at or before pos as the positions stand. npos when no
    // piece is in view.
    std::size_t indexAt(std::size_t pos) const;

    // Sets aside, from the end, the pieces that start after pos, keeping at least one.
    void setAsideAfter(std::size_t pos);
    // Takes every piece back and recomputes the positions from the pieces' lengths.
    void settle();

    class const_iterator {
      public:
        const_iterator(const PieceList* list, std::size_t i) : list_(list), i_(i) {}
        const Piece* operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() { return ++i_, *this; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

      private:
        const PieceList* list_;
        std::size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, visible_}; }

  private:
    // The pieces of a block, owned through plain pointers: a piece put in among them moves the
    // ones after it as bytes (a conversion puts a piece in among hundreds for each word).
    class OwnedPieces {
      public:
        OwnedPieces() = default;
        OwnedPieces(const OwnedPieces&) = delete;
        OwnedPieces& operator=(const OwnedPieces&) = delete;
        ~OwnedPieces() {
            for (Piece* p : items_)
                delete p;
        }
        std::size_t size() const { return items_.size(); }
        bool empty() const { return items_.empty(); }
        Piece* operator[](std::size_t j) const { return items_[j]; }
        void insert(std::size_t j, std::unique_ptr<Piece> piece) {
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(j), piece.get());
            piece.release();
        }
        void erase(std::size_t j) {
            delete items_[j];
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(j));
        }
        // Hands the pieces [from, to) over to the end of `into`, which then owns them.
        void handOver(std::size_t from, std::size_t to, OwnedPieces& into) {
            into.items_.insert(into.items_.end(), items_.begin() + static_cast<std::ptrdiff_t>(from),
                               items_.begin() + static_cast<std::ptrdiff_t>(to));
            if (to == items_.size()) items_.resize(from);
        }
        void reserve(std::size_t n) { items_.reserve(n); }
        // Forgets every piece (all handed over).
        void forget() { items_.clear(); }

      private:
        std::vector<Piece*> items_;
    };
    struct Block {
        OwnedPieces items;
        std::vector<std::size_t> offsets; // each piece's position less the block's start
        // The length of its pieces, as of the last settle() (a block split since holds it in its
        // second half, starting where the first did, until the next).
        std::size_t length = 0;
        // The first piece that may have changed since the last settle() (Untouched: none); the
        // offsets before it are still right.
        std::size_t changedFrom = 0;
    };
    // The block holding index i (or, for i == total(), the last block) and i's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t i) const;
    Piece* at(std::size_t i) const {
        const auto [b, j] = locate(i);
        return blocks_[b]->items[j];
    }
    Piece* touch(std::size_t i) {
        const auto [b, j] = locate(i);
        blocks_[b]->changedFrom = std::min(blocks_[b]->changedFrom, j);
        markChanged(b);
        return blocks_[b]->items[j];
    }
    void markChanged(std::size_t block) {
        changedFirst_ = std::min(changedFirst_, block);
        changedEnd_ = std::max(changedEnd_, block + 1);
    }
    // After settle() and until a piece comes or goes: the last piece that starts at or before pos.
    std::size_t lastStartingBy(std::size_t pos) const;
    // Between edits: the search that ends where it always has on stale positions.
    std::size_t searchBack(std::size_t pos) const;
    // Makes firsts_ right up to block b.
    void countFirsts(std::size_t b) const;
    // Makes starts_ right up to block b.
    void countStarts(std::size_t b) const {
        if (b > startsKnown_) countStartsAfter(b);
    }
    void countStartsAfter(std::size_t b) const;
    static constexpr std::size_t Untouched = static_cast<std::size_t>(-1);
    void changedAt(std::size_t block, std::size_t item);
    void splitBlock(std::size_t block);

    // Blocks are held through handles, so that settle() moves pointers when it reshapes the list.
    std::vector<std::unique_ptr<Block>> blocks_, spare_;
    // The blocks' starts as settle() left them: the story position of each one's offset 0. Right
    // for the blocks up to startsKnown_; each one after is the one before plus its length.
    mutable std::vector<std::size_t> starts_;
    mutable std::size_t startsKnown_ = 0;
    // The blocks changed since the last settle(), [changedFirst_, changedEnd_) (none: first > end):
    // settle() measures them alone, so a small edit costs little in a long document.
    std::size_t changedFirst_ = static_cast<std::size_t>(-1), changedEnd_ = 0;
    // firsts_[b]: the index of block b's first piece, right for the blocks up to firstsKnown_.
    mutable std::vector<std::size_t> firsts_;
    mutable std::size_t firstsKnown_ = 0;
    mutable std::size_t lastBlock_ = 0; // where the last lookup ended: lookups mostly stay near
    std::size_t total_ = 0, visible_ = 0;
    // The positions rise from piece to piece: from settle() until a piece comes, goes or is set
    // aside.
    bool settled_ = false;
};

} // namespace kv::word
