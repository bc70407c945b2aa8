// Writes the main part with what waits on the story's pieces, straight into the output: a changed
// text is written from its piece (and text that waits for its w:t gets one, in the output only),
// and a run whose characters carry marked properties is written cut where those properties
// change, every new run a copy of the run's attributes with its own properties. The XML itself is
// left as it is: a document of a hundred thousand converted words holds neither a hundred
// thousand new runs nor their new texts a second time in memory. Everything is written as the
// XML library writes it raw, byte for byte.
#pragma once

#include "word/docx/docx_styles.h"
#include "word/docx/piece_list.h"
#include "word/docx/run_formats.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv::word {

class StoryWriter {
  public:
    StoryWriter(const PieceList& pieces, const RunFormats& formats, const WordNames& names)
        : pieces_(pieces), formats_(formats), names_(names) {}
    // Writes document to out as saving it raw without a declaration writes it, with the pieces'
    // texts and properties. Leaves document and the pieces as they are.
    void print(pugi::xml_node document, pugi::xml_writer& out);

  private:
    // The pieces of one run that is written otherwise than its XML, [first, end).
    struct RunPieces {
        pugi::xml_node run;
        std::size_t first = 0, end = 0;
    };
    // Moves to the next such run in document order (an empty run when there is none).
    void findNext();
    void printChildren(pugi::xml_node node, pugi::xml_writer& out);
    // Writes the run of pieces [first, end), a run for each stretch of one format.
    void printRun(const RunPieces& r, pugi::xml_writer& out);
    // A text piece's w:t (node, or a new one when it has none) holding the piece's text.
    void printText(const Piece& p, pugi::xml_writer& out);
    // A w:t (node's tag, or a new one) holding text (UTF-8).
    void printTextElement(pugi::xml_node node, std::string_view text, pugi::xml_writer& out);
    // Text pieces side by side in one written run are gathered (addText) and written as one w:t
    // (closeText) before anything else is written.
    void addText(const Piece& p);
    void closeText(pugi::xml_writer& out);
    // The properties numbered props as printed, written once for the many runs cut with them.
    void printProps(std::uint32_t props, pugi::xml_writer& out);

    const PieceList& pieces_;
    const RunFormats& formats_;
    const WordNames& names_;
    std::size_t next_ = 0;             // the first piece not yet looked at by findNext
    RunPieces current_;                // the next run to write from its pieces
    std::vector<const void*> holders_; // the elements that hold it, innermost first
    std::string utf8_;                 // a piece's text, the buffer kept from piece to piece
    std::unordered_map<std::uint32_t, std::string> printedProps_; // this print's, by number
    std::vector<std::uint32_t> written_; // the properties each piece of a run is written with
    const Piece* openText_ = nullptr;    // the first of the texts gathered
    std::size_t joinedTexts_ = 0;
    std::string joined_; // the texts gathered, from the second one on
};

} // namespace kv::word
