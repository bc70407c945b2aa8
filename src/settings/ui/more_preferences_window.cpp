/*
 * Builds a checkable list from the lines of "ko-setkeys.txt" and keeps its ticks in step with
 * "ko-settings-2.ini". `load` adds every option unticked, then `LoadPreferences` ticks entries by
 * name through `SetPreferenceTick`, while `LoadingPreferences` stops `lset2_ItemCheck` from
 * writing those ticks back. After loading, a user tick rewrites only the matching line of the file
 * and never adds one. `SetRightSecondInifile` replaces the whole file with its spare copy when
 * some option has no text in it.
 */
#include "settings/ui/more_preferences_window.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/shell_open.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "settings/legacy_ini.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <QFont>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace kv {

using platform::fromQ;
using platform::toQ;

// Filled by `load`. Index 1 is the option whose unticking brings the keep-ticked warning.
std::vector<Text> PreferenceOptionTexts;

// Any exception, including one while the window is being created, gives 0, as does a text that
// matches no entry.
long IsListEntrySelected(TextView text) {
    try {
        auto& w = forms::instance<koset2>();
        for (int i = 0; i < w.lset2->count(); ++i) {
            const QListWidgetItem* item = w.lset2->item(i);
            if (fromQ(item->text()) == text) return item->checkState() == Qt::Checked ? 1 : 0;
        }
    } catch (...) {
    }
    return 0;
}

Text koset2::keepTickedWarning() {
    return u"Untick this option only if you find it necessary. Otherwise, always keep this option ticked.";
}

koset2::koset2() {
    setWindowTitle(QStringLiteral("More Preferences..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twips(5040), twips(4185));
    lset2 = new QListWidget(this);
    lset2->setGeometry(twips(120), twips(120), twips(4815), twips(3405));
    bhelp = new QPushButton(QStringLiteral("?  (Help - on the above options)"), this);
    bhelp->setGeometry(twips(120), twips(3630), twips(4815), twips(450));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    font.setBold(true);
    bhelp->setFont(font);
    // `itemChanged` also fires for `setCheckState` calls made in code, which is why the load step
    // and the separator reset below must not write the file.
    connect(lset2, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { lset2_ItemCheck(item); });
    connect(bhelp, &QPushButton::clicked, this, [this] { bhelp_Click(); });
}

namespace {

// The option texts, one a line. A missing file gives no options at all, not one empty entry; so
// does an empty or damaged one, which is noted (the options then read as unticked, their defaults).
std::vector<Text> readOptionTexts() {
    const Text path = dodirerFolder() + u"inis/ko-setkeys.txt";
    long encoding = 0;
    const Text content = readTextFile(path, false, false, &encoding);
    // A missing file gives encoding 0 and is not empty, so it skips the damage check and is not
    // noted.
    const bool read = encoding != 0 || isEmptyFile(path);
    if (read && (!isTextContent(content) || content.find_first_not_of(u"\r\n\t ") == Text::npos)) {
        noteUnreadableFile(path);
        return {};
    }
    std::vector<Text> options = splitLines(content);
    // Splitting empty content yields one empty line, which would otherwise become a blank entry.
    if (options.size() == 1 && options[0].empty()) options.clear();
    return options;
}

// An empty, damaged or cut short preferences file: no option line at all, or a line that is no
// option line ("text = 0|1"), as the last line of a file cut inside it is.
void noteIncompletePreferences(TextView path) {
    std::vector<Text> lines;
    // A missing or unreadable file is reported by the load already.
    if (!fileExists(path) || !readLegacyLines(path, lines)) return;
    // A join that is not text content counts as cut before any line is looked at.
    bool someOption = false, cut = !isTextContent(join(lines, u"\r\n"));
    for (const Text& line : lines) {
        if (trimSpaces(line).empty()) continue;
        bool malformed = false;
        const auto name = preferenceNameOf(line, malformed);
        const bool option = !malformed && name && !name->empty() && preferenceValueOf(line).has_value();
        someOption = someOption || option;
        // A single non-blank line that is not an option line marks the file as cut, even when
        // other lines are valid.
        cut = cut || !option;
    }
    if (cut || !someOption) noteUnreadableFile(path);
}

} // namespace

void koset2::load() {
    reportOnFailure(u"koset2 - Load", [&] {
        PreferencesPath = dodirerFolder() + u"inis/ko-settings-2.ini";
        PreferenceOptionTexts = readOptionTexts();
        // Set before the items are added and ticked, so that no tick applied from the file
        // rewrites it.
        LoadingPreferences = true;
        for (const Text& line : PreferenceOptionTexts) {
            auto* item = new QListWidgetItem(toQ(line));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            lset2->addItem(item);
        }
        LoadPreferences(PreferencesPath);
        noteIncompletePreferences(PreferencesPath);
        LoadingPreferences = false;
        if (lset2->count() > 0) lset2->setCurrentRow(0);
        widenToTheLongestOption();
    });
    // Cleared again because a failure inside the lambda skips the reset above, and a flag left set
    // would silence every later user tick.
    LoadingPreferences = false;
}

// The longest option shows whole: the list, its button and the window widen to it, as far as the
// screen allows.
void koset2::widenToTheLongestOption() {
    // The widest entry, plus the vertical scroll bar, plus the frame on both sides, plus a 4-pixel
    // margin.
    const int needed = lset2->sizeHintForColumn(0) + lset2->verticalScrollBar()->sizeHint().width() +
                       2 * lset2->frameWidth() + 4;
    int grow = needed - lset2->width();
    if (const QScreen* s = screen())
        grow = std::min(grow, s->availableGeometry().width() - (frameGeometry().width() - width()) - width());
    if (grow <= 0) return;
    lset2->resize(lset2->width() + grow, lset2->height());
    bhelp->resize(bhelp->width() + grow, bhelp->height());
    setFixedSize(width() + grow, height());
}

long koset2::ParsePreferenceValue(TextView line) {
    // An unreadable value is reported here and gives 1, so that option is ticked and the load goes
    // on with the next line.
    return reportOnFailure(u"LA-Get2", 1L, [&] {
        const auto v = preferenceValueOf(line);
        if (!v) throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
        return long(*v);
    });
}

void koset2::LoadPreferences(TextView path) {
    reportOnFailure(u"L-Settings2", [&] {
        std::vector<Text> lines;
        readLegacyLines(path, lines); // read as its rewrite reads it
        for (const Text& line : lines) {
            bool malformed = false;
            const auto name = preferenceNameOf(line, malformed);
            // Thrown to the outer handler, so one malformed line ends the load and leaves every
            // later line unapplied.
            if (malformed) throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
            if (!name || name->empty()) continue;
            long value = 1;
            // These two names get no per-line fallback: a bad value ends the whole load instead of
            // ticking the entry.
            if (*name == u"Classic scheme" || *name == u"Extended scheme") {
                const auto v = preferenceValueOf(line);
                if (!v) throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
                value = *v;
            } else {
                value = ParsePreferenceValue(line);
            }
            SetPreferenceTick(*name, value);
        }
    });
}

void koset2::SetPreferenceTick(TextView text, long value) {
    reportOnFailure(u"LA-Set2", [&] {
        for (int i = 0; i < lset2->count(); ++i) {
            QListWidgetItem* item = lset2->item(i);
            if (fromQ(item->text()) == text) {
                // Any value other than 1, such as 2 or -1, unticks the entry.
                item->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
                return;
            }
        }
    });
}

void koset2::lset2_ItemCheck(QListWidgetItem* item) {
    if (LoadingPreferences || !item) return;
    const Text text = fromQ(item->text());
    const bool ticked = item->checkState() == Qt::Checked;
    // Empty entries and "------" separators cannot stay ticked. The reset re-enters this handler
    // unticked and returns here again, so nothing is written.
    if (text.empty() || contains(text, u"------")) {
        if (ticked) item->setCheckState(Qt::Unchecked);
        return;
    }
    // The warning only informs: the untick is still written below.
    if (PreferenceOptionTexts.size() > 1 && !PreferenceOptionTexts[1].empty() &&
        contains(text, PreferenceOptionTexts[1]) && !ticked)
        platform::showMessageBox(keepTickedWarning(), AppTitle, platform::MsgButtons::Ok);
    // Written as, for example, "Classic scheme = 0".
    WritePreferenceLine(PreferencesPath, text + u" = " + (ticked ? u"1" : u"0"));
}

void koset2::WritePreferenceLine(TextView path, TextView line) {
    reportOnFailure(u"W-Setting2", [&] {
        std::vector<Text> lines;
        // Options are never added, and a file that cannot be read is never rewritten.
        if (!readLegacyLines(path, lines)) return;
        // When no line matches the option, the file is left as it was.
        if (!replacePreferenceLine(lines, line)) return;
        OverwriteFile(path, join(lines, u"\r\n"));
    });
}

void koset2::OverwriteFile(TextView path, TextView text) {
    // Written whole and atomically; a failed write is reported by the writer and leaves the file.
    reportOnFailure(u"WFile", [&] { writeLegacyLines(path, {Text(text)}); });
}

void koset2::SetRightSecondInifile() {
    reportOnFailure(u"SRS-Inifile", [&] {
        PreferencesPath = dodirerFolder() + u"inis/ko-settings-2.ini";
        const std::vector<Text> options = readOptionTexts();
        std::vector<Text> iniLines;
        readLegacyLines(PreferencesPath, iniLines);
        const Text ini = join(iniLines, u"\r\n");
        bool incomplete = false;
        for (const Text& option : options) {
            const Text t = trimSpaces(option);
            if (t.empty() || contains(t, u"------")) continue;
            // A substring test on the whole file: an option whose text appears anywhere, even
            // inside another option's line, counts as present.
            if (!contains(ini, t)) {
                incomplete = true;
                break;
            }
        }
        if (!incomplete) return;
        Text replica;
        long encoding = 0;
        ReadTextFileAnyEncoding(dodirerFolder() + u"inis/ko-settings-2.replica", replica, encoding, false,
                                false);
        // Copying an unreadable spare would empty the file it is meant to repair.
        if (encoding == 0) return;
        // The spare's text replaces the file whole, including any options the spare itself lacks.
        OverwriteFile(PreferencesPath, replica);
    });
}

void koset2::bhelp_Click() {
    OpenUrl(Text(SiteAddress) + u"hnd/options2.html");
}

} // namespace kv
