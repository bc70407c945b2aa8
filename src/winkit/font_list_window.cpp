/*
 * Keeps the program-wide font list in a hidden tool window and fills it lazily. load() empties the
 * list and marks it unfilled, and the next fontList() call then enumerates the installed fonts.
 */
#include "winkit/font_list_window.h"

#include "base/failure.h"
#include "core/list_search.h"
#include "platform/fonts.h"
#include "platform/qt/qt_text.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"

namespace kv {

using platform::toQ;

allTheFonts::allTheFonts() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("All Fonts"));
    lAllFonts = new QListWidget(this);
    // Sorting is off so entries stay in the order fill() adds them.
    lAllFonts->setSortingEnabled(false);
}

void allTheFonts::load() {
    lAllFonts->clear();
    filled_ = false;
}

QListWidget* allTheFonts::fontList() {
    if (!filled_) {
        // The list is marked filled before filling, so a fill that fails is not tried again until
        // the next load().
        filled_ = true;
        fill();
    }
    return lAllFonts;
}

void allTheFonts::fill() {
    // Entries added before a failure stay.
    reportOnFailure(u"b-gafs", [&] {
        // The enumeration belongs to the About window's drawing context: it comes into being hidden.
        forms::instance<frmAbout>();
        std::vector<Text> names;
        for (const platform::FontRecord& font : platform::fontSystem().enumerateFonts({}))
            if (!platform::isVerticalFont(font)) names.push_back(platform::familyListName(font));
        for (const Text& name : fontListEntries(names))
            lAllFonts->addItem(toQ(name));
    });
}

} // namespace kv
