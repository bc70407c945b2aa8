// The edits of one change to the story. They come from the last to the first, each ending at or
// before the start of the edit before it, so that the positions an edit is given are still those
// of the story before the change: the batch refuses one that does not. With several edits the
// pieces after each one are set aside, so that an edit costs as much as the pieces it touches.
// finish() brings the pieces' positions and the story's text up to date, the cheapest way for what
// was done: positions alone after formatting, the text patched in place after a few replacements
// and rebuilt in long copies after many. One batch at a time edits a story.
#pragma once

#include "word/docx/character_format.h"
#include "word/docx/docx_story.h"
#include "word/docx/story_edits.h"

#include <cstddef>
#include <vector>

namespace kv::word {

class EditBatch {
  public:
    // edits: how many edits the change makes (setting pieces aside pays only for several).
    EditBatch(DocxStory& story, std::size_t edits);
    // A batch left unfinished by an edit that was refused (and caught) finishes here: the story
    // stays whole. One left by a failure that goes on (out of memory half-way through an edit)
    // marks the story half-made instead, as it does when finishing fails, for its owner to read
    // afresh: an edit cut short leaves pieces and XML that no finishing can make agree.
    ~EditBatch();
    EditBatch(const EditBatch&) = delete;
    EditBatch& operator=(const EditBatch&) = delete;

    // Replaces [a, b) by text, as StoryEdits::replace does.
    void replace(std::size_t a, std::size_t b, Text text, const FormatChange& change);
    // Makes edits, in the order of the text, the last first, each new text in its look; the list
    // is kept as the batch's own (not copied edit by edit).
    void replaceAll(std::vector<CountedEdit> edits, const std::vector<FormatChange>& looks);
    // One edit of a change over most of the story (a whole document converted), handed from the
    // last to the first as they are worked out, so that no list of them is ever held: the story's
    // text is made afresh from the pieces at the end. Not mixed with the two above.
    void replaceOver(std::size_t a, std::size_t b, TextView text, const FormatChange& change);
    // Applies change to the run characters of [a, b); nothing when the stretch or the change is
    // empty.
    void format(std::size_t a, std::size_t b, const FormatChange& change);
    void finish();

  private:
    // Throws std::logic_error, before anything changes, unless [a, b) ends by the last edit's start.
    void takeTurn(std::size_t a, std::size_t b);

    DocxStory& story_;
    StoryEdits edits_;
    bool several_;
    std::size_t expected_;                             // the edits the change makes
    std::size_t limit_ = static_cast<std::size_t>(-1); // the start of the last edit
    bool finished_ = false;
    // With replaceAll, the story's changes are in the order of the text, and those before this
    // one are not made (yet, or an edit threw).
    bool ascending_ = false;
    std::size_t unmade_ = 0;
    bool fromPieces_ = false; // the story's text is made afresh from its pieces
    int failuresBefore_;      // the failures going on when the batch began
};

} // namespace kv::word
