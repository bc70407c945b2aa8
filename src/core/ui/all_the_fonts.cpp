#include "core/ui/all_the_fonts.h"

#include "base/failure.h"
#include "core/list_search.h"
#include "core/ui/forms.h"
#include "core/ui/frm_about.h"
#include "platform/qt/qt_text.h"

#include <QFontDatabase>

namespace kv {

using platform::fromQ;
using platform::toQ;

namespace {
FontFamilySource& familySource() {
    static FontFamilySource source;
    return source;
}

std::vector<Text> systemFamilies() {
    std::vector<Text> families;
    for (const QString& f : QFontDatabase::families())
        families.push_back(fromQ(f));
    return families;
}
} // namespace

FontFamilySource setFontFamilySource(FontFamilySource source) {
    FontFamilySource previous = std::move(familySource());
    familySource() = std::move(source);
    return previous;
}

allTheFonts::allTheFonts() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("All Fonts"));
    lAllFonts = new QListWidget(this);
    lAllFonts->setSortingEnabled(false);
}

void allTheFonts::load() {
    lAllFonts->clear();
    // Entries added before a failure stay.
    reportOnFailure(u"b-gafs", [&] {
        // The enumeration belongs to the About window's drawing context: it comes into being hidden.
        forms::instance<frmAbout>();
        const std::vector<Text> families = familySource() ? familySource()() : systemFamilies();
        for (const Text& name : fontListEntries(families))
            lAllFonts->addItem(toQ(name));
    });
}

} // namespace kv
