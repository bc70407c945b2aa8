// The main story of a document as the character stream Word shows for it, kept as pieces that
// each point at the XML they come from. The story owns the pieces, its text and the formats of
// its runs; the jobs on them are classes of their own: StoryReader reads the body into pieces,
// EditBatch (through StoryEdits) edits them by surgery on runs, RunFormats answers and caches the
// formats, and StoryWriter writes the main part with the new texts and run properties that wait
// on the pieces. The note docx_story.md says which XML gives which characters.
#pragma once

#include "word/docx/character_format.h"
#include "word/docx/docx_styles.h"
#include "word/docx/piece_list.h"
#include "word/docx/run_formats.h"
#include "word/docx/story_characters.h"
#include "word/docx/story_edits.h"

#include <pugixml.hpp>

#include <vector>

namespace kv::word {

// One edit of a change: [start, end) replaced by text, in the story's positions before the change;
// plain text for plain text, or the new text in the look numbered look of the change's looks.
struct CountedEdit {
    std::size_t start = 0;
    std::size_t end = 0;
    Text text;
    std::size_t look = 0;
};

class DocxStory {
  public:
    // Throws a Word failure when the body nests deeper than the model follows.
    void build(pugi::xml_node body, const WordNames& names, const StyleSheet* styles);
    // Lets go of everything, for a story about to be read afresh (its XML is going).
    void clear();
    // Whether an edit batch was left unfinished by a failure: the pieces, the text and the XML no
    // longer agree, and nothing is written from it until it is read afresh.
    bool halfMade() const { return halfMade_; }

    const Text& text() const { return text_; }
    std::size_t length() const { return lent_ ? lentLength_ : text_.size(); }
    // Hands the text over (its buffer, for the replace-alls held back to work in): until
    // takeTextBack() or an edit batch makes it afresh from the pieces, the story has its length
    // alone and text() is empty. A story read afresh has its text again.
    Text lendText();
    // Makes the text afresh from the pieces, if it was lent.
    void takeTextBack();
    bool textLent() const { return lent_; }
    const PieceList& pieces() const { return pieces_; }
    std::size_t startOf(std::size_t pieceIndex) const { return pieces_.start(pieceIndex); }
    // Edits neither make nor remove objects, so they are counted once.
    std::size_t objectCount() const { return objects_; }
    // The piece holding position pos (pos < length()).
    std::size_t pieceIndexAt(std::size_t pos) const { return pieces_.indexAt(pos); }
    CharacterFormat formatOf(std::size_t pieceIndex) const { return formats_.formatOf(*pieces_[pieceIndex]); }
    // The paragraph the piece's characters belong to (RunFormats::paragraphOf).
    pugi::xml_node paragraphOf(std::size_t pieceIndex) const {
        return formats_.paragraphOf(*pieces_[pieceIndex]);
    }
    // The format of the piece's character at offset (a joined piece's spaces have their own).
    const CharacterFormat& formatRefAt(std::size_t pieceIndex, std::size_t offset,
                                       CharacterFormat& spare) const {
        return formats_.formatRefAt(*pieces_[pieceIndex], offset, spare);
    }
    // formatOf without a copy where the run's format is kept (else the copy is made in spare).
    const CharacterFormat& formatRef(std::size_t pieceIndex, CharacterFormat& spare) const {
        return formats_.formatRef(*pieces_[pieceIndex], spare);
    }
    // Whether the characters [from, to) of the piece meet criteria (formatOf without copying the
    // format).
    bool formatMatches(std::size_t pieceIndex, const FormatChange& criteria, std::size_t from,
                       std::size_t to) const {
        return formats_.matches(*pieces_[pieceIndex], criteria, from, to);
    }
    // The end of the stretch of the piece's characters from `from` on that all meet criteria or
    // all fail them; meets says which.
    std::size_t formatAlikeUntil(std::size_t pieceIndex, const FormatChange& criteria, std::size_t from,
                                 bool& meets) const {
        return formats_.alikeUntil(*pieces_[pieceIndex], criteria, from, meets);
    }

    // Writes document (the main part's, which holds the story) to out, with the texts and run
    // properties that wait on the pieces.
    void print(pugi::xml_node document, pugi::xml_writer& out);

    // Parts the pieces a whole-story change joined with the spaces between them
    // (Piece::joinedSpaces) into a piece for each stretch of one format again, so that every piece
    // has one format: before an edit, and before what reads a piece's format otherwise than
    // through formatRefAt, formatMatches or formatAlikeUntil. Cheap when none is joined.
    // Out of memory, what was parted stays parted and the rest joined: the story is whole either way.
    void partSpaces() {
        if (joinedSpaces_ > 0) partJoinedSpaces();
    }

  private:
    friend class EditBatch;
    // Settles the positions and makes the text afresh from the pieces.
    void joinText();
    // Settles the positions and brings the text up to date by the changes, the last first (or the
    // first first, ascending): the text is patched in long copies instead of rebuilt piece by piece;
    // or, fromPieces, made afresh from the pieces (the changes' texts may be gone).
    void patchText(const std::vector<CountedEdit>& changes, bool ascending, bool fromPieces = false);
    // Whether changes (at least one) reach over most of the story: the text is then made anew
    // whole.
    bool reachesMost(const std::vector<CountedEdit>& changes, bool ascending) const;
    void partJoinedSpaces();

    PieceList pieces_;
    std::size_t objects_ = 0;
    Text text_;
    bool lent_ = false;
    std::size_t lentLength_ = 0;
    Text spareText_; // the text before the last patch, its buffer kept for the next one
    WordNames names_;
    RunFormats formats_;
    SpareTexts spares_;
    std::vector<CountedEdit> changes_; // an edit batch's, the buffer kept for the next one
    std::size_t joinedSpaces_ = 0;     // the joins made since the pieces were last parted
    bool halfMade_ = false;
};

} // namespace kv::word
