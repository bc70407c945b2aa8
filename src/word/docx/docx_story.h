// The main story of a document as the character stream Word shows for it, kept as pieces that
// each point at the XML they come from, and edited by surgery on runs; new texts and run
// properties wait on the pieces until flush() writes them. The note docx_story.md says which XML
// gives which characters.
#pragma once

#include "word/docx/character_format.h"
#include "word/docx/docx_styles.h"
#include "word/docx/piece_list.h"
#include "word/docx/run_formats.h"
#include "word/docx/story_characters.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kv::word {

class DocxStory {
  public:
    // Throws a Word failure when the body nests deeper than the model follows.
    void build(pugi::xml_node body, const WordNames& names, const StyleSheet* styles);

    const Text& text() const { return text_; }
    std::size_t length() const { return text_.size(); }
    const PieceList& pieces() const { return pieces_; }
    std::size_t startOf(std::size_t pieceIndex) const { return pieces_.start(pieceIndex); }
    // Edits neither make nor remove objects, so they are counted once.
    std::size_t objectCount() const { return objects_; }
    // The piece holding position pos (pos < length()).
    std::size_t pieceIndexAt(std::size_t pos) const { return pieces_.indexAt(pos); }
    bool structuralAt(std::size_t pos) const { return pieces_[pieceIndexAt(pos)]->structural(); }
    CharacterFormat formatOf(std::size_t pieceIndex) const { return formats_.formatOf(*pieces_[pieceIndex]); }
    // Whether the piece's format meets criteria (formatOf without copying the format).
    bool formatMatches(std::size_t pieceIndex, const FormatChange& criteria) const {
        return formats_.matches(*pieces_[pieceIndex], criteria);
    }

    // Replaces [a, b), which holds no structural character, by text holding none either; the
    // new text takes the format of the first replaced character (or its neighbour) plus change.
    // Pieces after the edit keep stale positions until finishEdits(), so several edits run from
    // the last to the first.
    void replaceFlow(std::size_t a, std::size_t b, TextView text, const FormatChange& change);
    // Applies change to every run character in [a, b), splitting runs at the ends.
    void applyFormat(std::size_t a, std::size_t b, const FormatChange& change);
    // Several edits from the last to the first: pieces after the one being edited wait aside, so
    // that each edit costs as much as the pieces it touches.
    void beginEdits() { batch_ = true; }
    // Recomputes the text and the positions after edits.
    void finishEdits();
    // Recomputes the positions after applyFormat(), which splits pieces but leaves the text.
    void settle();
    // The same, when the text changed exactly by these replacements of [start, end), given in
    // order: the text is patched in long copies instead of rebuilt piece by piece.
    struct TextChange {
        std::size_t start, end;
        Text text;
    };
    void finishEdits(const std::vector<TextChange>& changes);
    // Writes changed texts into their w:t and cuts runs where their pieces' properties differ.
    void flush();

  private:
    PieceList pieces_;
    std::size_t objects_ = 0;
    bool batch_ = false;
    Text text_;
    Text spareText_; // the text before the last patch, its buffer kept for the next one
    WordNames names_;
    RunFormats formats_;
};

} // namespace kv::word
