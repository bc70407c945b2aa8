#include "word/docx/kept_look.h"

namespace kv::word {

FormatChange keptLook(const FormatChange& change, const CharacterFormat& f, bool wasComplex) {
    FormatChange out = change;
    std::optional<bool>& bold = wasComplex ? out.bold : out.boldBi;
    std::optional<bool>& italic = wasComplex ? out.italic : out.italicBi;
    // Bold, italic and size set for one set only (w:bCs alone, or python-docx's w:b alone) go with
    // the text as it showed: on where the replaced character showed them, off where it did not.
    const bool shownBold = wasComplex ? f.boldBi : f.bold;
    if (!bold && shownBold != (wasComplex ? f.bold : f.boldBi)) bold = shownBold;
    const bool shownItalic = wasComplex ? f.italicBi : f.italic;
    if (!italic && shownItalic != (wasComplex ? f.italic : f.italicBi)) italic = shownItalic;
    std::optional<long>& size = wasComplex ? out.size : out.sizeBi;
    const long shown = wasComplex ? f.sizeBi : f.size;
    if (!size && shown != (wasComplex ? f.size : f.sizeBi)) size = shown;
    // The Latin set's bold written alone would write the complex-script one too.
    if (wasComplex && out.bold && !change.bold && !out.boldBi) out.boldBi = f.boldBi;
    if (wasComplex && out.italic && !change.italic && !out.italicBi) out.italicBi = f.italicBi;
    return out;
}

} // namespace kv::word
