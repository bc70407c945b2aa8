#include "word/docx/kept_look.h"

namespace kv::word {

FormatChange keptLook(const FormatChange& change, const CharacterFormat& f, bool wasComplex) {
    FormatChange out = change;
    std::optional<bool>& bold = wasComplex ? out.bold : out.boldBi;
    std::optional<bool>& italic = wasComplex ? out.italic : out.italicBi;
    if (!bold && (wasComplex ? f.boldBi : f.bold) && !(wasComplex ? f.bold : f.boldBi)) bold = true;
    if (!italic && (wasComplex ? f.italicBi : f.italic) && !(wasComplex ? f.italic : f.italicBi))
        italic = true;
    // A size set for one set only (w:szCs alone, or python-docx's w:sz alone) goes with the text.
    std::optional<long>& size = wasComplex ? out.size : out.sizeBi;
    const long shown = wasComplex ? f.sizeBi : f.size;
    if (!size && shown != (wasComplex ? f.size : f.sizeBi)) size = shown;
    // The Latin set's bold written alone would write the complex-script one too.
    if (wasComplex && out.bold && !change.bold && !out.boldBi) out.boldBi = f.boldBi;
    if (wasComplex && out.italic && !change.italic && !out.italicBi) out.italicBi = f.italicBi;
    return out;
}

} // namespace kv::word
