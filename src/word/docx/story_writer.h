// Writes what waits on the story's pieces into the XML, before the main part is serialized: the
// new texts into their w:t, and the run properties marked on pieces, by cutting each run where
// its characters' properties change, every new run a copy of the run's attributes with its own
// properties.
#pragma once

#include "word/docx/piece_list.h"
#include "word/docx/run_formats.h"

namespace kv::word {

class StoryWriter {
  public:
    StoryWriter(PieceList& pieces, RunFormats& formats) : pieces_(pieces), formats_(formats) {}
    void write();

  private:
    // Cuts the run of pieces [first, end) where their properties change, and writes them.
    void writeProps(std::size_t first, std::size_t end);
    void writeTexts();

    PieceList& pieces_;
    RunFormats& formats_;
};

} // namespace kv::word
