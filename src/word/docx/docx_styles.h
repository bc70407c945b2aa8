// The names of the WordprocessingML elements under the prefix a part binds to them, and the
// resolution of a run's formatting through its styles, the document defaults and the theme.
#pragma once

#include "word/docx/character_format.h"

#include <pugixml.hpp>

#include <map>
#include <string>

namespace kv::word {

// Qualified names for one part: w("t") is "w:t" when the part binds the main namespace to "w".
class WordNames {
  public:
    WordNames() = default;
    explicit WordNames(pugi::xml_node root);
    std::string w(const char* local) const { return prefix_ + local; }
    const std::string& prefix() const { return prefix_; }
    // The local name of an element of the main namespace, or nullptr for another namespace.
    const char* local(pugi::xml_node n) const;

  private:
    std::string prefix_ = "w:";
};

// The namespace prefix (with its colon) that root binds to uri, or "" for the default namespace;
// fallback when none does.
std::string prefixBoundTo(pugi::xml_node root, const char* uri, const char* uri2,
                          const std::string& fallback);

class StyleSheet {
  public:
    // Either document may be empty (a package without styles or theme).
    void load(const pugi::xml_document& styles, const pugi::xml_document& theme);

    // The formatting of a run with these run properties inside a paragraph with these paragraph
    // properties (either node may be empty).
    CharacterFormat resolve(pugi::xml_node runProps, pugi::xml_node paragraphProps,
                            const WordNames& names) const;

  private:
    struct Style {
        std::string basedOn;
        pugi::xml_node rPr;
    };
    void chain(const std::string& id, std::vector<pugi::xml_node>& out) const;

    std::map<std::string, Style> styles_;
    std::string defaultParagraphStyle_;
    pugi::xml_node defaults_;
    WordNames names_;
    std::map<std::string, Text> themeFonts_; // "minorBidi" -> typeface
};

// Writes a change into run properties (created as the run's first child when missing), keeping the
// schema's element order.
void applyChange(pugi::xml_node run, const FormatChange& change, const WordNames& names);

// The language tag for a Word language id (1033 is "en-US"); empty for one this model does not know.
Text languageTag(long languageId);

} // namespace kv::word
