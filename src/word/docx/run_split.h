// Cutting a run in two, where an edit's change of format begins.
#pragma once

#include "word/docx/piece_list.h"

#include <pugixml.hpp>

namespace kv::word {

// Moves child and what follows it in run into a new run after run, with run's attributes and a
// copy of props (none when empty); the pieces from firstPiece on that were in run, those set
// aside included, go with them. Returns the new run.
pugi::xml_node moveIntoRunAfter(PieceList& pieces, pugi::xml_node run, pugi::xml_node child,
                                std::size_t firstPiece, pugi::xml_node props);

} // namespace kv::word
