#include "word/docx/docx_document.h"

#include "word/docx/kept_look.h"
#include "word/docx/word_errors.h"

#include <algorithm>
#include <new>

namespace kv::word {

std::shared_ptr<DocxDocument> DocxDocument::open(const std::string& path, const PackageLimits& limits) {
    return std::shared_ptr<DocxDocument>(new DocxDocument(DocxPackage::fromFile(path, limits), path));
}

std::shared_ptr<DocxDocument> DocxDocument::fromBytes(const std::string& bytes, const std::string& path,
                                                      const PackageLimits& limits) {
    return std::shared_ptr<DocxDocument>(new DocxDocument(DocxPackage::fromBytes(bytes, limits), path));
}

namespace {

// Whether new text in change's fonts never meets criteria: every slot it writes is another font.
bool criteriaNeverFind(const FormatChange& criteria, const FormatChange& change) {
    if (!change.name || change.name->empty()) return false;
    const Text& cs = change.nameBi && !change.nameBi->empty() ? *change.nameBi : *change.name;
    if (criteria.skips(*change.name) && criteria.skips(cs)) return true;
    if (criteria.fontsAmong && !criteria.fontsAmong->contains(*change.name) &&
        !criteria.fontsAmong->contains(cs))
        return true;
    if (criteria.name && *criteria.name != *change.name && *criteria.name != cs) return true;
    return criteria.nameBi && *criteria.nameBi != cs;
}

} // namespace

std::optional<bool> DocxDocument::holdReplaceAll(const FindPattern& pattern,
                                                 const std::vector<ReplacementPart>& parts,
                                                 const FormatChange& criteria, const FormatChange& change) {
    const std::optional<Text>& literal = pattern.literal();
    Text text;
    if (holding_ && !doc_.closed() && literal && !literal->empty() && criteriaNeverFind(criteria, change))
        text = expandReplacement(parts, *literal, Match{0, literal->size(), {}});
    if (text.empty() || !plainStretch(text)) {
        settle();
        return std::nullopt;
    }
    if (held_ && (held_->full() || !(held_->criteria() == criteria && held_->change() == change))) settle();
    if (!held_) doc_.checkRoomFor(0, doc_.length());
    try {
        if (!held_) {
            // What holding takes comes beside all the document holds: the story's text is the
            // working text's room (the part's bytes as read are kept deflated from opening).
            // An edit too: the held edits are made on parted pieces, and the working text reads
            // each piece's one format.
            doc_.partSpaces();
            held_ = std::make_unique<HeldReplaceAlls>(workingText(criteria), criteria, change);
        }
        if (held_->take(*literal, std::move(text), 0, doc_.length()) == 0) return false;
        doc_.countChange();
    } catch (const std::bad_alloc&) {
        // What is held may be half taken: it goes, and so do the changes of the step before it.
        putBackOpenChange();
        throwOutOfMemory(ChangeOutOfMemory);
    }
    return true;
}

bool DocxDocument::answersWhileHeld(const FindPattern& pattern, const FormatChange& criteria) const {
    return held_ && pattern.literal() && !pattern.literal()->empty() && held_->criteria() == criteria;
}

std::optional<Match> DocxDocument::findWhileHeld(const FindPattern& pattern, std::size_t from) const {
    const Text& literal = *pattern.literal();
    auto found = held_->first(literal, from, doc_.length());
    if (!found) found = held_->first(literal, 0, from);
    if (!found) return std::nullopt;
    return Match{found->first, found->second, {}};
}

// The story's text with HeldReplaceAlls::Taken at every character criteria do not find and at
// every mark and object.
Text DocxDocument::workingText(const FormatChange& criteria) {
    const DocxStory& story = doc_.story();
    const std::size_t length = story.length();
    Text work = doc_.lendStoryText();
    work.assign(length, HeldReplaceAlls::Taken);
    const auto& pieces = story.pieces();
    CharacterFormat spare;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = *pieces[i];
        if (p.structural() || p.text.empty()) continue;
        const CharacterFormat& f = story.formatRef(i, spare);
        // Whether a character of the ascii slot, the hAnsi slot, the complex-script set meets them.
        const bool meets[3] = {criteria.matchesSet(f, false, true), criteria.matchesSet(f, false, false),
                               criteria.matchesSet(f, true, false)};
        if (!meets[0] && !meets[1] && !meets[2]) continue;
        const auto at = work.begin() + long(story.startOf(i));
        if (meets[0] && meets[1] && meets[2]) {
            std::copy(p.text.begin(), p.text.end(), at);
            continue;
        }
        for (std::size_t k = 0; k < p.text.size(); ++k) {
            const char16_t c = p.text[k];
            if (meets[characterTakesComplexScript(f, c) ? 2 : c < 0x80 ? 0 : 1]) at[long(k)] = c;
        }
    }
    return work;
}

namespace {

// The spans after the held takings, as the document moves them for each taking one by one (not as
// the joined edits would): a position shifts by what the takings that end by it added or removed,
// and one inside a taking goes to its new text's start (a span's start) or end (a span's end).
void moveSpansPast(const std::vector<std::shared_ptr<Span>>& spans, const HeldReplaceAlls& held) {
    struct Moving {
        std::shared_ptr<Span> span;
        std::ptrdiff_t shift[2] = {};
        std::optional<std::size_t> inside[2]; // where the new text of the taking around it starts
    };
    std::vector<Moving> moving;
    for (const auto& s : spans)
        moving.push_back({s});
    if (moving.empty()) return;
    held.forEachTaking([&](std::size_t a, std::size_t b, const Text& text) {
        for (Moving& m : moving) {
            for (int k = 0; k < 2; ++k) {
                const std::size_t p = k == 0 ? m.span->start : m.span->end;
                if (b <= p)
                    m.shift[k] += std::ptrdiff_t(text.size()) - std::ptrdiff_t(b - a);
                else if (a < p)
                    m.inside[k] = k == 0 ? a : a + text.size();
            }
        }
    });
    for (Moving& m : moving) {
        for (int k = 0; k < 2; ++k) {
            std::size_t& p = k == 0 ? m.span->start : m.span->end;
            p = std::size_t(std::ptrdiff_t(m.inside[k].value_or(p)) + m.shift[k]);
        }
        m.span->end = std::max(m.span->start, m.span->end);
    }
}

} // namespace

void DocxDocument::makeHeld() {
    try {
        makeHeldEdits();
        // (Made afresh by the change; here only when nothing was taken.)
        doc_.takeStoryTextBack();
    } catch (const std::bad_alloc&) {
        // The replace-alls held are lost unmade; the step's other changes go with them.
        putBackOpenChange();
        throwOutOfMemory(ChangeOutOfMemory);
    }
}

namespace {

// The look each taking's new text keeps (kept_look.h), as a number in looks (the change itself
// first, then the few distinct others), found from the format of the piece the taking starts in.
// A piece's format follows from its run and its marked properties alone (its paragraph is the
// run's), so the look kept is worked out again only where those change: once for a run of
// takings, not once for each converted word.
class TakingLooks {
  public:
    TakingLooks(const DocxStory& story, const FormatChange& change) : story_(story), looks_{change} {}
    const std::vector<FormatChange>& looks() const { return looks_; }
    // (The character replaced is read from its piece: a change made from the end lets go of the
    // story's text first.)
    std::size_t lookOf(std::size_t piece, std::size_t start, const Text& text) {
        const Piece& p = *story_.pieces()[piece];
        const char16_t was = p.text[start - story_.startOf(piece)];
        const int crossed = crossedSet(was, text, [&]() -> const CharacterFormat& {
            const pugi::xml_node run = p.run();
            if (!run || run != run_ || p.props != props_) {
                // A copy: the formats' table may grow and move while the edits are made.
                format_ = story_.formatRef(piece, spare_);
                run_ = run;
                props_ = p.props;
                lookBySet_[0] = lookBySet_[1] = Unknown;
            }
            return format_;
        });
        if (crossed < 0) return 0;
        std::size_t& known = lookBySet_[crossed];
        if (known == Unknown) {
            const FormatChange kept = keptLook(looks_[0], format_, crossed);
            known = std::size_t(std::find(looks_.begin(), looks_.end(), kept) - looks_.begin());
            if (known == looks_.size()) looks_.push_back(kept);
        }
        return known;
    }

  private:
    const DocxStory& story_;
    std::vector<FormatChange> looks_;
    pugi::xml_node run_;
    std::uint32_t props_ = 0;
    CharacterFormat spare_, format_;
    static constexpr std::size_t Unknown = static_cast<std::size_t>(-1);
    std::size_t lookBySet_[2] = {Unknown, Unknown};
};

} // namespace

void DocxDocument::makeHeldEdits() {
    std::unique_ptr<HeldReplaceAlls> held = std::move(held_);
    if (held->takingCount() == 0) return;
    // Its index of the text goes before the edits take room.
    held->stopLooking();
    // The spans move by the takings, in the positions from before the edits.
    moveSpansPast(doc_.liveSpans(), *held);
    // Each taking's new text keeps the look of what it replaces. Takings side by side in one piece
    // that keep the same look are one edit: one for a converted word, not one for each of its
    // letters, and the same text and formats as the edits one by one.
    const DocxStory& story = doc_.story();
    const auto& pieces = story.pieces();
    TakingLooks looks(story, held->change());
    const auto [first, last] = held->takenStretch();
    if (held->takingCount() > 4 && 2 * (last - first) >= story.length()) {
        // Over most of the story (a whole document converted): the edits are worked out from the
        // last to the first and made as they come, so that no list of millions of them is held.
        doc_.makeEditsFromTheEnd(held->takingCount(), [&](const SettledDocument::ReplaceOne& replace) {
            std::size_t piece = pieces.size() - 1;
            // The edit waiting to be made, from its first taking (the last one met) on.
            struct Waiting {
                std::size_t start = 0, end = 0, look = 0, piece = 0;
                bool inPiece = false;
            } waiting;
            std::vector<const Text*> texts; // its takings' new texts, the last first
            Text joined;
            const auto make = [&] {
                joined.clear();
                for (auto t = texts.rbegin(); t != texts.rend(); ++t)
                    joined += **t;
                texts.clear();
                replace(waiting.start, waiting.end, joined, looks.looks()[waiting.look]);
            };
            held->spendTakingsFromTheEnd([&](std::size_t start, std::size_t end, const Text& text) {
                // The pieces before the edits made so far are as they were.
                while (story.startOf(piece) > start)
                    --piece;
                const std::size_t look = looks.lookOf(piece, start, text);
                const bool inPiece = story.startOf(piece) + pieces[piece]->text.size() >= end;
                if (!texts.empty() && inPiece && waiting.inPiece && waiting.piece == piece &&
                    waiting.start == end && waiting.look == look) {
                    waiting.start = start;
                    texts.push_back(&text);
                    return;
                }
                if (!texts.empty()) make();
                waiting = {start, end, look, piece, inPiece};
                texts.push_back(&text);
            });
            make();
        });
        return;
    }
    // A few edits, or a stretch of the story: in a list, as edits come. A converted word is one
    // edit for its several takings, and room for one edit a taking would be address space that a
    // process under a limit does not have.
    std::vector<CountedEdit> edits;
    std::size_t lastPiece = static_cast<std::size_t>(-1);
    // The takings come in order: the piece of each is found walking on.
    std::size_t piece = 0;
    Text joined;
    held->forEachTaking([&](std::size_t start, std::size_t end, const Text& text) {
        while (story.startOf(piece) + pieces[piece]->text.size() <= start)
            ++piece;
        const std::size_t look = looks.lookOf(piece, start, text);
        const bool inPiece = story.startOf(piece) + pieces[piece]->text.size() >= end;
        if (inPiece && piece == lastPiece && edits.back().end == start && edits.back().look == look) {
            edits.back().end = end;
        } else {
            // A joined edit's text is gathered in one buffer and copied once, at its length.
            if (!edits.empty()) edits.back().text = joined;
            joined.clear();
            edits.push_back({start, end, {}, look});
        }
        joined += text;
        lastPiece = inPiece ? piece : static_cast<std::size_t>(-1);
    });
    edits.back().text = joined;
    // The held replace-alls' takings go before the edits take their room.
    const std::vector<FormatChange> kept = looks.looks();
    held.reset();
    Text().swap(joined);
    doc_.makeCountedEdits(std::move(edits), kept);
}

} // namespace kv::word
