/*
 * Builds the koset window: check boxes in three frames, only one of which is shown at a time,
 * chosen from the list `lcat`. The IniKeys table ties boxes to keys of "ko-settings.ini". load()
 * reads the keys group by group through LoadIniSection while LoadingIni holds back click writes,
 * then passes any collected faults to noteUnreadableFile. After loading, a box click writes its
 * value under its key. The two scheme boxes are kept opposite, and ticking the spreadsheet box
 * asks first and sets ExcelTypingMode. GetTekoOptionValue lets other code read the chbTeko boxes.
 */
#include "settings/ui/legacy_settings_window.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "settings/legacy_ini.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <QEvent>
#include <QFont>
#include <QSignalBlocker>

namespace kv {

using platform::fromQ;

// Becomes 1 only after Yes to the spreadsheet question, and 0 when the box is unticked or the
// question is declined.
int ExcelTypingMode = 0;

std::optional<int> GetTekoOptionValue(long index) {
    // A failure in reaching the window or reading the box gives no value, as an index outside
    // chbTeko does.
    try {
        auto& w = forms::instance<koset>();
        if (index < 0 || index >= long(w.chbTeko.size())) return std::nullopt;
        return checkValue(w.chbTeko[std::size_t(index)]);
    } catch (...) {
        return std::nullopt;
    }
}

namespace {
// The frame starts hidden until ShowSettingsCategory shows it.
QFrame* makeFrame(QWidget* parent, int widthTw, int heightTw) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    f->resize(twips(widthTw), twips(heightTw));
    auto* border = new QFrame(f);
    border->setFrameShape(QFrame::Box);
    border->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #C0C0FF; }"));
    // For example, a 4635 × 2745 frame gets a 4515 × 2595 border at (60, 90).
    border->setGeometry(twips(60), twips(90), twips(widthTw - 120), twips(heightTw - 150));
    border->lower();
    f->hide();
    return f;
}

QLabel* makeLabel(QWidget* parent, const QString& text, int leftTw, int topTw, bool bold) {
    auto* l = new QLabel(text, parent);
    QFont font = l->font();
    font.setBold(bold);
    l->setFont(font);
    l->move(twips(leftTw), twips(topTw));
    return l;
}

void separatorLine(QWidget* parent, int topTw) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twips(240), twips(topTw), twips(4155), 2);
}

// Which box array a key's box lives in.
enum class BoxArray { General, Tamil, Tamil99, LangsAll };

// A key of "ko-settings.ini" and its box. The load step asks for the keys group by group in this
// order, and a box's click writes its value under its key. A strict key's value goes straight into
// its box, so a value that is no number ends the group's loading; any other key's bad value is
// passed over and the next key is read. Either is noted with the file (core/unreadable_files.h).
struct IniKey {
    TextView group;
    TextView key;
    BoxArray boxes;
    std::size_t index;
    bool strict = false;
};

// Order matters. Groups load in the order of their first key, and within "OtherLangs-Phonetics",
// Classic is read before chCh.
constexpr IniKey IniKeys[] = {
    {u"General", u"StartKorvelSilently", BoxArray::General, 1},
    {u"General", u"OnCloseMinimizeKorvel", BoxArray::General, 2},
    // The spreadsheet box, under a start-up name that the stored files keep.
    {u"General", u"StartKorvelMinimized", BoxArray::General, 3},
    {u"General", u"BalloonTipAtStartup", BoxArray::General, 4},
    {u"Tamil-Phonetics", u"ExcludeH", BoxArray::Tamil, 0, true},
    {u"Tamil-Phonetics", u"TamilNumeralsConversion", BoxArray::Tamil, 1, true},
    {u"Tamil-Net99", u"ConsecutiveAgaraUyirmeys", BoxArray::Tamil99, 0},
    // Only Classic is stored; the Modern box is its opposite.
    {u"OtherLangs-Phonetics", u"Classic", BoxArray::LangsAll, 1},
    {u"OtherLangs-Phonetics", u"chCh", BoxArray::LangsAll, 0},
    {u"OtherLangs-Any", u"UseMyOwnKeyboardLayout", BoxArray::LangsAll, 3},
};

QCheckBox* boxOf(const koset& w, const IniKey& k) {
    switch (k.boxes) {
    case BoxArray::General:
        return w.chbTekoGeneral[k.index];
    case BoxArray::Tamil:
        return w.chbTeko[k.index];
    case BoxArray::Tamil99:
        return w.chbTeko99[k.index];
    case BoxArray::LangsAll:
        return w.chbTekoLangsAll[k.index];
    }
    return nullptr;
}

// The box at index, or nullptr outside the array.
template <std::size_t N> QCheckBox* boxAt(const std::array<QCheckBox*, N>& boxes, int index) {
    return index >= 0 && std::size_t(index) < N ? boxes[std::size_t(index)] : nullptr;
}
} // namespace

Text koset::excelQuestion() {
    return u"This option has to be ticked only if you face issues in typing in 'Microsoft EXCEL' and 'Not "
           u"Otherwise'. So, are you SURE YOU WISH TO TICK this option?\r\n\r\nImportant Note:\r\nIf you "
           u"choose to "
           u"select 'Yes' now, then REMEMBER to untick this option again, without fail, whenever you need to "
           u"type "
           u"in applications other than MS-Excel.";
}

QCheckBox* koset::makeBox(QWidget* parent, const QString& caption, int leftTw, int topTw, int widthTw,
                          bool ticked) {
    auto* b = new QCheckBox(caption, parent);
    // Every box is 300 twips tall.
    b->setGeometry(twips(leftTw), twips(topTw), twips(widthTw), twips(300));
    b->setChecked(ticked);
    return b;
}

koset::koset() {
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Shape1 = new QFrame(this);
    Shape1->setGeometry(twips(120), twips(150), twips(2445), twips(1665));
    Shape1->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #C0C0FF; background: white; }"));
    lcat = new QListWidget(this);
    lcat->setGeometry(twips(270), twips(270), twips(2145), twips(1395));
    // The filter lets key presses on the list record the row before it moves.
    lcat->installEventFilter(this);

    frameTeko[0] = makeFrame(this, 4635, 2745);
    frameTeko[1] = makeFrame(this, 4635, 1875);
    frameTeko[2] = makeFrame(this, 4635, 3015);
    const char* titles[] = {"General", "Tamil", "Other Languages"};
    for (std::size_t i = 0; i < 3; ++i) {
        frameTitle[i] = new QLabel(QString::fromLatin1(titles[i]), frameTeko[i]);
        frameTitle[i]->setAlignment(Qt::AlignCenter);
        // The title spans the frame's width and is 240 twips tall.
        frameTitle[i]->setGeometry(0, 0, frameTeko[i]->width(), twips(240));
    }

    const QString general[] = {QStringLiteral("Start Korvel+ along with Windows"),
                               QStringLiteral("Start Korvel+ silently (i.e. show it's tray icon alone)"),
                               QStringLiteral("Click 'X' (Close) button to minimize Korvel+ to tray"),
                               QStringLiteral("Effect typing in 'Microsoft Excel' mode"),
                               QStringLiteral("Show balloon-tip info at Korvel+ startup")};
    for (std::size_t i = 0; i < 5; ++i)
        chbTekoGeneral[i] = makeBox(frameTeko[0], general[i], 240, 350 + 450 * int(i), 4300, false);

    makeLabel(frameTeko[1], QStringLiteral("Phonetics (Transliteration) Input Mode"), 240, 330, true);
    chbTeko[0] =
        makeBox(frameTeko[1], QStringLiteral("Exclude 'h' in words like Bhairavar"), 360, 700, 4200, true);
    chbTeko[1] = makeBox(frameTeko[1], QStringLiteral("Tamil Signs and Numerals ON for Ma, Mb, Mc, etc."),
                         360, 1150, 4200, true);
    // Below the frame's height: never visible.
    makeLabel(frameTeko[1], QStringLiteral("TamilNet99 Input Mode"), 240, 2115, true);
    chbTeko99[0] = makeBox(frameTeko[1], QStringLiteral("'Automatic Pulli' rule"), 360, 2570, 4200, true);
    // Outside every frame, invisible, kept ticked; nothing reads them.
    chbTeko[2] =
        makeBox(this, QStringLiteral("Conversion for words ending with e, o, s, y"), 0, 0, 4200, true);
    chbTeko[3] = makeBox(this, QStringLiteral("No 'L, R, N' at start of word"), 0, 0, 4200, true);
    chbTeko[4] = makeBox(this, QStringLiteral("Use back`quote as mey-uyir separator"), 0, 0, 4200, true);
    for (std::size_t i = 2; i < 5; ++i)
        chbTeko[i]->hide();

    chbTekoLangsAll[1] =
        makeBox(frameTeko[2], QStringLiteral("Classic transliteration scheme"), 240, 350, 4300, true);
    chbTekoLangsAll[2] =
        makeBox(frameTeko[2], QStringLiteral("Modern transliteration scheme"), 240, 800, 4300, false);
    separatorLine(frameTeko[2], 1230);
    chbTekoLangsAll[0] =
        makeBox(frameTeko[2], QStringLiteral("ch, Ch ( enable/disable 'ch' also behaving like 'c' )"), 240,
                1350, 4300, false);
    separatorLine(frameTeko[2], 1800);
    chbTekoLangsAll[3] =
        makeBox(frameTeko[2], QStringLiteral("Use my own keyboard layout"), 240, 1950, 4300, false);

    // Every box gets a click handler, including the hidden chbTeko[2..4] and chbTekoGeneral[0].
    // Those have no key in IniKeys, so their clicks write nothing.
    for (int i = 0; i < 5; ++i) {
        onCheckClick(chbTekoGeneral[std::size_t(i)], [this, i] { chbTekoGeneral_Click(i); });
        onCheckClick(chbTeko[std::size_t(i)], [this, i] { chbTeko_Click(i); });
    }
    onCheckClick(chbTeko99[0], [this] { chbTeko99_Click(0); });
    for (int i = 0; i < 4; ++i)
        onCheckClick(chbTekoLangsAll[std::size_t(i)], [this, i] { chbTekoLangsAll_Click(i); });
    connect(lcat, &QListWidget::currentRowChanged, this, [this](int) { lcat_Click(); });
}

void koset::load() {
    reportOnFailure(u"koset - Load", [&] {
        lcat->setFrameShape(QFrame::NoFrame);
        IniPath = dodirerFolder() + u"inis/ko-settings.ini";
        // Setting a box in code raises its click handler. This flag keeps those handlers from
        // writing back what was just read.
        LoadingIni = true;
        // A file that cannot be read, or is damaged, is noted by its reader and keeps every box's
        // design state; what is wrong with its values is noted once, with the first fault.
        if (!readSettingsDataText(IniPath).empty()) {
            std::vector<Text> faults;
            for (std::size_t i = 0; i < std::size(IniKeys); ++i)
                if (i == 0 || IniKeys[i].group != IniKeys[i - 1].group)
                    LoadIniSection(IniPath, IniKeys[i].group, faults);
            noteUnreadableFile(IniPath, faults);
        }
        LoadingIni = false;
        // Cleared so that no earlier ignore request swallows the user's first real click.
        IgnoreNextGeneralClick = false;
        // The ":" rows are separators that lcat_Click steps over.
        lcat->addItems({QStringLiteral("GENERAL"), QStringLiteral(":"), QStringLiteral("TAMIL"),
                        QStringLiteral(":"), QStringLiteral("OTHER LANGUAGES")});
        lcat->setCurrentRow(0);
        setFixedSize(twips(7455), twips(3795));
    });
    // Reset again outside the guarded block, so a failure during loading cannot leave click writes
    // disabled.
    LoadingIni = false;
}

koset::IniRead koset::ReadIniValue(TextView key, TextView defaultValue, TextView path) {
    return reportOnFailure(u"L-Settings 1", IniRead{}, [&] {
        std::vector<Text> lines;
        // The result is ignored. An unreadable file leaves `lines` empty, and the default is
        // returned.
        readLegacyLines(path, lines); // read as its rewrite reads it
        const Text value = iniValueOf(lines, key, defaultValue);
        // With an empty default, a missing key and an empty value both give length 0, which
        // callers treat as absent.
        return IniRead{value, long(value.size())};
    });
}

void koset::WriteIniValue(TextView key, TextView value, TextView path) {
    reportOnFailure(u"W-Setting 1", [&] {
        std::vector<Text> lines;
        // The file is never created, and one that cannot be read is never rewritten.
        if (!readLegacyLines(path, lines)) return;
        // Nothing is written when the key is absent, the line already holds the value, or the
        // value is blank.
        if (!replaceIniLine(lines, key, value)) return;
        writeLegacyLines(path, lines);
    });
}

// The group is not used: the key is matched on the first line with that name anywhere in the file.
void koset::WriteIniSetting(TextView path, TextView /*group*/, TextView key, int value) {
    reportOnFailure(u"W2-Setting", [&] { WriteIniValue(key, numberText(value), path); });
}

void koset::LoadIniCheck(TextView path, TextView key, QCheckBox* box, bool& found,
                         std::vector<Text>& faults) {
    const IniRead r = ReadIniValue(key, u"", path);
    // An absent or empty value leaves the box in its design state and `found` unchanged.
    if (r.length == 0) return;
    const auto n = parseWholeNumber(r.value);
    if (!n) {
        faults.push_back(u"the value of " + Text(key) + u" is no number: " + r.value);
        return;
    }
    // A value that is no box state is passed over.
    skipOnFailure([&] { setCheckValue(box, *n); });
    // `found` is set even when the box rejected the number.
    found = true;
}

void koset::LoadIniSection(TextView path, TextView group, std::vector<Text>& faults) {
    bool found = false, ended = false;
    const bool ok = reportOnFailure(u"L2-Settings", [&] {
        for (const IniKey& k : IniKeys) {
            if (k.group != group) continue;
            QCheckBox* box = boxOf(*this, k);
            if (!k.strict) {
                LoadIniCheck(path, k.key, box, found, faults);
            } else if (const IniRead r = ReadIniValue(k.key, u"", path); r.length != 0) {
                const auto n = parseWholeNumber(r.value);
                if (!n) {
                    // Goes straight into its box: the group's loading ends there.
                    faults.push_back(u"the value of " + Text(k.key) + u" is no number: " + r.value);
                    // `ended` suppresses the "none of the settings" fault. The return leaves the
                    // loop, skipping the group's remaining keys.
                    ended = true;
                    return;
                }
                setCheckValue(box, *n);
                found = true;
            }
            // After Classic is handled, Modern is set to its opposite: Classic 0 gives Modern 1,
            // and anything else gives Modern 0. This runs even when Classic had no value, so
            // Modern follows Classic's design state.
            if (box == chbTekoLangsAll[1]) {
                setCheckValue(chbTekoLangsAll[2], 0);
                if (checkValue(chbTekoLangsAll[1]) == 0) setCheckValue(chbTekoLangsAll[2], 1);
            }
        }
    });
    // The group is reported as empty only when its loading finished without a failure or an early
    // end and no key had a value.
    if (ok && !ended && !found) faults.push_back(u"it holds none of the [" + Text(group) + u"] settings");
}

void koset::writeBoxSetting(QCheckBox* box) {
    // The value is written under every key whose box is this one. A box with no key writes
    // nothing.
    for (const IniKey& k : IniKeys)
        if (box && boxOf(*this, k) == box) WriteIniSetting(IniPath, k.group, k.key, checkValue(box));
}

void koset::chbTeko_Click(int index) {
    if (LoadingIni) return;
    writeBoxSetting(boxAt(chbTeko, index));
}

void koset::chbTeko99_Click(int index) {
    if (LoadingIni) return;
    writeBoxSetting(boxAt(chbTeko99, index));
}

void koset::chbTekoLangsAll_Click(int index) {
    if (LoadingIni) return;
    // A box tagged during the code-driven flip below is passed over, so flipping one scheme box
    // does not write through the other's handler.
    if (index < 0 || index > 3 || !tagOf(chbTekoLangsAll[std::size_t(index)]).isEmpty()) return;
    auto& boxes = chbTekoLangsAll;
    if (index == 1 || index == 2) {
        // The two scheme boxes stay opposite; only "Classic" is stored.
        QCheckBox* other = boxes[index == 1 ? 2 : 1];
        // For example, ticking Modern (index 2, value 1) unticks Classic and writes Classic=0.
        const int clicked = checkValue(boxes[std::size_t(index)]);
        setTag(other, QStringLiteral("no click"));
        skipOnFailure([&] { setCheckValue(other, clicked == 0 ? 1 : 0); });
        setTag(other, QString());
        // Only Classic has a key, so it is written whichever of the two was clicked.
        writeBoxSetting(boxes[1]);
        return;
    }
    writeBoxSetting(boxes[std::size_t(index)]);
}

void koset::chbTekoGeneral_Click(int index) {
    if (LoadingIni) return;
    // This flag is set just before the box is unticked in code further down, so the click that
    // untick raises is passed over here.
    if (IgnoreNextGeneralClick) {
        IgnoreNextGeneralClick = false;
        return;
    }
    if (index != 3) {
        // Box 0 has no key, so its click writes nothing.
        writeBoxSetting(boxAt(chbTekoGeneral, index));
        return;
    }
    QCheckBox* box = chbTekoGeneral[3];
    // The spreadsheet box decides: unticking always leaves spreadsheet mode, ticking asks first.
    if (checkValue(box) == 0) {
        writeBoxSetting(box);
        ExcelTypingMode = 0;
        return;
    }
    // Cancel is treated as No.
    const auto answer = platform::showMessageBox(excelQuestion(), AppTitle, platform::MsgButtons::YesNoCancel,
                                                 platform::MsgIcon::Question);
    if (answer == platform::MsgResult::Yes) {
        writeBoxSetting(box);
        ExcelTypingMode = 1;
    } else {
        ExcelTypingMode = 0;
        IgnoreNextGeneralClick = true;
        // Nothing is written, so the file keeps its earlier value for the box.
        setCheckValue(box, 0);
    }
}

void koset::ShowSettingsCategory() {
    const QListWidgetItem* item = lcat->currentItem();
    const QString text = item ? item->text().toLower() : QString();
    int chosen = -1;
    if (text == QLatin1String("general"))
        chosen = 0;
    else if (text == QLatin1String("tamil"))
        chosen = 1;
    else if (text == QLatin1String("other languages"))
        chosen = 2;
    // A ":" row matches no category. lcat_Click moves off it right after.
    if (chosen < 0) {
        frameTeko[0]->hide();
        frameTeko[1]->hide();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (i == chosen) {
            // The chosen frame sits right of Shape1 at 2 × 120 + 2445 = 2685 twips, level with
            // Shape1's top.
            frameTeko[std::size_t(i)]->move(twips(2 * 120 + 2445), Shape1->y());
            frameTeko[std::size_t(i)]->show();
        } else {
            frameTeko[std::size_t(i)]->hide();
        }
    }
}

void koset::SelectCategoryIndex(QListWidget* list, int index) {
    reportOnFailure(u"SL-Index", [&] {
        {
            // Signals are blocked so the row change does not run lcat_Click again. The category is
            // shown explicitly just after.
            const QSignalBlocker block(list);
            list->setCurrentRow(index);
        }
        ShowSettingsCategory();
    });
}

void koset::lcat_Click() {
    reportOnFailure(u"lcat - Clk", [&] {
        ShowSettingsCategory();
        const int index = lcat->currentRow();
        // Odd rows are separators. Moving down (the last row is lower) skips to index + 1,
        // otherwise to index - 1. For example, a down key from row 0 lands on row 1 and goes on to
        // row 2.
        if (index >= 0 && index % 2 == 1)
            SelectCategoryIndex(lcat, LastCategoryIndex < index ? index + 1 : index - 1);
    });
}

void koset::lcat_KeyDown() {
    // The filter runs before the list handles the key, so this holds the row before the move.
    LastCategoryIndex = lcat->currentRow();
}

bool koset::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lcat && e->type() == QEvent::KeyPress) lcat_KeyDown();
    // The key is passed on rather than consumed here, so the list still moves its selection.
    return QDialog::eventFilter(watched, e);
}

} // namespace kv
