// What the Word tools' windows open from their License, About and Help buttons.
#pragma once

#include "base/text.h"

class QWidget;

namespace kv::wordtools {

// 0 License: the licence file under the data folder; 1 About: the About window over owner, then
// the contacts page; 2 Help: the About window, then the join-group page and the user group.
// Throws what the About window throws; the caller reports it under its own tag.
void openLicenseAboutOrHelp(QWidget* owner, const Text& rizuFolder, int index);

} // namespace kv::wordtools
