/*
 * Fills the hidden all-fonts window's list with font families, from a test-installed source when
 * one is set or from Qt's font database otherwise. load clears the list and then adds each entry
 * fontListEntries gives, inside one reported failure block, so entries already added stay if a
 * later step fails.
 */
#include "core/ui/all_the_fonts.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "core/list_search.h"
#include "core/ui/forms.h"
#include "core/ui/frm_about.h"
#include "platform/qt/qt_text.h"

#include <QFontDatabase>

namespace kv {

using platform::fromQ;
using platform::toQ;

namespace {
// Empty unless setFontFamilySource installed a source; load checks it on every call, so a swap
// takes effect at the next load.
ServiceSlot<FontFamilySource> g_familySource;

std::vector<Text> systemFamilies() {
    std::vector<Text> families;
    for (const QString& f : QFontDatabase::families())
        families.push_back(fromQ(f));
    return families;
}
} // namespace

FontFamilySource* setFontFamilySource(FontFamilySource* source) {
    return g_familySource.install(source);
}

allTheFonts::allTheFonts() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("All Fonts"));
    lAllFonts = new QListWidget(this);
    lAllFonts->setSortingEnabled(false);
}

void allTheFonts::load() {
    // Cleared first so a repeated load does not append a second copy of every family.
    lAllFonts->clear();
    // Entries added before a failure stay.
    reportOnFailure(u"b-gafs", [&] {
        // The enumeration belongs to the About window's drawing context: it comes into being hidden.
        forms::instance<frmAbout>();
        // An installed source replaces the system enumeration entirely; the system list is only
        // read when the slot is empty.
        const std::vector<Text> families = g_familySource ? g_familySource->families() : systemFamilies();
        for (const Text& name : fontListEntries(families))
            lAllFonts->addItem(toQ(name));
    });
}

} // namespace kv
