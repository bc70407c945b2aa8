/*
 * Converts Tamil Unicode tokens to Tanglish. A Converter reads each Tamil token character by
 * character and maps a letter, or a consonant with its pulli or vowel sign, to a consonant and
 * vowel number through a LetterIndex built from the tables. It then appends their spellings; hard
 * consonants take a letter from the context text of the syllable read before, and several rules
 * rewrite the end of the token's own output. ReverseTokenConverter wraps one Converter per run;
 * TreverseUnicode runs one over a token list with progress.
 */
#include "translit_tools/reverse_engine.h"

#include "base/failure.h"

#include <cmath>

namespace kv::translit {

namespace {

constexpr char16_t BlockStart = u'\u0B80';
constexpr char16_t BlockEnd = u'\u0BFF';
constexpr char16_t Pulli = u'\u0BCD';
constexpr char16_t FirstSign = u'\u0BBE';
constexpr char16_t LastSign = u'\u0BCC';
constexpr int SignCodes = LastSign - FirstSign + 1;

bool inBlock(char16_t c) {
    return c >= BlockStart && c <= BlockEnd;
}

// The tables as lookups by code: the first entry in table order that a text matches, as a search
// through the tables finds it.
struct LetterIndex {
    std::int8_t vowel[128];            // v, or -1
    std::int8_t pulli[128];            // m, or 0
    std::int8_t bare[128];             // m, or 0
    // Rows by the first character's offset in the block, columns by the sign's offset from
    // FirstSign. Example: KA with the aa sign is grid row 1, column 0, so sign[0x15][0] holds 1 *
    // 16 + 1 = 17.
    std::int16_t sign[128][SignCodes]; // m * 16 + r, or 0

    explicit LetterIndex(const ReverseTables& t) {
        std::fill(std::begin(vowel), std::end(vowel), std::int8_t(-1));
        std::fill(std::begin(pulli), std::end(pulli), std::int8_t(0));
        std::fill(std::begin(bare), std::end(bare), std::int8_t(0));
        for (auto& row : sign)
            std::fill(std::begin(row), std::end(row), std::int16_t(0));
        // Each slot keeps the first table entry that fills it (the -1 and 0 checks), so a later
        // entry with the same letters never overrides it; entries of another length or outside the
        // block get no slot.
        for (std::size_t v = 0; v < VowelCount; ++v) {
            const Text& l = t.VowelLetters[v];
            if (l.size() == 1 && inBlock(l[0]) && vowel[l[0] - BlockStart] < 0)
                vowel[l[0] - BlockStart] = std::int8_t(v);
        }
        for (std::size_t m = 1; m <= ConsonantCount; ++m) {
            const Text& e = t.ConsonantsWithPulli[m - 1];
            if (e.size() == 2 && e[1] == Pulli && inBlock(e[0]) && !pulli[e[0] - BlockStart])
                pulli[e[0] - BlockStart] = std::int8_t(m);
            const Text& b = t.SyllableGrid[m - 1];
            if (b.size() == 1 && inBlock(b[0]) && !bare[b[0] - BlockStart])
                bare[b[0] - BlockStart] = std::int8_t(m);
            // Grid row 0 holds the bare consonants and row r the consonants with one sign each,
            // consonant m in column m - 1.
            for (std::size_t r = 1; r < SignRows; ++r) {
                const Text& cell = t.SyllableGrid[r * ConsonantCount + (m - 1)];
                if (cell.size() != 2 || !inBlock(cell[0]) || cell[1] < FirstSign || cell[1] > LastSign)
                    continue;
                std::int16_t& slot = sign[cell[0] - BlockStart][cell[1] - FirstSign];
                if (!slot) slot = std::int16_t(m * 16 + r);
            }
        }
    }
};

// By the spelling tables these are k, ch, t, dh and p, the consonants whose spelling depends on
// the syllable before.
bool isHard(std::size_t m) {
    return m == 1 || m == 3 || m == 5 || m == 7 || m == 9;
}

// The syllable read last as a number: 0 for none, else its first character and its second (the
// virama or a vowel sign, 0 when it has none); Sri has a number of its own.
using SyllableKey = std::uint32_t;
constexpr SyllableKey SriKey = 1;

SyllableKey keyOf(char16_t c, char16_t d = 0) {
    return SyllableKey(c) << 16 | d;
}

class Converter {
  public:
    Converter(const ReverseTables& t, ReverseRunState& st, const ReverseOptions& o, Text& out)
        : t_(t), index_(t), st_(st), options_(o), out_(out) {
        // A slot still pointing at NotLookedUp has not been looked up; null after a lookup means
        // the table has no entry for that syllable.
        std::fill(std::begin(contexts_), std::end(contexts_), &NotLookedUp);
    }

    void token(TextView tok, ReverseRunView* view) {
        // A non-Tamil token is copied unchanged and breaks the chain of syllables, so a hard
        // consonant opening the next Tamil token takes its default spelling.
        if (tok.empty() || !inBlock(tok[0])) {
            out_.append(tok);
            previous_ = 0;
            st_.PreviousSyllable.clear();
            return;
        }
        tok_ = tok;
        // start_ marks where this token's output begins; O() and oEndsWith look no further back,
        // which lets the caller remove output between tokens.
        start_ = out_.size();
        const std::size_t n = tok.size();
        for (std::size_t q = 0; q < n; ++q) {
            if (view) view->characterStarting();
            // character returns the last index it consumed, so ++q then steps past a pulli, a
            // vowel sign or the rest of Sri.
            q = character(q);
            previous_ = syllable_;
        }
        st_.PreviousSyllable = keyText(previous_);
    }

  private:
    static inline const Text NotLookedUp;

    Text keyText(SyllableKey key) const {
        if (key == 0) return {};
        if (key == SriKey) return t_.SriLigature;
        const char16_t d = char16_t(key & 0xFFFF);
        return d ? Text{char16_t(key >> 16), d} : Text(1, char16_t(key >> 16));
    }
    // The context letters stored for a syllable, looked up once a run; null when it has none.
    const Text* contextOf(SyllableKey key) {
        // There are 17 slots per block character: 0 bare, 1 with pulli, 2 to 16 for the sign
        // codes; the last slot is Sri's. Example: KA with the aa sign goes to 0x15 * 17 + 2 = 359.
        // Keys of another shape are looked up every time.
        std::size_t slot = ContextSlots - 1;
        if (key != SriKey) {
            const char16_t c = char16_t(key >> 16), d = char16_t(key & 0xFFFF);
            if (!inBlock(c)) return lookUp(key);
            const std::size_t second = d == 0                            ? 0
                                       : d == Pulli                      ? 1
                                       : d >= FirstSign && d <= LastSign ? 2 + (d - FirstSign)
                                                                         : 99;
            if (second == 99) return lookUp(key);
            slot = std::size_t(c - BlockStart) * 17 + second;
        }
        if (contexts_[slot] == &NotLookedUp) contexts_[slot] = lookUp(key);
        return contexts_[slot];
    }
    const Text* lookUp(SyllableKey key) const {
        auto it = t_.SyllableContexts.find(keyText(key));
        return it == t_.SyllableContexts.end() ? nullptr : &it->second;
    }

    // The token followed by one space, as the engine reads it.
    char16_t at(std::size_t k) const { return k < tok_.size() ? tok_[k] : u' '; }
    TextView O() const { return TextView(out_).substr(start_); }
    bool oEndsWith(TextView s) const {
        return out_.size() - start_ >= s.size() && TextView(out_).substr(out_.size() - s.size()) == s;
    }
    // Replaces the last `count` characters of the token's output.
    void replaceEnd(std::size_t count, TextView with) {
        out_.resize(out_.size() - count);
        out_.append(with);
    }

    // Reads the character at q (and what belongs to it); returns the index of its last character.
    std::size_t character(std::size_t q) {
        const char16_t c = tok_[q];
        if (c == u'\u0BD0') {
            out_.append(u"OM");
            return q;
        }
        // Sri's four-character ligature is one syllable with its own key, consuming q to q + 3.
        if (c == u'\u0BB8' && q + 4 <= tok_.size() + 1 && tok_.substr(q, 4) == t_.SriLigature) {
            out_.append(u"Sri");
            syllable_ = SriKey;
            return q + 3;
        }
        if (c >= u'\u0BE6' && c <= u'\u0BEF') {
            out_.push_back(options_.numerals ? char16_t(u'0' + (c - u'\u0BE6')) : c);
            return q;
        }
        if (c >= u'\u0BF0' && c <= u'\u0BF2') {
            static constexpr const char16_t* powers[] = {u"10", u"100", u"1000"};
            if (options_.numerals)
                out_.append(powers[c - u'\u0BF0']);
            else
                out_.push_back(c);
            return q;
        }
        if (c >= u'\u0BF3' && c <= u'\u0BFA') {
            if (options_.signs)
                out_.append(t_.SignNames[c - u'\u0BF3']);
            else
                out_.push_back(c);
            return q;
        }
        if (!inBlock(c)) return q;
        const int code = c - BlockStart;
        // An independent vowel clears KeepCh, so a CA after it no longer keeps ch.
        if (index_.vowel[code] >= 0) {
            const std::size_t v = std::size_t(index_.vowel[code]);
            syllable_ = keyOf(c);
            out_.append(t_.VowelSpellings[v]);
            st_.KeepCh = 0;
            return q;
        }
        if (c < u'\u0B95' || c > u'\u0BB9') return q;
        // at() gives a space past the token's end, so a final consonant is read as bare.
        const char16_t d = at(q + 1);
        if (d == Pulli) {
            const std::size_t m = std::size_t(index_.pulli[code]);
            // Unknown in the index: nothing is written, and the pulli, read next on its own,
            // writes nothing either.
            if (!m) return q;
            syllable_ = keyOf(c, d);
            withPulli(m, q);
            return q + 1;
        }
        if (d >= FirstSign && d <= LastSign) {
            const int mr = index_.sign[code][d - FirstSign];
            if (!mr) return q;
            syllable_ = keyOf(c, d);
            // mr / 16 is the consonant and mr % 16 + 1 the vowel, since grid row r holds the sign
            // of vowel r + 1: row 1, the aa sign, gives VowelSpellings[2].
            withVowel(std::size_t(mr / 16), std::size_t(mr % 16) + 1, q);
            return q + 1;
        }
        const std::size_t m = std::size_t(index_.bare[code]);
        if (!m) return q;
        syllable_ = keyOf(c);
        withVowel(m, 1, q);
        return q;
    }

    // The spelling of consonant m, from the context of the syllable before when it is hard.
    TextView spelling(std::size_t m, std::size_t w) {
        const TextView s = t_.ConsonantSpellings[m - 1];
        // Soft consonants, and a hard one with no syllable before it, keep their default spelling.
        if (!isHard(m) || previous_ == 0) return s;
        const Text* value = contextOf(previous_);
        // A previous syllable with no stored context stops the whole run, which TreverseUnicode
        // reports.
        if (!value) throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
        // Each hard consonant has a block of ContextBlockSize letters, m / 2 running from 0 for k
        // to 4 for p, and the vowel number picks the letter in it: CA (m 3) with aa (w 2) reads
        // position ContextBlockSize + 2.
        const std::size_t pos = (m / 2) * ContextBlockSize + w; // 0-based
        // Too short a context gives an empty spelling: only the vowel gets written.
        if (pos >= value->size()) return {};
        letter_ = (*value)[pos];
        if (letter_ == u'c') return u"ch";
        if (m > 5 && letter_ == u't') return u"th";
        if (m > 5 && letter_ == u'd') return u"dh";
        return TextView(&letter_, 1);
    }

    // CA written as ch before a vowel becomes s when another consonant follows it.
    void chToS() {
        const TextView o = O();
        const std::size_t L = o.size();
        const bool threeCh = L > 2 && o[L - 3] == u'c' && o[L - 2] == u'h';
        const bool fourCh = L > 3 && o[L - 4] == u'c' && o[L - 3] == u'h';
        if (!threeCh && !fourCh) return;
        static constexpr TextView three[] = {u"cha", u"chi", u"chu", u"che", u"chE", u"cho", u"chO"};
        static constexpr TextView four[] = {u"chaa", u"chee", u"choo", u"chai", u"chow"};
        if (L > 2)
            for (TextView t : three)
                if (endsWith(o, t)) {
                    const char16_t last = o[L - 1];
                    // Example: "pacha" before another consonant becomes "pasa", then that
                    // consonant is appended.
                    replaceEnd(3, Text{u's', last});
                    return;
                }
        if (L > 3)
            for (TextView f : four)
                if (endsWith(o, f)) {
                    const Text lastTwo(o.substr(L - 2));
                    replaceEnd(4, u"s" + lastTwo);
                    return;
                }
    }

    void withPulli(std::size_t m, std::size_t q) {
        const TextView s = spelling(m, 0);
        if (s == u"k" || s == u"b" || s == u"c" || s == u"d" || s == u"g" || s == u"s" || s == u"t" ||
            s == u"dh") {
            out_.append(s);
        } else if (s == u"gn") {
            // NYA with pulli before a word boundary, the token's end included, is "nj", otherwise
            // "gn".
            out_.append(IsWordBoundaryChar(at(q + 2)) ? u"nj" : u"gn");
        } else if (s == u"y") {
            // YA with pulli is "y" after i, e, E or u (so after "ai" too), otherwise "i".
            out_.append(oEndsWith(u"i") || oEndsWith(u"e") || oEndsWith(u"E") || oEndsWith(u"u") ? u"y"
                                                                                                 : u"i");
        } else if (s == u"p" || s == u"S" || s == u"j") {
            // After the aytham's "q", PA, SA and JA take its place as f, x and z.
            if (oEndsWith(u"q"))
                replaceEnd(1, s == u"p" ? u"f" : s == u"S" ? u"x" : u"z");
            else
                out_.append(s);
        } else if (s != u"ch" && st_.KeepCh) {
            st_.KeepCh = 0;
            out_.append(s);
        } else {
            chToS();
            out_.append(s);
        }
    }

    void withVowel(std::size_t m, std::size_t v, std::size_t q) {
        TextView s = spelling(m, v);
        // At the start of a token CA is s and TA is th, whatever the context gave.
        if (q == 0) {
            if (s == u"ch") s = u"s";
            if (s == u"dh") s = u"th";
        }
        bool done = true;
        if (s == u"k") {
            // KA after "ng" writes no k, so NGA with pulli and KA with a give "nga".
            if (!oEndsWith(u"ng")) out_.append(s);
        } else if (s == u"p") {
            if (oEndsWith(u"q"))
                replaceEnd(1, u"f");
            else
                out_.append(s);
        } else if (s == u"b" || s == u"d" || s == u"g" || s == u"s" || s == u"t" || s == u"th") {
            out_.append(s);
        } else if (s == u"ch") {
            if (!st_.KeepCh) s = u"s";
            if (oEndsWith(u"gn")) {
                replaceEnd(2, u"nj");
            } else {
                // After "ch" or "t" (a doubled CA, or TTA then CA) CA keeps "ch" and KeepCh is set
                // for the CA syllables that follow.
                if (oEndsWith(u"ch") || oEndsWith(u"t")) {
                    st_.KeepCh = -1;
                    s = u"ch";
                }
                done = false;
            }
        } else if (s == u"dh") {
            if (oEndsWith(u"dh")) {
                replaceEnd(2, u"th");
                out_.append(u"th");
            } else {
                out_.append(u"dh");
            }
        } else if (s == u"R") {
            // RRA after n is "dr"; a doubled RRA drops its first R for "tr": "kaR", then RRA with
            // u, gives "katru".
            if (oEndsWith(u"n")) {
                s = u"dr";
            } else if (oEndsWith(u"R")) {
                replaceEnd(1, u"");
                s = u"tr";
            }
            done = false;
        } else if (s == u"S" && oEndsWith(u"q")) {
            replaceEnd(1, u"x");
        } else if (s == u"j" && oEndsWith(u"q")) {
            replaceEnd(1, u"z");
        } else {
            done = false;
        }
        if (!done) {
            if (s == u"gn") {
                // Only a bare NYA can meet a boundary here: for a syllable with a sign, at(q + 1)
                // is the sign.
                out_.append(IsWordBoundaryChar(at(q + 1)) ? u"nj" : u"gn");
            } else if (!s.empty()) {
                if (s != u"ch" && s != u"s" && st_.KeepCh) {
                    st_.KeepCh = 0;
                    out_.append(s);
                } else {
                    chToS();
                    out_.append(s);
                }
            }
        }
        // KeepCh lasts only across CA syllables; any other consonant clears it.
        if (t_.ConsonantSpellings[m - 1] != u"ch" && st_.KeepCh) st_.KeepCh = 0;
        out_.append(t_.VowelSpellings[v]);
    }

    const ReverseTables& t_;
    const LetterIndex index_;
    ReverseRunState& st_;
    const ReverseOptions& options_;
    Text& out_;
    TextView tok_;
    std::size_t start_ = 0;
    SyllableKey syllable_ = 0; // T: the syllable read last in this run
    SyllableKey previous_ = 0; // PreviousSyllable, written back to the state after each token
    char16_t letter_ = 0;
    static constexpr std::size_t ContextSlots = 128 * 17 + 1;
    const Text* contexts_[ContextSlots];
};

} // namespace

// No tokens gives 0. std::nearbyint uses the current rounding mode, halves to even by default: 1
// of 8 is 12.5, giving 12; 3 of 8 is 37.5, giving 38.
long long progressPercent(std::size_t done, std::size_t total) {
    const double share = total ? double(done) / double(total) * 100.0 : 0.0;
    return static_cast<long long>(std::nearbyint(share));
}

Text progressText(std::size_t done, std::size_t total) {
    return numberText(progressPercent(done, total)) + u"% processed";
}

struct ReverseTokenConverter::Impl {
    Impl(const ReverseTables& tables, ReverseRunState& state, const ReverseOptions& options, Text& output)
        : converter(tables, state, options, output) {}
    Converter converter;
};

ReverseTokenConverter::ReverseTokenConverter(const ReverseTables& tables, ReverseRunState& state,
                                             const ReverseOptions& options, Text& output)
    : impl_(std::make_unique<Impl>(tables, state, options, output)) {
    // Each run starts afresh: a syllable of the last run never spells the first word of this one.
    state.PreviousSyllable.clear();
}

ReverseTokenConverter::~ReverseTokenConverter() = default;

void ReverseTokenConverter::token(TextView token, ReverseRunView* view) {
    impl_->converter.token(token, view);
}

bool TreverseUnicode(const ReverseTables& tables, ReverseRunState& state, const ReverseOptions& options,
                     const std::vector<TextView>& tokens, Text& output, ReverseRunView* view) {
    // The tokens go into a local string swapped into output after the last one, so a throw leaves
    // output as it was.
    return reportOnFailure(u"treverse", [&] {
        Text out;
        std::size_t size = 0;
        for (TextView t : tokens)
            size += t.size();
        out.reserve(size + size / 2);
        ReverseTokenConverter converter(tables, state, options, out);
        // The closing token is never converted; an empty list converts nothing and still empties
        // output.
        const std::size_t total = tokens.empty() ? 0 : tokens.size() - 1;
        for (std::size_t i = 0; i < total; ++i) {
            if (view) view->tokenStarting(i + 1, total);
            converter.token(tokens[i], view);
        }
        output.swap(out);
    });
}

} // namespace kv::translit
