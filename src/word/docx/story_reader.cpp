/*
 * Walks a document body's XML and turns it into the story's pieces: blocks lead to paragraphs and
 * tables, paragraphs to inline content and runs, and each run child becomes a text, run-character
 * or object piece, or nothing. Field characters are tracked across runs in a stack of open fields,
 * so everything in a field's code hides behind the one object piece its begin makes. read() walks
 * once, and walks again only when some field's code was never separated or ended. The nesting
 * walks check their depth and throw a Word failure past the limit.
 */
#include "word/docx/story_reader.h"

#include "word/docx/story_characters.h"
#include "word/docx/word_errors.h"

#include <cstring>
#include <utility>

namespace kv::word {

namespace {

constexpr int MaxDepth = 200; // nesting the walk follows before it calls the file malformed

// Run characters: the element a run holds for a character of its own.
struct RunCharRow {
    const char* element;
    char16_t ch;
};
// A br whose type attribute is page is given a form feed in walkRun instead of the character
// listed here.
constexpr RunCharRow RunChars[] = {
    {"tab", u'\t'}, {"br", u'\v'}, {"cr", u'\v'}, {"noBreakHyphen", 0x001E}, {"softHyphen", 0x001F},
};

// Run content that is no character at all.
constexpr const char* ZeroWidthInRun[] = {
    "rPr",      "delText",       "instrText",  "delInstrText", "lastRenderedPageBreak",
    "proofErr", "bookmarkStart", "bookmarkEnd"};
// Paragraph content whose runs are part of the text.
constexpr const char* InlineContainers[] = {"hyperlink", "smartTag", "customXml", "ins",
                                            "moveTo",    "dir",      "bdo"};

// Linear scan with strcmp, for any array of C strings.
bool isOneOf(const char* local, const auto& list) {
    for (const char* s : list)
        if (std::strcmp(s, local) == 0) return true;
    return false;
}

// The local part of any element name (objects of other namespaces are told by it).
const char* anyLocal(pugi::xml_node n) {
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

void checkDepth(int depth) {
    if (depth > MaxDepth)
        throwWordError(word_error::FileNotOpened, u"The document nests too deeply to be opened.");
}

} // namespace

StoryReader::StoryReader(const WordNames& names, PieceList& pieces) : names_(names), pieces_(pieces) {}

void StoryReader::read(pugi::xml_node body) {
    // Cleared first so that begins recorded for a document read earlier do not change this
    // reading.
    neverClosed_.clear();
    walk(body);
    // A field still in its code at the end was never closed: read again with it hiding nothing (only
    // a malformed document pays for the second reading).
    for (const OpenField& f : openFields_)
        if (f.inCode) neverClosed_.insert(f.begin.internal_object());
    if (neverClosed_.empty()) return;
    // The second walk pushes every piece again, so the first walk's pieces must go.
    pieces_.clear();
    walk(body);
}

void StoryReader::walk(pugi::xml_node body) {
    // Each walk starts with no open fields, so the second reading is not affected by the first
    // one's leftovers.
    openFields_.clear();
    fieldsInCode_ = 0;
    walkBlocks(body, 0);
}

void StoryReader::addPiece(PieceKind kind, TextView text, pugi::xml_node node, pugi::xml_node run) {
    Piece p;
    p.kind = kind;
    p.text = text;
    // Paragraph, cell and row ends pass an empty run, which is what tells them apart from run
    // content here.
    p.setNode(node, bool(run));
    pieces_.push_back(std::make_unique<Piece>(std::move(p)), 0); // positions come when the list settles
}

// Elements the names do not resolve are skipped; sdt is read through its sdtContent, and
// customXml, ins and moveTo are read as if their children stood in the parent.
void StoryReader::walkBlocks(pugi::xml_node parent, int depth) {
    checkDepth(depth);
    for (pugi::xml_node c : parent.children()) {
        const char* l = names_.local(c);
        if (!l) continue;
        if (!std::strcmp(l, "p"))
            walkParagraph(c, depth + 1);
        else if (!std::strcmp(l, "tbl"))
            walkTable(c, depth + 1);
        else if (!std::strcmp(l, "sdt"))
            walkBlocks(c.child(names_.w("sdtContent").c_str()), depth + 1);
        else if (!std::strcmp(l, "customXml") || !std::strcmp(l, "ins") || !std::strcmp(l, "moveTo"))
            walkBlocks(c, depth + 1);
    }
}

void StoryReader::walkTable(pugi::xml_node parent, int depth) {
    checkDepth(depth);
    for (pugi::xml_node c : parent.children()) {
        const char* l = names_.local(c);
        if (!l) continue;
        if (!std::strcmp(l, "tr"))
            walkRow(c, depth + 1);
        else if (!std::strcmp(l, "sdt"))
            walkTable(c.child(names_.w("sdtContent").c_str()), depth + 1);
        else if (!std::strcmp(l, "customXml"))
            walkTable(c, depth + 1);
    }
}

void StoryReader::walkRow(pugi::xml_node parent, int depth) {
    checkDepth(depth);
    for (pugi::xml_node c : parent.children()) {
        const char* l = names_.local(c);
        if (!l) continue;
        // If the cell's last piece is a paragraph mark of a paragraph directly in this tc, that
        // mark becomes the cell mark. Otherwise, for example when the cell is empty or ends in a
        // nested table whose last piece is a row end, a cell end anchored on the tc is added.
        if (!std::strcmp(l, "tc")) {
            const std::size_t before = pieces_.size();
            walkBlocks(c, depth + 1);
            // The cell's last paragraph mark is its end-of-cell mark.
            if (pieces_.size() > before && pieces_.back()->kind == PieceKind::ParagraphEnd &&
                pieces_.back()->node().parent() == c) {
                pieces_.back()->kind = PieceKind::CellEnd;
                pieces_.back()->text = Text{ParagraphMark, CellMark};
            } else {
                addPiece(PieceKind::CellEnd, Text{ParagraphMark, CellMark}, c, {});
            }
        } else if (!std::strcmp(l, "sdt") || !std::strcmp(l, "customXml")) {
            walkRow(!std::strcmp(l, "sdt") ? c.child(names_.w("sdtContent").c_str()) : c, depth + 1);
        }
    }
    // Only a real tr adds a row end, not the sdt or customXml wrapper walkRow recurses into, so a
    // wrapped row still gets exactly one.
    if (!std::strcmp(names_.local(parent) ? names_.local(parent) : "", "tr")) {
        addPiece(PieceKind::RowEnd, Text{ParagraphMark, CellMark}, parent, {});
    }
}

void StoryReader::walkParagraph(pugi::xml_node p, int depth) {
    walkInline(p, depth + 1);
    addPiece(PieceKind::ParagraphEnd, Text{ParagraphMark}, p, {});
    // Records whether the paragraph mark falls inside a field's code.
    pieces_.back()->endsInFieldCode = fieldsInCode_ > 0;
}

void StoryReader::walkInline(pugi::xml_node parent, int depth) {
    checkDepth(depth);
    for (pugi::xml_node c : parent.children()) {
        if (c.type() != pugi::node_element) continue;
        const char* l = names_.local(c);
        if (!l) {
            const char* any = anyLocal(c);
            // Outside the resolved names, only math and alternate content become one object each,
            // and only when not inside a field's code.
            if (fieldsInCode_ == 0 && (!std::strcmp(any, "oMath") || !std::strcmp(any, "oMathPara") ||
                                       !std::strcmp(any, "AlternateContent")))
                addPiece(PieceKind::Object, Text{ObjectMark}, c, {});
            continue;
        }
        if (!std::strcmp(l, "r")) {
            walkRun(c);
        } else if (isOneOf(l, InlineContainers)) {
            walkInline(c, depth + 1);
        } else if (!std::strcmp(l, "sdt")) {
            walkInline(c.child(names_.w("sdtContent").c_str()), depth + 1);
        } else if (!std::strcmp(l, "fldSimple")) {
            // A simple field is one object, and its runs are then read as ordinary text.
            addPiece(PieceKind::Object, Text{ObjectMark}, c, {});
            walkInline(c, depth + 1);
        }
        // Everything else (properties, bookmarks, deletions, comments' anchors) has no width.
    }
}

void StoryReader::walkRun(pugi::xml_node r) {
    for (pugi::xml_node c : r.children()) {
        if (c.type() != pugi::node_element) continue;
        const char* l = names_.local(c);
        // Taken before the fldChar is handled, so a begin adds its object only when it is not
        // already inside another field's code.
        const bool inCode = fieldsInCode_ > 0;
        if (l && !std::strcmp(l, "fldChar")) {
            const std::string type = c.attribute(names_.w("fldCharType").c_str()).value();
            if (type == "begin") {
                if (!inCode) addPiece(PieceKind::Object, Text{ObjectMark}, c, r);
                // A begin recorded in neverClosed_ still gives its object but is not pushed, so
                // what follows it is read as text.
                if (!neverClosed_.contains(c.internal_object())) {
                    openFields_.push_back({c, true});
                    ++fieldsInCode_;
                }
            } else if (type == "separate") {
                // A separate affects only the innermost field, and only while it is still in code;
                // a stray separate does nothing.
                if (!openFields_.empty() && openFields_.back().inCode) {
                    openFields_.back().inCode = false;
                    --fieldsInCode_;
                }
            } else if (type == "end") {
                if (!openFields_.empty()) {
                    // The counter drops only if the ended field was never separated; an end with
                    // no open field is ignored.
                    fieldsInCode_ -= openFields_.back().inCode ? 1 : 0;
                    openFields_.pop_back();
                }
            }
            continue;
        }
        // Inside a field's code every other run child, text included, adds nothing.
        if (inCode) continue;
        if (l && isOneOf(l, ZeroWidthInRun)) continue;
        if (l && !std::strcmp(l, "t")) {
            // (The piece keeps a copy of its own size: the conversion leaves room for a unit a byte.)
            const Text t = fromUtf8(c.child_value());
            // An empty w:t adds no piece.
            if (!t.empty()) addPiece(PieceKind::Text, t, c, r);
            continue;
        }
        bool done = false;
        if (l) {
            for (const auto& row : RunChars) {
                if (std::strcmp(row.element, l) != 0) continue;
                char16_t ch = row.ch;
                // Only a page break becomes a form feed; other br types keep the vertical tab.
                if (!std::strcmp(l, "br") &&
                    std::string(c.attribute(names_.w("type").c_str()).value()) == "page")
                    ch = u'\f';
                addPiece(PieceKind::RunChar, Text{ch}, c, r);
                done = true;
                break;
            }
        }
        // Drawings, pictures, symbols, note references and anything unknown: one object each.
        if (!done) addPiece(PieceKind::Object, Text{ObjectMark}, c, r);
    }
}

} // namespace kv::word
