// One edit of the story, made by surgery on the XML runs and on the pieces that point at them.
// An edit changes the pieces' texts and the XML around them; the pieces' positions and the
// story's text catch up later (EditBatch), and the texts are written from the pieces, never into
// the XML (StoryWriter), so that an edit costs as much as the pieces it touches. The note docx_story.md says
// what an edit does to the runs.
#pragma once

#include "word/docx/character_format.h"
#include "word/docx/docx_styles.h"
#include "word/docx/piece_list.h"
#include "word/docx/run_formats.h"

#include <pugixml.hpp>

#include <cstdint>

namespace kv::word {

// The w:t elements edits removed, set aside in the document to be used again: a conversion makes
// and removes a w:t for most of its replacements, and the XML library frees a node's memory only
// with the rest of its block. They are held in an element outside the document element, which
// goes with them before the document is written.
class SpareTexts {
  public:
    // Forgets them, for a document read afresh.
    void reset() { holder_ = {}; }
    // Sets node, a w:t out of its run, aside.
    void keep(pugi::xml_node node);
    // A w:t set aside, without its attributes; its old text stays (the piece that takes it is
    // written with its own). Empty when there is none.
    pugi::xml_node take();
    // Removes them all from the document.
    void drop();

  private:
    pugi::xml_node holder_;
};

class StoryEdits {
  public:
    // length: the story's length when the edits began (its text changes only when they finish).
    StoryEdits(PieceList& pieces, RunFormats& formats, SpareTexts& spares, const WordNames& names,
               std::size_t length);

    // Replaces [a, b), which holds no structural character, by text holding none either; the
    // new text takes the format of the first replaced character (or its neighbour) plus change.
    void replace(std::size_t a, std::size_t b, TextView text, const FormatChange& change);
    // The piece the last replace() ended its formatted new text in (npos: it made none).
    std::size_t lastFormatted() const { return lastFormatted_; }
    // Joins the piece at index (formatted new text, marked with properties) with the stretch of
    // spaces after it and the text after those when that text has the same properties, the spaces
    // have their run's own, and the story is written the same joined or not: the three stand side
    // by side in one run and the spaces draw alike in either format (StoryWriter writes them as
    // one run and one text). The piece then holds the three (Piece::joinedSpaces). Returns whether
    // it joined them. For a change over the whole story, whose converted words would otherwise
    // each leave a piece for the space after them.
    bool joinSpacesAfter(std::size_t index);
    // Applies change (not empty) to every run character in [a, b) (a < b), splitting runs at the
    // ends.
    void format(std::size_t a, std::size_t b, const FormatChange& change);

  private:
    std::size_t insertPiece(std::size_t index, Piece piece, std::size_t start);
    // A text piece gets its w:t only when something needs it (the story is written without one):
    // until then it stands in its run right after the piece before it. A conversion cuts the old text
    // around each replaced letter, and most of those pieces are gone before the document is
    // written. The piece's w:t, made (with those of the pieces it stands on) when it has none.
    pugi::xml_node nodeOf(std::size_t index);
    // Whether the piece after index stands right after it in the XML (both in one run).
    bool nextInXml(std::size_t index) const;
    // A w:t in run before or after ref, or at the run's end when ref is empty: one set aside when
    // there is one (its old text to be written over).
    pugi::xml_node newText(pugi::xml_node run, pugi::xml_node ref, bool beforeRef);
    void removePiece(std::size_t index, pugi::xml_node keepRun = {});
    std::size_t splitText(std::size_t index, std::size_t offset);
    pugi::xml_node splitRunBefore(pugi::xml_node run, pugi::xml_node child, std::size_t firstPiece);
    std::size_t emptyTextBeside(std::size_t index, bool before);
    std::size_t newRunAt(std::size_t hostIndex);
    std::size_t placeContent(pugi::xml_node run, pugi::xml_node ref, bool beforeRef, TextView text,
                             std::size_t index, std::size_t start, std::uint32_t props = 0);
    void ensureRunBoundary(std::size_t pos);
    // Whether the piece after left can join it: text of one run, side by side in the XML,
    // formatted alike.
    bool joinable(std::size_t left) const;
    // Moves the next piece's text into the piece at index, and the next piece goes.
    void absorbNext(std::size_t index);
    bool runIsEmpty(pugi::xml_node run) const;
    static bool holdsText(pugi::xml_node t);
    // Whether anything but properties comes before child in its run.
    bool hasContentBefore(pugi::xml_node child) const;

    PieceList& pieces_;
    RunFormats& formats_;
    SpareTexts& spares_;
    const WordNames& names_;
    std::size_t length_;
    std::size_t lastFormatted_ = static_cast<std::size_t>(-1);
};

} // namespace kv::word
