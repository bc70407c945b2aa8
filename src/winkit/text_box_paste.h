// Pasting into the text boxes. Qt's text boxes (Qt 6.4) read the first of the formats a clipboard
// offers without asking whether there is one; a clipboard with no owner (the program that copied
// has ended, or nothing was ever copied) or an owner that never answers offers none, and the paste
// crashes the program. From now on a paste, by key or by the middle button, of a clipboard that
// offers nothing does nothing, in every text box.
#pragma once

namespace kv {

void guardTextBoxPastes();

} // namespace kv
