// Writes the main part with what waits on the story's pieces: the new texts go into their w:t,
// and a run whose characters carry marked properties is written cut where those properties
// change, every new run a copy of the run's attributes with its own properties. The cut runs are
// written out only: the XML keeps one run and the pieces keep their marks, so that a document of
// a hundred thousand converted words does not hold a hundred thousand new runs in memory.
#pragma once

#include "word/docx/piece_list.h"
#include "word/docx/run_formats.h"

#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kv::word {

class StoryWriter {
  public:
    // Every text piece has its w:t (StoryEdits::placeAll).
    StoryWriter(PieceList& pieces, RunFormats& formats) : pieces_(pieces), formats_(formats) {}
    // Writes document to out as saving it raw without a declaration writes it, the runs cut.
    void print(pugi::xml_node document, pugi::xml_writer& out);

  private:
    void writeTexts();
    void printChildren(pugi::xml_node node, pugi::xml_writer& out);
    // Writes the run of pieces [first, end), a run for each stretch of one format.
    void printRun(pugi::xml_node run, std::size_t first, std::size_t end, pugi::xml_writer& out);
    // The element's start tag as the XML library writes it.
    std::string startTag(pugi::xml_node element);

    PieceList& pieces_;
    RunFormats& formats_;
    std::unordered_map<const void*, std::pair<std::size_t, std::size_t>> marked_; // run -> its pieces
    std::unordered_set<const void*> holders_; // the elements that hold a marked run
    pugi::xml_document scratch_;
};

} // namespace kv::word
