#include "word/docx/edit_batch.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kv::word {

EditBatch::EditBatch(DocxStory& story, std::size_t edits)
    : story_(story), edits_(story.pieces_, story.formats_, story.spares_, story.names_, story.length()),
      several_(edits > 1) {
    // The list is kept from one replace-all to the next: a fresh list of this size is fresh memory
    // each time.
    story_.changes_.clear();
    story_.changes_.reserve(edits);
}

void EditBatch::takeTurn(std::size_t a, std::size_t b) {
    if (finished_ || b > limit_)
        throw std::logic_error("The edits of a batch go from the last to the first.");
    limit_ = std::min(a, b);
}

void EditBatch::replace(std::size_t a, std::size_t b, Text text, const FormatChange& change) {
    takeTurn(a, b);
    if (several_) story_.pieces_.setAsideAfter(b);
    edits_.replace(a, b, text, change);
    story_.changes_.push_back({a, b, std::move(text)});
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
    story_.patchText(story_.changes_);
}

} // namespace kv::word
