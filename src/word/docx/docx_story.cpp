#include "word/docx/docx_story.h"

#include "word/docx/story_reader.h"
#include "word/docx/story_writer.h"

#include <stdexcept>
#include <utility>

namespace kv::word {

void DocxStory::build(pugi::xml_node body, const WordNames& names, const StyleSheet* styles) {
    halfMade_ = false;
    joinedSpaces_ = 0;
    pieces_.clear();
    formats_.reset(names, styles);
    spares_.reset();
    names_ = names;
    StoryReader(names, pieces_).read(body);
    joinText();
    objects_ = 0;
    for (const Piece* p : std::as_const(pieces_))
        objects_ += p->kind == PieceKind::Object;
}

void DocxStory::clear() {
    pieces_.clear();
    Text().swap(text_);
    lent_ = false;
    Text().swap(spareText_);
    std::vector<CountedEdit>().swap(changes_);
    spares_.reset();
    formats_.reset(names_, nullptr);
    objects_ = 0;
    joinedSpaces_ = 0;
    halfMade_ = false;
}

Text DocxStory::lendText() {
    if (!lent_) lentLength_ = text_.size();
    lent_ = true;
    Text().swap(spareText_);
    return std::move(text_);
}

void DocxStory::takeTextBack() {
    if (lent_) joinText();
}

void DocxStory::joinText() {
    pieces_.settle();
    const PieceList& all = pieces_;
    std::size_t total = 0;
    for (const Piece* p : all)
        total += p->text.size();
    text_.clear();
    text_.reserve(total);
    for (const Piece* p : all)
        text_ += p->text;
    lent_ = false;
}

namespace {

// Where the first change starts and the last ends.
std::pair<std::size_t, std::size_t> reach(const std::vector<CountedEdit>& changes, bool ascending) {
    return {changes[ascending ? 0 : changes.size() - 1].start,
            changes[ascending ? changes.size() - 1 : 0].end};
}

} // namespace

bool DocxStory::reachesMost(const std::vector<CountedEdit>& changes, bool ascending) const {
    const auto [first, last] = reach(changes, ascending);
    return changes.size() > 4 && 2 * (last - first) >= length();
}

void DocxStory::patchText(const std::vector<CountedEdit>& changes, bool ascending, bool fromPieces) {
    if (fromPieces || lent_) {
        // The text before goes first: the pieces hold the text after.
        Text().swap(text_);
        joinText();
        return;
    }
    if (changes.size() <= 4) {
        // A few changes (one replacement): in place, moving only the text after each, the last first.
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const CountedEdit& c = changes[ascending ? changes.size() - 1 - i : i];
            text_.replace(c.start, c.end - c.start, c.text);
        }
    } else if (!reachesMost(changes, ascending)) {
        // Changes within a stretch of a longer story (a ranged replace-all): the stretch is made
        // anew and put in its place, the text after it moved once at most.
        const auto [first, last] = reach(changes, ascending);
        Text stretch;
        std::size_t at = first;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const CountedEdit& c = changes[ascending ? i : changes.size() - 1 - i];
            stretch.append(text_, at, c.start - at);
            stretch += c.text;
            at = c.end;
        }
        text_.replace(first, last - first, stretch);
    } else {
        // The text before the patch is kept for the next one: a fresh buffer of the document's
        // size costs the system's page mapping on every replace-all.
        Text patched = std::move(spareText_);
        patched.clear();
        std::size_t grow = 0;
        for (const auto& c : changes)
            grow += c.text.size();
        patched.reserve(text_.size() + grow);
        std::size_t from = 0;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const CountedEdit& c = changes[ascending ? i : changes.size() - 1 - i];
            patched.append(text_, from, c.start - from);
            patched += c.text;
            from = c.end;
        }
        patched.append(text_, from);
        spareText_ = std::move(text_);
        text_ = std::move(patched);
    }
    pieces_.settle();
}

void DocxStory::partJoinedSpaces() {
    pieces_.settle();
    // From the last piece to the first, each joined one cut from its end: the pieces before keep
    // their indexes, and a piece is either parted whole or still joined.
    for (std::size_t i = pieces_.total(); i-- > 0;) {
        Piece& p = *pieces_[i];
        if (!p.joinedSpaces) continue;
        const std::size_t start = pieces_.start(i);
        const pugi::xml_node run = p.run();
        const std::uint32_t props = p.props;
        for (;;) {
            const TextView t = p.text.view();
            const bool spaces = t.back() == u' ';
            const std::size_t cut = spaces ? t.find_last_not_of(u' ') + 1 : t.find_last_of(u' ') + 1;
            if (cut == 0 || cut == TextView::npos + 1) break;
            Piece tail;
            tail.kind = PieceKind::Text;
            tail.waitIn(run);
            tail.props = spaces ? 0 : props;
            tail.text = t.substr(cut);
            tail.dirty = true;
            pieces_.insert(i + 1, std::make_unique<Piece>(std::move(tail)), start + cut);
            p.text.truncate(cut);
        }
        // What is left is one stretch: a word (a joined piece begins with one).
        p.text.shrinkToFit();
        p.joinedSpaces = false;
    }
    joinedSpaces_ = 0;
    pieces_.settle();
}

void DocxStory::print(pugi::xml_node document, pugi::xml_writer& out) {
    if (halfMade_) throw std::logic_error("a story left half-made by a failed change is not written");
    // The buffers kept for the next replace-all go: writing takes as much memory again.
    Text().swap(spareText_);
    std::vector<CountedEdit>().swap(changes_);
    spares_.drop();
    StoryWriter(pieces_, formats_, names_).print(document, out);
}

} // namespace kv::word
