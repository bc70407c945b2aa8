// The formats of the story's characters, and every cache that makes asking for them cheap. Edits
// ask for a run's format once for every character they replace, and a replace-all asks for the
// properties of one run after another, so formats and properties are kept by run and paragraph.
// Every change to a run's properties and every run that leaves the XML goes through this class
// (change, forget), so no cache answers for a run as it was, nor for a new run that took
// a removed one's memory.
#pragma once

#include "word/docx/character_format.h"
#include "word/docx/docx_styles.h"
#include "word/docx/piece_list.h"
#include "word/docx/run_format_cache.h"
#include "word/docx/run_props_table.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace kv::word {

class RunFormats {
  public:
    // Forgets everything, for a story read afresh; styles may be null (every format the default).
    void reset(const WordNames& names, const StyleSheet* styles);

    // The format of a piece's characters.
    CharacterFormat formatOf(const Piece& p) const;
    // Whether the characters [from, to) of the piece meet criteria (formatOf without copying the
    // format).
    bool matches(const Piece& p, const FormatChange& criteria, std::size_t from, std::size_t to) const;
    // The end of the stretch of the piece's characters from `from` on that all meet criteria or all
    // fail them; meets says which.
    std::size_t alikeUntil(const Piece& p, const FormatChange& criteria, std::size_t from, bool& meets) const;

    // The number (in a RunPropsTable) of the run properties the piece's characters have.
    std::uint32_t propsOf(const Piece& p) const { return p.props ? p.props : runProps(p.run()); }
    // The number of the run's own properties.
    std::uint32_t runProps(pugi::xml_node run) const;
    // The number of the properties numbered props after change.
    std::uint32_t changed(std::uint32_t props, const FormatChange& change) {
        return props_.changed(props, change, names_);
    }
    // The properties numbered props, or an empty node when they are none.
    pugi::xml_node props(std::uint32_t props) const { return props_.props(props); }
    // Whether a space with the properties numbered spaceProps draws as it would with props: they
    // differ only in what chooses the face it is drawn in (docx_story.md, Edits).
    bool spaceDrawsAlike(std::uint32_t spaceProps, std::uint32_t props) const;
    pugi::xml_node paragraphProperties(pugi::xml_node paragraph) const;
    // The w:p the piece's characters belong to: the paragraph its run or node stands in, the one
    // a paragraph's (or a cell's last paragraph's) mark ends; none for a row's end or a cell
    // without paragraphs.
    pugi::xml_node paragraphOf(const Piece& p) const;

    // Writes change into the run's own properties.
    void change(pugi::xml_node run, const FormatChange& change);
    // The qualified name of run properties (w:rPr).
    std::string propsName() const { return names_.w("rPr"); }
    // right was cut from run, with the same properties in the same paragraph.
    void sameAs(pugi::xml_node right, pugi::xml_node run);
    // The run leaves the XML.
    void forget(pugi::xml_node run);

    // The piece's format: the one kept for its run, else a copy made in spare.
    const CharacterFormat& formatRef(const Piece& p, CharacterFormat& spare) const;
    // The format of the piece's character k: formatRef's, but the run's own for a space of a piece
    // with joinedSpaces (inRunsOwnFormat).
    const CharacterFormat& formatRefAt(const Piece& p, std::size_t k, CharacterFormat& spare) const {
        if (styles_ && inRunsOwnFormat(p, k)) return runFormat(p, 0);
        return formatRef(p, spare);
    }
    // The one rule for the pieces a whole-story change joined: a space of such a piece has its
    // run's own format, its other characters the marked one.
    static bool inRunsOwnFormat(const Piece& p, std::size_t k) {
        return p.joinedSpaces && k < p.text.size() && p.text[k] == u' ';
    }

  private:
    const CharacterFormat& runFormat(const Piece& p) const;
    // The format p's characters have with the properties numbered props (0: its run's own).
    const CharacterFormat& runFormat(const Piece& p, std::uint32_t props) const;

    WordNames names_;
    const StyleSheet* styles_ = nullptr;
    mutable RunPropsTable props_;
    mutable RunFormatCache runFormats_; // w:r -> its format and its properties' number
    // The last run asked for: a replace-all's edits mostly fall into one run after another.
    mutable std::pair<const void*, std::uint32_t> lastRunProps_;
    struct PropsInParagraph {
        std::uint32_t props;
        const void* paragraphProps;
        bool operator==(const PropsInParagraph&) const = default;
    };
    struct PropsInParagraphHash {
        std::size_t operator()(const PropsInParagraph& k) const {
            return std::hash<const void*>()(k.paragraphProps) * 31 + k.props;
        }
    };
    // The format of marked properties in a paragraph.
    mutable std::unordered_map<PropsInParagraph, CharacterFormat, PropsInParagraphHash> propsFormats_;
    mutable std::unordered_map<std::uint64_t, bool> spacesAlike_;            // spaceDrawsAlike's answers
    mutable std::unordered_map<const void*, pugi::xml_node> paragraphProps_; // w:p -> its w:pPr
};

} // namespace kv::word
