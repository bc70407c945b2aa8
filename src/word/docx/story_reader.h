// Reads the body of the main document part into the story's pieces: which XML gives which
// characters is in the note docx_story.md.
#pragma once

#include "word/docx/docx_styles.h"
#include "word/docx/piece_list.h"

#include <pugixml.hpp>

#include <unordered_set>
#include <vector>

namespace kv::word {

class StoryReader {
  public:
    StoryReader(const WordNames& names, PieceList& pieces);
    // Fills the (empty) list with the body's pieces, their positions left for the list to settle.
    // Throws a Word failure when the body nests deeper than the model follows.
    void read(pugi::xml_node body);

  private:
    void walkBlocks(pugi::xml_node parent, int depth);
    void walkTable(pugi::xml_node parent, int depth);
    void walkRow(pugi::xml_node parent, int depth);
    void walkParagraph(pugi::xml_node p, int depth);
    void walkInline(pugi::xml_node parent, int depth);
    void walkRun(pugi::xml_node r);
    void addPiece(PieceKind kind, TextView text, pugi::xml_node node, pugi::xml_node run);
    void walk(pugi::xml_node body);

    struct OpenField {
        pugi::xml_node begin;
        bool inCode; // not yet separated
    };

    const WordNames& names_;
    PieceList& pieces_;
    std::vector<OpenField> openFields_; // the fields begun and not ended, innermost last
    std::size_t fieldsInCode_ = 0;      // how many of them are in code: asked at every element, never counted
    // The begins whose code is never separated nor ended: such a field hides nothing (it is one
    // object, and what follows it is text), or a save would lose every character put after it.
    std::unordered_set<const void*> neverClosed_;
};

} // namespace kv::word
