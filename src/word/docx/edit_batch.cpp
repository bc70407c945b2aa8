#include "word/docx/edit_batch.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace kv::word {

EditBatch::EditBatch(DocxStory& story, std::size_t edits)
    : story_(story), edits_(story.pieces_, story.formats_, story.spares_, story.names_, story.length()),
      several_(edits > 1), expected_(edits), failuresBefore_(std::uncaught_exceptions()) {
    story_.changes_.clear();
}

EditBatch::~EditBatch() {
    if (finished_) return;
    if (std::uncaught_exceptions() > failuresBefore_) {
        story_.halfMade_ = true;
        return;
    }
    try {
        finish();
    } catch (...) {
        story_.halfMade_ = true;
    }
}

void EditBatch::takeTurn(std::size_t a, std::size_t b) {
    if (finished_ || b > limit_)
        throw std::logic_error("The edits of a batch go from the last to the first.");
    limit_ = std::min(a, b);
}

void EditBatch::replace(std::size_t a, std::size_t b, Text text, const FormatChange& change) {
    if (fromPieces_) throw std::logic_error("A batch makes its edits one way.");
    takeTurn(a, b);
    if (several_) story_.pieces_.setAsideAfter(b);
    edits_.replace(a, b, text, change);
    // The list is kept from one replace-all to the next: a fresh list of this size is fresh memory
    // each time.
    if (story_.changes_.capacity() < expected_) story_.changes_.reserve(expected_);
    story_.changes_.push_back({a, b, std::move(text), 0});
}

void EditBatch::replaceAll(std::vector<CountedEdit> edits, const std::vector<FormatChange>& looks) {
    if (ascending_ || fromPieces_ || !story_.changes_.empty())
        throw std::logic_error("A batch makes its edits one way: one by one or all at once.");
    story_.changes_ = std::move(edits);
    ascending_ = true;
    unmade_ = story_.changes_.size();
    // Edits over most of the story (a whole document converted): its text is made afresh from
    // the pieces, and each edit's text goes once it is in its piece, its memory the next one's.
    fromPieces_ = unmade_ > 0 && story_.reachesMost(story_.changes_, true);
    for (; unmade_ > 0; --unmade_) {
        CountedEdit& e = story_.changes_[unmade_ - 1];
        takeTurn(e.start, e.end);
        if (several_) story_.pieces_.setAsideAfter(e.end);
        edits_.replace(e.start, e.end, e.text, looks[e.look]);
        if (!fromPieces_) continue;
        Text().swap(e.text);
        // The edits made are not read again: the list lets go of them as it halves, its memory
        // the pieces'.
        auto& changes = story_.changes_;
        if (unmade_ > 4096 && 2 * unmade_ < changes.capacity()) {
            changes.resize(unmade_ - 1);
            changes.shrink_to_fit();
        }
    }
}

void EditBatch::replaceOver(std::size_t a, std::size_t b, TextView text, const FormatChange& change) {
    if (ascending_ || !story_.changes_.empty()) throw std::logic_error("A batch makes its edits one way.");
    takeTurn(a, b);
    if (!fromPieces_) {
        // The text is made afresh at the end: the text before, and the buffer kept beside it for
        // patching, go now, their memory the pieces'.
        Text().swap(story_.text_);
        Text().swap(story_.spareText_);
        fromPieces_ = true;
    }
    if (several_) story_.pieces_.setAsideAfter(b);
    edits_.replace(a, b, text, change);
    // A converted word takes the spaces after it and the word after those, where the story is
    // written the same: a piece for a word, not two.
    if (edits_.joinSpacesAfter(edits_.lastFormatted())) ++story_.joinedSpaces_;
}

void EditBatch::format(std::size_t a, std::size_t b, const FormatChange& change) {
    takeTurn(a, b);
    if (a >= b || change.empty()) return;
    if (several_) story_.pieces_.setAsideAfter(b);
    edits_.format(a, b, change);
}

void EditBatch::finish() {
    if (finished_) return;
    finished_ = true;
    auto& changes = story_.changes_;
    if (fromPieces_) std::vector<CountedEdit>().swap(changes);
    if (unmade_ > 0 && !fromPieces_)
        changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(unmade_));
    try {
        story_.patchText(changes, ascending_, fromPieces_);
    } catch (...) {
        story_.halfMade_ = true;
        throw;
    }
}

} // namespace kv::word
