// The converter window's lists as the conversion tests set them: one legacy font ("Legacy", the
// TSCII default) and one Unicode font ("Latha", the Unicode default), "Any Font" chosen for the
// legacy side and "Default Font" for the Unicode side.
#pragma once

#include "word_tools/converter_choices.h"

namespace kv::test {

inline wordtools::ConverterChoices legacyAndLathaChoices() {
    wordtools::ConverterChoices c;
    c.nonUniFonts = {u"Any Font", u"Default Font", u"Legacy"};
    c.nonUniIndex = 0;
    c.uniFonts = {u"Any Font", u"Default Font", u"Latha"};
    c.uniIndex = 1;
    c.defaultFonts = {u"Latha", u"Legacy", u"TAMu"};
    c.fromIndex = 1;
    c.toIndex = 1;
    c.toEntry = u"TSCII 1.7";
    return c;
}

} // namespace kv::test
