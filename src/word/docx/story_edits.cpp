#include "word/docx/story_edits.h"

#include "word/docx/run_split.h"
#include "word/docx/story_characters.h"
#include "word/docx/word_errors.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kv::word {

void SpareTexts::keep(pugi::xml_node node) {
    if (!holder_) holder_ = node.root().append_child("spare");
    holder_.append_move(node);
}

pugi::xml_node SpareTexts::take() {
    pugi::xml_node node = holder_ ? holder_.last_child() : pugi::xml_node();
    if (node) node.remove_attributes();
    return node;
}

void SpareTexts::drop() {
    if (holder_) holder_.parent().remove_child(holder_);
    holder_ = {};
}

StoryEdits::StoryEdits(PieceList& pieces, RunFormats& formats, SpareTexts& spares, const WordNames& names,
                       std::size_t length)
    : pieces_(pieces), formats_(formats), spares_(spares), names_(names), length_(length) {}

pugi::xml_node StoryEdits::newText(pugi::xml_node run, pugi::xml_node ref, bool beforeRef) {
    if (pugi::xml_node spare = spares_.take()) {
        if (!ref) return run.append_move(spare);
        return beforeRef ? run.insert_move_before(spare, ref) : run.insert_move_after(spare, ref);
    }
    const std::string t = names_.w("t");
    if (!ref) return run.append_child(t.c_str());
    return beforeRef ? run.insert_child_before(t.c_str(), ref) : run.insert_child_after(t.c_str(), ref);
}

// Whether a w:t holds text (as its value or in a node): a spare's old text.
bool StoryEdits::holdsText(pugi::xml_node t) {
    return t.first_child() || *t.value();
}

bool StoryEdits::runIsEmpty(pugi::xml_node run) const {
    for (pugi::xml_node c : run.children()) {
        if (c.type() != pugi::node_element) continue;
        const char* l = names_.local(c);
        if (!l || std::strcmp(l, "rPr") != 0) return false;
    }
    return true;
}

bool StoryEdits::hasContentBefore(pugi::xml_node child) const {
    for (pugi::xml_node c = child.previous_sibling(); c; c = c.previous_sibling()) {
        const char* l = names_.local(c);
        if (c.type() == pugi::node_element && !(l && !std::strcmp(l, "rPr"))) return true;
    }
    return false;
}

std::size_t StoryEdits::insertPiece(std::size_t index, Piece piece, std::size_t start) {
    pieces_.insert(index, std::make_unique<Piece>(std::move(piece)), start);
    return index;
}

pugi::xml_node StoryEdits::nodeOf(std::size_t index) {
    if (pugi::xml_node node = pieces_[index]->node()) return node;
    std::size_t first = index;
    while (!pieces_[first - 1]->node())
        --first;
    for (std::size_t i = first; i <= index; ++i) {
        Piece& p = *pieces_[i];
        p.setNode(newText(p.run(), pieces_[i - 1]->node(), false), true);
        p.dirty = true;
    }
    return pieces_[index]->node();
}

bool StoryEdits::nextInXml(std::size_t index) const {
    const PieceList& pieces = pieces_;
    const pugi::xml_node next = pieces[index + 1]->node();
    if (!next) return true;
    while (!pieces[index]->node())
        --index;
    return pieces[index]->node().next_sibling() == next;
}

void StoryEdits::removePiece(std::size_t index, pugi::xml_node keepRun) {
    pugi::xml_node node = pieces_[index]->node(), run = pieces_[index]->run();
    if (!node) {
        pieces_.erase(index);
        return;
    }
    const bool isText = node.type() == pugi::node_element && node.name() == names_.w("t");
    // A piece after it that stands on it takes its place: its w:t, or a new one where it stood.
    if (index + 1 < pieces_.total() && !pieces_[index + 1]->node() && pieces_[index + 1]->run() == run) {
        if (isText) {
            Piece& next = *pieces_[index + 1];
            node.remove_attributes();
            next.setNode(node, true);
            next.dirty = true;
            pieces_.erase(index);
            return;
        }
        nodeOf(index + 1);
    }
    pieces_.erase(index);
    if (isText)
        spares_.keep(node);
    else
        node.parent().remove_child(node);
    if (run && run != keepRun && runIsEmpty(run)) {
        formats_.forget(run);
        run.parent().remove_child(run); // emptied runs go; their containers stay
    }
}

std::size_t StoryEdits::splitText(std::size_t index, std::size_t offset) {
    Piece& p = *pieces_[index];
    Piece tail;
    tail.kind = p.kind;
    tail.waitIn(p.run());
    tail.props = p.props;
    tail.text = p.text.view().substr(offset);
    tail.dirty = true; // its w:t comes when it is needed
    p.text.truncate(offset);
    // The text before keeps its room only while it fills half of it (a run's words are cut off
    // one by one from its end).
    if (p.text.capacity() > 2 * offset + 8) p.text.shrinkToFit();
    p.dirty = true;
    return insertPiece(index + 1, std::move(tail), pieces_.start(index) + offset);
}

pugi::xml_node StoryEdits::splitRunBefore(pugi::xml_node run, pugi::xml_node child, std::size_t firstPiece) {
    pugi::xml_node right =
        moveIntoRunAfter(pieces_, run, child, firstPiece, run.child(names_.w("rPr").c_str()));
    formats_.sameAs(right, run);
    return right;
}

// An empty w:t beside the run character at index, to anchor an insertion there.
std::size_t StoryEdits::emptyTextBeside(std::size_t index, bool before) {
    Piece& rc = *pieces_[index];
    Piece t;
    t.kind = PieceKind::Text;
    t.props = rc.props;
    const std::size_t start = before ? pieces_.start(index) : pieces_.start(index) + rc.text.size();
    t.setNode(newText(rc.run(), rc.node(), before), true);
    t.dirty = holdsText(t.node()); // a spare's old text goes
    return insertPiece(before ? index : index + 1, std::move(t), start);
}

// A new run with an empty w:t in front of the structural piece at hostIndex (at the end of an
// empty paragraph, or before an object), formatted as the paragraph mark.
std::size_t StoryEdits::newRunAt(std::size_t hostIndex) {
    Piece& host = *pieces_[hostIndex];
    pugi::xml_node paragraph = formats_.paragraphOf(host);
    pugi::xml_node run;
    const std::string r = names_.w("r");
    if (host.kind == PieceKind::ParagraphEnd || host.kind == PieceKind::CellEnd) {
        if (!paragraph)
            throwWordError(word_error::NotAvailable, u"Text cannot be put at the end of a table cell.");
        if (host.endsInFieldCode)
            throwWordError(word_error::NotAvailable, u"Text cannot be put inside a field's code.");
        run = paragraph.append_child(r.c_str());
    } else if (host.kind == PieceKind::Object) {
        // Behind other content of its run (a symbol before a drawing), the object starts a run of
        // its own, so the new run goes in where the object stands.
        if (host.run() && hasContentBefore(host.node())) splitRunBefore(host.run(), host.node(), hostIndex);
        pugi::xml_node at = host.run() ? host.run() : host.node();
        run = at.parent().insert_child_before(r.c_str(), at);
    } else {
        throwWordError(word_error::NotAvailable, u"Text cannot be put at the end of a table row.");
    }
    const pugi::xml_node markProps = formats_.paragraphProperties(paragraph).child(names_.w("rPr").c_str());
    if (markProps) {
        pugi::xml_node props = run.append_copy(markProps);
        for (const char* revision : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
            props.remove_child(names_.w(revision).c_str());
    }
    Piece t;
    t.kind = PieceKind::Text;
    t.setNode(newText(run, {}, false), true);
    t.dirty = holdsText(t.node());
    return insertPiece(hostIndex, std::move(t), pieces_.start(hostIndex));
}

// Puts text into run before (or after) ref as w:t and run-character elements; their pieces go in
// at index. With no ref, text without run characters becomes pieces that wait for their w:t after
// the piece before index. Returns the number of pieces made.
std::size_t StoryEdits::placeContent(pugi::xml_node run, pugi::xml_node ref, bool beforeRef, TextView text,
                                     std::size_t index, std::size_t start, std::uint32_t props) {
    std::size_t made = 0;
    pugi::xml_node previous;
    auto make = [&](const std::string& name) {
        pugi::xml_node n;
        if (!ref) return n; // text after the piece before index: its w:t comes when it is needed
        if (name == names_.w("t"))
            n = previous ? newText(run, previous, false) : newText(run, ref, beforeRef);
        else if (previous)
            n = run.insert_child_after(name.c_str(), previous);
        else if (beforeRef)
            n = run.insert_child_before(name.c_str(), ref);
        else
            n = run.insert_child_after(name.c_str(), ref);
        previous = n;
        return n;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        Piece p;
        p.props = props;
        const std::size_t at = start + i;
        if (classify(text[i]) == CharClass::RunChar) {
            const char16_t ch = text[i++];
            const char* element = ch == u'\t'    ? "tab"
                                  : ch == 0x001E ? "noBreakHyphen"
                                  : ch == 0x001F ? "softHyphen"
                                                 : "br";
            p.kind = PieceKind::RunChar;
            p.text = Text{ch};
            p.setNode(make(names_.w(element)), true);
            if (ch == u'\f') p.node().append_attribute(names_.w("type").c_str()).set_value("page");
        } else {
            std::size_t j = i;
            while (j < text.size() && classify(text[j]) != CharClass::RunChar)
                ++j;
            p.kind = PieceKind::Text;
            p.text = text.substr(i, j - i);
            if (const pugi::xml_node node = make(names_.w("t")))
                p.setNode(node, true);
            else
                p.waitIn(run);
            p.dirty = true;
            i = j;
        }
        insertPiece(index + made++, std::move(p), at);
    }
    return made;
}

void StoryEdits::replace(std::size_t a, std::size_t b, TextView text, const FormatChange& change) {
    lastFormatted_ = static_cast<std::size_t>(-1);
    // 1. An anchor: a text piece ai in which offset k stands at position a.
    std::size_t ai = 0, k = 0;
    if (a < b) {
        ai = pieces_.indexAt(a);
        if (pieces_[ai]->kind == PieceKind::Text)
            k = a - pieces_.start(ai);
        else
            ai = emptyTextBeside(ai, true);
    } else {
        const std::size_t prev = a > 0 ? pieces_.indexAt(a - 1) : pieces_.size();
        const std::size_t next = a < length_ ? pieces_.indexAt(a) : pieces_.size();
        if (prev < pieces_.size() && !pieces_[prev]->structural()) {
            if (pieces_[prev]->kind == PieceKind::Text)
                ai = prev, k = a - pieces_.start(prev);
            else
                ai = emptyTextBeside(prev, false);
        } else if (next < pieces_.size() && !pieces_[next]->structural()) {
            ai = pieces_[next]->kind == PieceKind::Text ? next : emptyTextBeside(next, true);
        } else if (next < pieces_.size() && pieces_.start(next) == a) {
            ai = newRunAt(next);
        } else {
            throwWordError(word_error::NotAvailable, u"Text cannot be put at this place of the document.");
        }
    }
    // 2. The old characters go, the anchor's last.
    if (a < b) {
        const std::size_t last = pieces_.indexAt(b - 1);
        for (std::size_t i = last; i > ai; --i) {
            Piece& p = *pieces_[i];
            const std::size_t start = pieces_.start(i);
            const std::size_t from = std::max(a, start) - start;
            const std::size_t to = std::min(b, start + p.text.size()) - start;
            if (p.kind == PieceKind::Text && (from > 0 || to < p.text.size())) {
                p.text.erase(from, to - from);
                p.dirty = true;
            } else {
                removePiece(i, pieces_[ai]->run());
            }
        }
        Piece& an = *pieces_[ai];
        const std::size_t start = pieces_.start(ai);
        const std::size_t to = std::min(b, start + an.text.size()) - start;
        an.text.erase(k, to - k);
        an.dirty = true;
    }
    // 3. The new text goes in at the anchor.
    const Piece* anchor = pieces_[ai];
    // The pieces holding formatted new text, to be joined with their neighbours at the end.
    std::size_t newFirst = 0, newLast = 0;
    bool formatted = false;
    bool hasRunChars = false;
    for (char16_t c : text)
        hasRunChars = hasRunChars || classify(c) == CharClass::RunChar;
    if (!text.empty() && change.empty()) {
        Piece& an = *pieces_[ai];
        if (!hasRunChars) {
            an.text.insert(k, text);
            an.dirty = true;
        } else {
            if (k > 0 && k < an.text.size()) splitText(ai, k);
            const pugi::xml_node ref = nodeOf(ai);
            const Piece& at = *pieces_[ai];
            placeContent(at.run(), ref, k == 0, text, k == 0 ? ai : ai + 1, a, at.props);
        }
    } else if (!text.empty()) {
        // The new text keeps the anchor's run: its own properties are marked on its pieces, and
        // the run is cut when the story is written.
        const std::uint32_t props = formats_.changed(formats_.propsOf(*pieces_[ai]), change);
        if (k > 0 && k < pieces_[ai]->text.size()) splitText(ai, k);
        const Piece& at = *pieces_[ai];
        const std::size_t insertAt = k == 0 ? ai : ai + 1;
        // Beside text formatted the same (the text converted just before), the text joins it.
        Piece* left = insertAt > 0 ? pieces_[insertAt - 1] : nullptr;
        const bool joinLeft = !hasRunChars && left && left->kind == PieceKind::Text &&
                              left->run() == at.run() && (k > 0 || nextInXml(insertAt - 1)) &&
                              formats_.propsOf(*left) == props;
        if (joinLeft) {
            left->text.append(text);
            left->dirty = true;
            newFirst = newLast = insertAt - 1;
        } else {
            // Text alone after the anchor waits for its w:t; anything else is placed in the XML.
            const pugi::xml_node ref = k == 0 || hasRunChars ? nodeOf(ai) : pugi::xml_node();
            const std::size_t made = placeContent(at.run(), ref, k == 0, text, insertAt, a, props);
            newFirst = insertAt;
            newLast = insertAt + made - 1;
        }
        formatted = true;
    }
    // 4. An anchor left empty goes, with its run when that is empty too.
    for (std::size_t i = ai; i < pieces_.size() && i <= ai + 2 + text.size(); ++i) {
        if (pieces_[i] == anchor) {
            if (pieces_[i]->text.empty()) removePiece(i);
            break;
        }
    }
    // 5. Text formatted alike that now stands side by side in one run becomes one piece, one w:t:
    // a word converted a few letters at a time ends as one stretch, not one per replacement. (An
    // anchor left empty stood after the new pieces, so their indexes hold.)
    if (formatted) {
        while (newLast + 1 < pieces_.size() && joinable(newLast))
            absorbNext(newLast);
        for (; newFirst > 0 && joinable(newFirst - 1); --newFirst) {
            absorbNext(newFirst - 1);
            --newLast;
        }
        lastFormatted_ = newLast;
    }
}

bool StoryEdits::joinSpacesAfter(std::size_t index) {
    const PieceList& pieces = pieces_;
    if (index == static_cast<std::size_t>(-1) || index + 2 >= pieces.total()) return false;
    const Piece& word = *pieces[index];
    const Piece& spaces = *pieces[index + 1];
    const Piece& next = *pieces[index + 2];
    const auto hasSpace = [](const Piece& p) { return p.text.view().find(u' ') != TextView::npos; };
    if (word.kind != PieceKind::Text || spaces.kind != PieceKind::Text || next.kind != PieceKind::Text ||
        word.props == 0 || spaces.props != 0 || next.props != word.props || spaces.text.empty() ||
        spaces.text.view().find_first_not_of(u' ') != TextView::npos ||
        (!word.joinedSpaces && hasSpace(word)) || (!next.joinedSpaces && hasSpace(next)))
        return false;
    const pugi::xml_node run = word.run();
    if (!run || spaces.run() != run || next.run() != run || !nextInXml(index) || !nextInXml(index + 1))
        return false;
    const std::uint32_t own = formats_.runProps(run);
    if (own == word.props || !formats_.spaceDrawsAlike(own, word.props)) return false;
    // The room the joined text takes comes before anything changes.
    PieceText joined = word.text;
    joined.append(spaces.text);
    joined.append(next.text);
    Piece& into = *pieces_[index];
    into.text = std::move(joined);
    into.dirty = true;
    into.joinedSpaces = true;
    removePiece(index + 2, run);
    removePiece(index + 1, run);
    return true;
}

bool StoryEdits::joinable(std::size_t left) const {
    const PieceList& pieces = pieces_;
    const Piece& l = *pieces[left];
    const Piece& r = *pieces[left + 1];
    if (l.kind != PieceKind::Text || r.kind != PieceKind::Text || l.run() != r.run() || !nextInXml(left))
        return false;
    // Spaces of the marked format never join a piece whose spaces have the run's own.
    const auto hasSpace = [](const Piece& p) { return p.text.view().find(u' ') != TextView::npos; };
    if ((l.joinedSpaces && !r.joinedSpaces && hasSpace(r)) ||
        (r.joinedSpaces && !l.joinedSpaces && hasSpace(l)))
        return false;
    // In one run the same marks (or none) are the same properties.
    return l.props == r.props || formats_.propsOf(l) == formats_.propsOf(r);
}

void StoryEdits::absorbNext(std::size_t index) {
    Piece& p = *pieces_[index];
    p.text += pieces_[index + 1]->text;
    p.dirty = true;
    p.joinedSpaces = p.joinedSpaces || pieces_[index + 1]->joinedSpaces;
    removePiece(index + 1, p.run());
}

void StoryEdits::ensureRunBoundary(std::size_t pos) {
    if (pos == 0 || pos >= length_) return;
    std::size_t i = pieces_.indexAt(pos);
    if (pieces_[i]->kind == PieceKind::Text && pos > pieces_.start(i))
        i = splitText(i, pos - pieces_.start(i));
    const pugi::xml_node node = nodeOf(i);
    const Piece& p = *pieces_[i];
    if (p.run() && hasContentBefore(node)) splitRunBefore(p.run(), node, i);
}

void StoryEdits::format(std::size_t a, std::size_t b, const FormatChange& change) {
    ensureRunBoundary(b);
    ensureRunBoundary(a);
    pugi::xml_node lastRun;
    for (std::size_t i = pieces_.indexAt(a); i < pieces_.size() && pieces_.start(i) < b; ++i) {
        Piece& p = *pieces_[i];
        if (p.props) {
            p.props = formats_.changed(p.props, change);
            continue;
        }
        const pugi::xml_node run = p.run();
        if (!run || run == lastRun) continue;
        formats_.change(run, change);
        lastRun = run;
    }
}

} // namespace kv::word
