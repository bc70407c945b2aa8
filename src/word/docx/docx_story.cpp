#include "word/docx/docx_story.h"

#include "word/docx/story_edits.h"
#include "word/docx/story_reader.h"
#include "word/docx/story_writer.h"
#include "word/docx/word_errors.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kv::word {

void DocxStory::build(pugi::xml_node body, const WordNames& names, const StyleSheet* styles) {
    pieces_.clear();
    formats_.reset(names, styles);
    names_ = names;
    StoryReader(names, pieces_).read(body);
    finishEdits();
    objects_ = 0;
    for (const Piece* p : std::as_const(pieces_))
        objects_ += p->kind == PieceKind::Object;
}

void DocxStory::replaceFlow(std::size_t a, std::size_t b, TextView text, const FormatChange& change) {
    if (batch_) pieces_.setAsideAfter(b);
    StoryEdits(pieces_, formats_, names_, length()).replace(a, b, text, change);
}

void DocxStory::applyFormat(std::size_t a, std::size_t b, const FormatChange& change) {
    if (a >= b || change.empty()) return;
    if (batch_) pieces_.setAsideAfter(b);
    StoryEdits(pieces_, formats_, names_, length()).format(a, b, change);
}

void DocxStory::finishEdits() {
    settle();
    const PieceList& all = pieces_;
    std::size_t total = 0;
    for (const Piece* p : all)
        total += p->text.size();
    text_.clear();
    text_.reserve(total);
    for (const Piece* p : all)
        text_ += p->text;
}

void DocxStory::settle() {
    batch_ = false;
    pieces_.settle();
}

void DocxStory::finishEdits(const std::vector<TextChange>& changes) {
    if (changes.size() <= 4) {
        // A few changes (one replacement): in place, moving only the text after each.
        for (auto c = changes.rbegin(); c != changes.rend(); ++c)
            text_.replace(c->start, c->end - c->start, c->text);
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
        for (const auto& c : changes) {
            patched.append(text_, from, c.start - from);
            patched += c.text;
            from = c.end;
        }
        patched.append(text_, from);
        spareText_ = std::move(text_);
        text_ = std::move(patched);
    }
    settle();
}

void DocxStory::flush() {
    StoryWriter(pieces_, formats_).write();
}

} // namespace kv::word
