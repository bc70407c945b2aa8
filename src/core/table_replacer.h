// Ordered replace-all tables run fast, with exactly the meaning of running every line over the
// whole text in file order.
//
// Three shortcuts, all exact:
// - A character that occurs in no find text and no replacement of the table (a space, most
//   punctuation, a line break) can never be part of a match nor be made or removed by one, so the
//   text converts piece by piece between such characters, and each distinct piece converts once
//   (not kept while pieces hardly ever repeat: keeping them would cost more than it saves).
// - A line whose find text does not occur in the piece in hand leaves it as it is, so a piece
//   goes straight to the next line that occurs in it. A matcher that knows every find text at once
//   (Aho-Corasick) names them in one pass, and after each replacement only its surroundings, as
//   far as the later lines' find texts reach, are matched again.
// - The matcher is built once for a table and kept for the next conversion with the same lines.
//
// A table whose lines fall into a few stages, in each of which no line can match what an earlier
// one wrote (a legacy font's table: letters, then the quotes' placeholders back), runs otherwise:
// a stage at a time, each in one pass of its own matcher over the text, the finds that overlap
// settled in table order. A line goes to an earlier stage than some line before it only where
// the two can neither feed nor overlap each other, so that their order does not matter.
#pragma once

#include "base/text.h"
#include "core/embedded_table.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

enum class LineFixUps {
    None,
    // After every line (matched or not): " c", "'c", U+0022 "c" become " s", "'s", U+0022 "s", and
    // a "c" at the start of the text becomes "s" (the reverse conversion with English kept).
    LeadingCToS,
};

// The plain meaning, line by line over the whole text; a failing line is skipped. With `atStart`
// false the text continues one converted before, and its first "c" is not at the start of the text.
void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None,
                       bool atStart = true);

class TableReplacer {
  public:
    explicit TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None);
    ~TableReplacer();

    // Same result as replaceLinesPlain over `text`.
    void apply(Text& text);
    // Appends that result to `out`, without a copy of the whole text. A text may be converted in
    // parts cut after characters that no line and no fix-up uses (a line break): every part after
    // the first is then given `atStart` false.
    void apply(TextView text, Text& out, bool atStart = true);
    // True when no line and no fix-up uses `c`, so that a text may be cut after it.
    bool cutsAfter(char16_t c);

    struct Matcher; // the compiled table
    struct Automaton;

  private:
    // Converted pieces by their text: open addressing over one block of bytes, so that a look-up
    // costs a probe and a compare, and forgetting everything costs nothing. A run over a short text
    // spends more on the fresh pages it touches than on the look-ups, so what is kept is small:
    // four bytes a slot, grown in place, and a text whose characters share their high byte (a
    // Tamil word, its Latin letters) kept a byte a character.
    class Memo {
      public:
        // Appends the kept conversion of `piece` to `out`; false if there is none.
        bool find(TextView piece, std::uint32_t hash, Text& out) const;
        // Keeps `converted` for `piece`, forgetting everything first when the memo is full.
        void insert(TextView piece, std::uint32_t hash, TextView converted);

      private:
        // A slot: where an entry is in bytes_, plus one (0: an empty slot), and the hash's top bits.
        static constexpr unsigned AtBits = 22;
        void clear();
        void grow();
        void place(std::uint32_t hash, std::size_t at);

        std::unique_ptr<std::uint32_t[]> slots_; // room for the most slots, used from the start
        std::size_t slotCount_ = 0;
        std::unique_ptr<unsigned char[]> bytes_; // the entries one after another, room for the most
        std::size_t used_ = 0;
        std::size_t count_ = 0;
    };

    // Room that grows without being filled: what is kept in it lasts only until the next use.
    template <class T> class Scratch {
      public:
        T* room(std::size_t n) {
            if (n > size_) {
                data_.reset(new T[n]);
                size_ = n;
            }
            return data_.get();
        }

      private:
        std::unique_ptr<T[]> data_;
        std::size_t size_ = 0;
    };
    struct Occurrence {
        std::uint32_t start, end, line;
    };
    struct Hit {
        std::uint32_t state, end; // a place where find texts end, and the matcher's state there
    };
    struct Cluster {
        std::uint32_t first, last; // the characters its find texts cover
        std::uint32_t hit;         // its first hit; it ends where the next cluster's begin
    };

    bool separates(char16_t c) const;
    void applyFast(TextView text, Text& out, bool atStart);
    void runStages(TextView chunk, Text& out);
    // Writes the stage's result into `out` and gives its length; size_t(-1) when
    // nothing occurs, with `out` unused.
    std::size_t runStage(const Automaton& stage, TextView in, Scratch<char16_t>& out);
    void appendPiece(Text& out, TextView piece, bool leading);
    void countMemoLook();
    TextView runLines(TextView piece, bool leading); // lives until the next call

    const std::vector<TableLine>& source_;
    LineFixUps fixUps_;
    std::shared_ptr<const Matcher> matcher_;
    std::vector<std::uint64_t> marks_; // a bit per line: may occur in the piece in hand
    std::vector<std::size_t> starts_;  // where the last line's replacements begin
    std::size_t memoLooks_ = 0;        // pieces looked up in the current window
    std::size_t memoHits_ = 0;         // of which found
    std::size_t memoRest_ = 0;         // pieces still to convert without the memo
    Scratch<Hit> hits_;                // of a stage's run over its input
    std::vector<Cluster> clusters_;    // of those hits
    std::vector<Occurrence> settled_;  // of one cluster
    std::vector<char> taken_;          // by character of a cluster
    Scratch<char16_t> stageText_[2];   // what a stage wrote, read by the next
    Scratch<std::uint32_t> hitStates_; // matcher states met that end lines
    Scratch<char16_t> work_[2];        // the line-by-line run's text, and what a line writes
    Memo memo_[2];                     // by "leading" (only LeadingCToS tells pieces apart by it)
};

} // namespace kv
