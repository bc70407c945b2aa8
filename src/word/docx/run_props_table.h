// Run properties (w:rPr) kept once each, by number, in a document of their own. Replacements
// that change the format of hundreds of thousands of characters mark the new properties on the
// story's pieces by number; the XML runs are cut only when the story is written.
#pragma once

#include "word/docx/character_format.h"
#include "word/docx/docx_styles.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv::word {

class RunPropsTable {
  public:
    RunPropsTable();

    // The number of these properties (rPr may be empty: no properties at all); never 0.
    std::uint32_t intern(pugi::xml_node rPr);
    // The number of the properties id has after change, as applyChange writes them.
    std::uint32_t changed(std::uint32_t id, const FormatChange& change, const WordNames& names);
    // The properties numbered id, or an empty node when they are none.
    pugi::xml_node props(std::uint32_t id) const { return runs_[id - 1].first_child(); }

  private:
    std::unique_ptr<pugi::xml_document> doc_; // a w:r for each number, holding its rPr
    std::vector<pugi::xml_node> runs_;
    std::unordered_map<std::string, std::uint32_t> ids_;       // the properties as written -> number
    std::vector<FormatChange> changes_;                        // the changes seen, by their index
    std::unordered_map<std::uint64_t, std::uint32_t> changed_; // (number, change index) -> number
};

} // namespace kv::word
