// The reader of the rich-text (RTF) files the program ships: help pages and tips. It reads the
// small subset our own files use (rich_text_format.md) into paragraphs of runs; windows turn that
// model into their text boxes through the Qt adapter (platform/qt/rich_text_document.h).
#pragma once

#include "base/text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kv::platform {

struct RichTextColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const RichTextColour&) const = default;
};

enum class RichTextAlignment { Left, Centre, Right, Justify };

// One stretch of text with the same look.
struct RichTextRun {
    Text text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;    // \fs: the size in half points
    bool hasColour = false; // false: the box's own text colour
    RichTextColour colour;  // \cf
    bool hasHighlight = false;
    RichTextColour highlight; // \highlight
    Text link;                // the HYPERLINK field's target; empty outside a link

    bool sameLook(const RichTextRun& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline &&
               halfPoints == o.halfPoints && hasColour == o.hasColour && colour == o.colour &&
               hasHighlight == o.hasHighlight && highlight == o.highlight && link == o.link;
    }
};

struct RichTextParagraph {
    RichTextAlignment alignment = RichTextAlignment::Left;
    std::vector<RichTextRun> runs;
};

struct RichTextDocument {
    std::vector<RichTextParagraph> paragraphs;

    // The text alone, paragraphs ended by CR LF but the last, as a rich-text box's Text reads.
    Text plainText() const;
};

// Never fails: what is not understood is left out, a broken file gives what could be read.
RichTextDocument readRichText(std::string_view rtf);
// Reads a file whole (Unicode path); false, leaving `doc` alone, when it cannot be read.
bool readRichTextFile(TextView path, RichTextDocument& doc);

// A readable dump of the model, one paragraph a line and one run a line below it (golden files).
std::string describeRichText(const RichTextDocument& doc);

// The largest size a run may take, in half points; larger \fs values are cut to it.
inline constexpr int MaxRichTextHalfPoints = 288;

} // namespace kv::platform
