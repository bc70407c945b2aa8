/*
 * Runs the Tamil font converter's main window. The constructor places every control in pixels,
 * then moves all of them down by the menu bar's height, and only then connects their handlers.
 * load() reads the converter data, fills the encoding and Unicode font lists, reuses or
 * regenerates the system fonts list, fills the quote lists, applies Settings.txt, and only then
 * sets IsLoaded. Choosing a From or To encoding goes through selectEncoding, which lists the
 * matching NonUnicode fonts, refills the quote lists and saves the list rows. Every setting is
 * read and written through the ConverterSettings table. Convert and CQ run through runConversion,
 * which passes a snapshot of choices() and a WindowConverterView that reports progress;
 * converting_ and QPointer guard the runs that yield.
 */
#include "word_tools/ui/fonts_converter_window.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "base/whole_number.h"
#include "core/app_info.h"
#include "core/keyed_settings.h"
#include "core/shell_open.h"
#include "core/unreadable_files.h"
#include "platform/cursor.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "winkit/about_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/window_placement.h"
#include "word_tools/convert_commands.h"
#include "word_tools/converter_lists.h"
#include "word_tools/ui/tool_links.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace kv::wordtools {

using platform::fromQ;
using platform::toQ;

namespace {

// The caption of load's message box about the changed fonts.
constexpr char16_t Title[] = u"Korvel++";
// The lowest height lblPerc takes, and the floor fitProgressLabel keeps.
constexpr int ProgressLabelHeight = 28;
// Stored in ConverterDataFolder: a header line, then one line per installed font (blank for a
// vertical font). load() compares its line count minus one with the number of installed fonts.
constexpr char16_t FontsListFile[] = u"KorvelPlus-WinFontsList.txt";
constexpr char16_t FontsListHeader[] = u"List of all fonts present in the system";
constexpr char16_t UniQuotesTip[] =
    u"Listed hereunder (displayed in 'Arial' font) are the quotes used in general in 'Unicode' texts, viz. "
    u"'single' quote, 'double' quote and the 4 'decorative' quotes";

// Copies each row's text, in row order, for choices().
std::vector<Text> listEntries(const QListWidget* list) {
    std::vector<Text> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(fromQ(list->item(i)->text()));
    return out;
}

// Selects a list row as code does: the list's click handler runs when the row changes.
void selectRow(QListWidget* list, int row) {
    // A row of -1 (an empty list or one with no current row) or a saved index past the end fails
    // here. cmdSwap skips such a step, and LoadConverterSettings reports it with its line number.
    if (row < 0 || row >= list->count())
        throw FailureError(failure_no::InvalidCall, u"Invalid property value");
    list->setCurrentRow(row);
}

// The converter's settings: each key with what its value sets on loading and the value stored.
struct ConverterSettingRow {
    TextView key;
    // Gets the file's whole number, narrowed to int.
    void (*load)(frmConverter& w, int v);
    // Gives the text that SaveConverterSetting stores for the key.
    Text (*current)(const frmConverter& w);
};

// Loading and saving both go through this table. A key that SaveConverterSetting is given but the
// table lacks writes nothing, and the table's size is the count LoadConverterSettings expects to
// find.
const ConverterSettingRow ConverterSettings[] = {
    {u"From Index", [](frmConverter& w, int v) { selectRow(w.lbxFrom, v); },
     [](const frmConverter& w) { return numberText(w.lbxFrom->currentRow()); }},
    {u"To Index", [](frmConverter& w, int v) { selectRow(w.lbxTo, v); },
     [](const frmConverter& w) { return numberText(w.lbxTo->currentRow()); }},
    {u"Uni Index", [](frmConverter& w, int v) { selectRow(w.lbxUniFonts, v); },
     [](const frmConverter& w) { return numberText(w.lbxUniFonts->currentRow()); }},
    {u"NonUni Index",
     [](frmConverter& w, int v) {
         // With no NonUnicode fonts listed (the lists are still loading, or both sides are
         // Unicode), the saved index is not applied; the From list's current row goes back through
         // selectRow instead.
         if (w.lbxNonUniFonts->count() == 0)
             selectRow(w.lbxFrom, w.lbxFrom->currentRow()); // the From entry is selected again
         else
             selectRow(w.lbxNonUniFonts, v);
     },
     [](const frmConverter& w) { return numberText(w.lbxNonUniFonts->currentRow()); }},
    {u"IrRiRee Form", [](frmConverter& w, int v) { SetCheckSilently(w.chbNewForm, v); },
     [](const frmConverter& w) { return numberText(checkValue(w.chbNewForm)); }},
    {u"Plain Text", [](frmConverter& w, int v) { SetCheckSilently(w.chbConvertAsPlainText, v); },
     [](const frmConverter& w) { return numberText(checkValue(w.chbConvertAsPlainText)); }},
    {u"Vowel Signs", [](frmConverter& w, int v) { SetCheckSilently(w.chbVowelSigns, v); },
     [](const frmConverter& w) { return numberText(checkValue(w.chbVowelSigns)); }},
    {u"Quotes Format",
     [](frmConverter& w, int v) { (v == 1 ? w.optNormalQ : w.optDecorQ)->setChecked(true); },
     [](const frmConverter& w) { return Text(w.optNormalQ->isChecked() ? u"1" : u"2"); }},
};

// The tooltip of both corner logos, set in load().
constexpr char16_t Motto[] =
    u"Korvel - A MultiLingual, MultiFont, MultiKeyboard Typing App - An ExtraOrdinary Tamil Fonts "
    u"Converter - AND, much much more.....";

// What a conversion writes into the window. A yield may see the window closed; the conversion then
// goes on to its end without it.
class WindowConverterView : public ConverterView {
  public:
    explicit WindowConverterView(frmConverter& w) : w_(&w) {}
    void setProgress(TextView caption) override {
        if (w_) w_->setProgress(caption);
    }
    void yield() override {
        if (w_)
            w_->yield();
        else
            QApplication::processEvents();
    }

  private:
    QPointer<frmConverter> w_;
};

} // namespace

frmConverter::frmConverter() {
    setObjectName(QStringLiteral("frmConverter"));
    setWindowTitle(QStringLiteral("Korvel's Tamil Fonts Converter (To convert MS Word docs Directly)"));
    setFont(arialFont(9));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);

    auto* all =
        new QLabel(QStringLiteral("Unicode-to-NonUnicode     |     NonUnicode-to-NonUnicode     |     "
                                  "NonUnicode-to-Unicode"),
                   this);
    all->setObjectName(QStringLiteral("lblAll"));
    all->setAlignment(Qt::AlignCenter);
    all->setGeometry(44, 8, 672, 18);
    // picKorvel[1] sits at the left and [2] at the right; slot 0 stays null.
    for (int i = 1; i <= 2; ++i) {
        auto* pic = new widgets::ClickLabel(this);
        pic->setObjectName(QStringLiteral("picKorvel_%1").arg(i));
        pic->setPixmap(productLogo(24));
        pic->setGeometry(i == 1 ? 10 : 726, 4, 24, 24);
        picKorvel[std::size_t(i)] = pic;
        connect(pic, &widgets::ClickLabel::clicked, this, [this, i] { picKorvel_Click(i); });
    }

    // Each list gets an unnamed heading label 20 px above it.
    auto list = [&](const char* name, const char* head, int x, int w) {
        auto* l = new QLabel(QString::fromLatin1(head), this);
        l->setGeometry(x, 34, w, 18);
        auto* box = new QListWidget(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(x, 54, w, 200);
        return box;
    };
    lbxFrom = list("lbxFrom", "From this Font Encoding", 10, 170);
    lbxTo = list("lbxTo", "To this Font Encoding", 250, 170);
    lbxUniFonts = list("lbxUniFonts", "Select From/To Uni Font", 430, 155);
    lbxNonUniFonts = list("lbxNonUniFonts", "Select From/To NonUni Font", 595, 155);

    cmdSwap = new widgets::CommandButton(QStringLiteral("< >"), this);
    cmdSwap->setObjectName(QStringLiteral("cmdSwap"));
    cmdSwap->setFont(arialFont(9, true));
    cmdSwap->setToolTip(QStringLiteral("Swap Encodings"));
    cmdSwap->setGeometry(186, 54, 58, 28);
    // One letter per line fits the tall, narrow button, which is also the default button.
    cmdConvert = new widgets::CommandButton(QStringLiteral("C\nO\nN\nV\nE\nR\nT"), this);
    cmdConvert->setObjectName(QStringLiteral("cmdConvert"));
    cmdConvert->setFont(arialFont(9, true));
    cmdConvert->setDefault(true);
    cmdConvert->setGeometry(186, 88, 58, 166);

    lblPerc = new QLabel(QStringLiteral("100%"), this);
    lblPerc->setObjectName(QStringLiteral("lblPerc"));
    lblPerc->setAlignment(Qt::AlignCenter);
    lblPerc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblPerc->setWordWrap(true);
    // As tall as the buttons beside it; a longer caption makes it taller.
    lblPerc->setGeometry(10, 262, 370, ProgressLabelHeight);
    cmdGenFontsList = new widgets::CommandButton(QStringLiteral("Regenerate Fonts List"), this);
    cmdGenFontsList->setObjectName(QStringLiteral("cmdGenFontsList"));
    cmdGenFontsList->setGeometry(390, 262, 160, 28);
    const char* aboutHelp[3] = {"License", "About", "Help"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new widgets::CommandButton(QString::fromLatin1(aboutHelp[i]), this);
        b->setObjectName(QStringLiteral("cmdAboutHelp_%1").arg(i));
        b->setGeometry(560 + i * 64, 262, 60, 28);
        cmdAboutHelp[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdAboutHelp_Click(i); });
    }

    auto* quotes = new QGroupBox(QStringLiteral("Quotes"), this);
    quotes->setObjectName(QStringLiteral("fraQuotes"));
    quotes->setGeometry(10, 298, 150, 70);
    optNormalQ = new QRadioButton(QStringLiteral("Normal"), quotes);
    optNormalQ->setObjectName(QStringLiteral("optNormalQ"));
    optNormalQ->setGeometry(10, 20, 120, 20);
    optNormalQ->setChecked(true);
    optDecorQ = new QRadioButton(QStringLiteral("Decorative"), quotes);
    optDecorQ->setObjectName(QStringLiteral("optDecorQ"));
    optDecorQ->setGeometry(10, 42, 120, 20);

    auto combo = [&](const char* name, int x) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFont(arialFont(20.25));
        c->setGeometry(x, 306, 70, 44);
        return c;
    };
    cmbFromQuote = combo("cmbFromQuote", 170);
    auto* to = new QLabel(QStringLiteral("to"), this);
    to->setObjectName(QStringLiteral("Label1"));
    to->setGeometry(245, 318, 20, 20);
    cmbToQuote = combo("cmbToQuote", 268);
    // Shows the same entries as cmbToQuote in Arial; cmbToQuote_Click keeps the two at one index.
    cmbToQuoteEng = combo("cmbToQuoteEng", 343);
    cmdConvertQuotes = new widgets::CommandButton(QStringLiteral("CQ"), this);
    cmdConvertQuotes->setObjectName(QStringLiteral("cmdConvertQuotes"));
    cmdConvertQuotes->setToolTip(QStringLiteral(
        "Convert the existing quotes in your document to NonUnicode quotes, according to your own "
        "choice, ideally after effecting any 'Unicode to NonUnicode' conversion"));
    cmdConvertQuotes->setGeometry(420, 312, 40, 32);

    auto box = [&](const char* name, const char* caption, int y) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(480, y, 270, 22);
        return c;
    };
    chbNewForm = box("chbNewForm", "New form of  'ir, ri, ree'", 300);
    chbNewForm->setChecked(true);
    chbVowelSigns = box("chbVowelSigns", "Convert vowel signs", 324);
    chbConvertAsPlainText = box("chbConvertAsPlainText", "Convert As Plain Text", 348);

    lblLove[1] = new widgets::ClickLabel(QStringLiteral("Love is God . Humility is Power"), this);
    lblLove[1]->setGeometry(10, 376, 300, 20);
    lblLove[2] = new widgets::ClickLabel(QStringLiteral("Humility is God . Love is Power"), this);
    lblLove[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblLove[2]->setGeometry(450, 376, 300, 20);
    // A white patch in the gap between the two mottos (x 340 to 420). It is created before
    // picKorvel1, so the logo is drawn over it.
    picWhitener = new QLabel(this);
    picWhitener->setObjectName(QStringLiteral("picWhitener"));
    picWhitener->setStyleSheet(QStringLiteral("background: white; border: none;"));
    picWhitener->setGeometry(340, 374, 80, 24);
    picKorvel1 = new widgets::ClickLabel(this);
    picKorvel1->setObjectName(QStringLiteral("picKorvel1"));
    picKorvel1->setPixmap(productLogo(22));
    picKorvel1->setAlignment(Qt::AlignCenter);
    picKorvel1->setGeometry(340, 375, 80, 22);
    lblwAnbeSivam = new widgets::ClickLabel(QStringLiteral("Love . Love . Love"), this);
    lblwAnbeSivam->setObjectName(QStringLiteral("lblwAnbeSivam"));
    lblwAnbeSivam->setAlignment(Qt::AlignCenter);
    lblwAnbeSivam->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblwAnbeSivam->setGeometry(10, 402, 740, 22);
    lblwAnbeSivam->installEventFilter(this);
    for (int i = 1; i <= 2; ++i) {
        lblLove[std::size_t(i)]->setObjectName(QStringLiteral("lblLove_%1").arg(i));
        lblLove[std::size_t(i)]->installEventFilter(this);
        connect(lblLove[std::size_t(i)], &widgets::ClickLabel::clicked, this,
                [this, i] { lblLove_Click(i); });
    }
    connect(lblwAnbeSivam, &widgets::ClickLabel::clicked, this, [this] { lblwAnbeSivam_Click(); });
    connect(picKorvel1, &widgets::ClickLabel::clicked, this, [this] { picKorvel1_Click(); });

    // The menu bar stands above the controls placed so far.
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // A size smaller than the controls', so that the four shown captions fit the window's width.
    menuBar->setFont(arialFont(8));
    // An item with a null handler, or a hidden one, exists only as a named action; nothing is
    // connected to it.
    auto item = [&](const char* name, const QString& caption, bool visible, void (frmConverter::*handler)()) {
        QAction* a = menuBar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(visible);
        if (handler) connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuKorvel = item("mnuKorvel", QStringLiteral("Korvel (") + toQ(SiteHost) + QStringLiteral(")"), true,
                     &frmConverter::mnuKorvel_Click);
    mnuUniqueSince2K = item("mnuUniqueSince2K", QStringLiteral("Unique . Since 2000"), true,
                            &frmConverter::mnuUniqueSince2K_Click);
    mnuTrailblazing = item("mnuTrailblazing", QStringLiteral("Unique"), false, nullptr);
    mnuSince2K = item("mnuSince2K", QStringLiteral("Since 2000"), false, &frmConverter::mnuSince2K_Click);
    mnuAll =
        item("mnuAll",
             QStringLiteral("FeatureRich . PowerPacked . Easy . Swift . Simple . UserFriendly . Innovative"),
             true, &frmConverter::mnuAll_Click);
    mnuLasa = item("mnuLasa", QStringLiteral("A Saga of Love"), true, &frmConverter::mnuLasa_Click);
    mnuFriend = item("mnuFriend", QStringLiteral("UserFriendly"), false, nullptr);
    mnuRich = item("mnuRich", QStringLiteral("Feature Rich"), false, nullptr);
    mnuPower = item("mnuPower", QStringLiteral("Power Packed"), false, nullptr);
    mnuInno = item("mnuInno", QStringLiteral("Innovative"), false, nullptr);
    mnuUnique = item("mnuUnique", QStringLiteral("Unique"), false, nullptr);
    mnuAbout = item("mnuAbout", QStringLiteral("About"), false, nullptr);
    QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
    mnuHelp = help->menuAction();
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->setVisible(false);
    mniAbout = help->addAction(QStringLiteral("About Korvel"));
    mniAbout->setObjectName(QStringLiteral("mniAbout"));
    connect(mniAbout, &QAction::triggered, this, &frmConverter::mniAbout_Click);
    // Every direct child but the bar moves down by its height; controls inside the Quotes group
    // move with the group. With a 22 px bar, lblPerc ends at y 284 and the window is 452 px high.
    const int barHeight = menuBar->sizeHint().height();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != menuBar) child->move(child->x(), child->y() + barHeight);
    menuBar->setGeometry(0, 0, 760, barHeight);
    setFixedSize(760, 430 + barHeight);

    // Connected only after setup, so the constructor's own setChecked calls save nothing.
    connect(lbxFrom, &QListWidget::currentRowChanged, this, [this] { lbxFrom_Click(); });
    connect(lbxTo, &QListWidget::currentRowChanged, this, [this] { lbxTo_Click(); });
    connect(lbxUniFonts, &QListWidget::currentRowChanged, this, [this] { lbxUniFonts_Click(); });
    connect(lbxNonUniFonts, &QListWidget::currentRowChanged, this, [this] { lbxNonUniFonts_Click(); });
    connect(cmbToQuote, &QComboBox::currentIndexChanged, this, [this] { cmbToQuote_Click(); });
    connect(cmdSwap, &QPushButton::clicked, this, [this] { cmdSwap_Click(); });
    connect(cmdConvert, &QPushButton::clicked, this, [this] { cmdConvert_Click(); });
    connect(cmdConvertQuotes, &QPushButton::clicked, this, [this] { cmdConvertQuotes_Click(); });
    connect(cmdGenFontsList, &QPushButton::clicked, this, [this] { cmdGenFontsList_Click(); });
    onCheckClick(chbConvertAsPlainText, [this] { chbConvertAsPlainText_Click(); });
    onCheckClick(chbNewForm, [this] { SaveConverterSetting(u"IrRiRee Form"); });
    onCheckClick(chbVowelSigns, [this] { SaveConverterSetting(u"Vowel Signs"); });
    // A switch toggles both radio buttons; saving only for the one turned on writes the file once.
    connect(optNormalQ, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SaveConverterSetting(u"Quotes Format");
    });
    connect(optDecorQ, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SaveConverterSetting(u"Quotes Format");
    });
}

// Depends on ConverterDataFolder, which load() sets.
Text frmConverter::settingsFile() const {
    return ConverterDataFolder + u"Settings.txt";
}

void frmConverter::load() {
    // cmdGenFontsList_Click yields, so the window may be closed and deleted while this runs; self
    // turns null then.
    const QPointer<frmConverter> self(this);
    reportOnFailure(u"App Load", [&] {
        SetUpForm(this, true, false);
        ConverterDataFolder = converterDataFolder();
        linksFolder = GetParentFolder(ConverterDataFolder);
        setWindowTitle(windowTitle() + QStringLiteral(" | '") + toQ(u"கொர்வேல்") + QStringLiteral("'") +
                       toQ(u"யின் தமிழ் எழுத்துரு மாற்றி") + QStringLiteral(" | ") +
                       QString::fromLatin1(KAVIREL_VERSION_TEXT) + QStringLiteral(", ") +
                       typingMainWindowTag());
        lblwAnbeSivam->setText(toQ(u"அன்பே சிவம் . பணிவே சக்தி     (\u0BE8)     பணிவே சிவம் . அன்பே சக்தி"));
        for (int i = 1; i <= 2; ++i)
            picKorvel[std::size_t(i)]->setToolTip(toQ(Motto));
        // A data file missing or damaged ends the load step with the report that names it.
        data_ = loadConverterData(ConverterDataFolder);
        {
            // With signals blocked, filling and selecting row 0 does not run the click handlers,
            // which would refill lists and save settings before the settings are read.
            const QSignalBlocker a(lbxFrom), b(lbxTo), c(lbxUniFonts);
            for (const Text& e : data_.encodings) {
                lbxFrom->addItem(toQ(e));
                lbxTo->addItem(toQ(e));
            }
            for (const Text& f :
                 unicodeFontEntries(data_, [](TextView font) { return IsFontInstalled(font); }))
                lbxUniFonts->addItem(toQ(f));
            if (lbxFrom->count()) lbxFrom->setCurrentRow(0);
            if (lbxTo->count()) lbxTo->setCurrentRow(0);
            lbxUniFonts->setCurrentRow(0);
        }
        const Text listFile = ConverterDataFolder + FontsListFile;
        const long fontCount = long(platform::fontSystem().enumerateFonts(u"").size());
        if (fileExists(listFile)) {
            const Text content = readTextFile(listFile);
            // An empty file gives no lines, so highest is -1 and the list is always regenerated. A
            // file of 301 lines (the header and 300 fonts) matches 300 installed fonts.
            WinFonts = content.empty() ? std::vector<Text>{} : splitLines(content);
            const long highest = long(WinFonts.size()) - 1;
            // Any difference, fonts added or removed, regenerates the list.
            if (highest != fontCount) {
                platform::showMessageBox(
                    u"Fonts have got added or deleted in your system recently (Earlier - " +
                        numberText(highest) + u". Now - " + numberText(fontCount) +
                        u"). Hence, will regenerate the 'Fonts List' which may take a few "
                        u"seconds",
                    Title);
                cmdGenFontsList_Click();
            }
        } else {
            cmdGenFontsList_Click();
        }
        if (!self) return; // closed while the regeneration yielded
        // The quote lists are filled before the settings are applied. From here on, rows selected
        // by the settings run lbxTo_Click, but lbxFrom_Click still returns early until IsLoaded is
        // set.
        FillUnicodeQuotes();
        FillNonUnicodeQuotes();
        LoadConverterSettings();
        IsLoaded = true;
        // A saved NonUnicode From side with "Unicode" on the To side: its fonts are listed now, as
        // the From list could not list them while the window was loading.
        if (lbxFrom->currentRow() > 0 && lbxNonUniFonts->count() == 0) lbxFrom_Click();
    });
}

// Row 0 is Unicode, as load's comment puts it. Choosing it on one side hands the work to the other
// side when that side is NonUnicode, so the fonts of whichever side is NonUnicode get listed. For
// example, From set to 0 with To at 2 runs lbxTo_Click, which lists the fonts matching
// searchPatterns[2].
void frmConverter::selectEncoding(QListWidget* side, QListWidget* other, bool fromSide) {
    const int k = side->currentRow();
    if (k == 0) {
        if (other->currentRow() != 0) {
            if (fromSide)
                lbxTo_Click();
            else
                lbxFrom_Click();
        } else {
            // Both sides are Unicode, so there are no NonUnicode fonts to offer; only a change on
            // the To side refills the quote lists.
            lbxNonUniFonts->clear();
            if (!fromSide) {
                FillUnicodeQuotes();
                FillNonUnicodeQuotes();
            }
        }
        SaveListIndexes();
        return;
    }
    // Keeps lbxNonUniFonts_Click from running for each cleared or added row; the quote lists are
    // refilled once, below.
    const QSignalBlocker quiet(lbxNonUniFonts);
    lbxNonUniFonts->clear();
    // Patterns are indexed by encoding row; .at() throws when the data has fewer patterns than
    // rows, and the caller reports it.
    const std::vector<Text> fonts = nonUnicodeFontEntries(WinFonts, data_.searchPatterns.at(std::size_t(k)));
    for (const Text& f : fonts)
        lbxNonUniFonts->addItem(toQ(f));
    if (!fonts.empty()) ListSetCurSel(lbxNonUniFonts, 0);
    FillUnicodeQuotes();
    FillNonUnicodeQuotes();
    SaveListIndexes();
}

void frmConverter::lbxFrom_Click() {
    // Only the From side waits for IsLoaded; load() catches up on it when it finishes.
    if (!IsLoaded) return;
    reportOnFailure(u"LF1", [&] { selectEncoding(lbxFrom, lbxTo, true); });
}

void frmConverter::lbxTo_Click() {
    reportOnFailure(u"LTo", [&] { selectEncoding(lbxTo, lbxFrom, false); });
}

void frmConverter::lbxUniFonts_Click() {
    SaveListIndexes();
}

void frmConverter::lbxNonUniFonts_Click() {
    reportOnFailure(u"LNUF", [&] {
        FillNonUnicodeQuotes();
        SaveListIndexes();
    });
}

void frmConverter::cmbToQuote_Click() {
    // Keeps the Arial copy on the same row as the NonUnicode quote list.
    reportOnFailure(u"Tq1", [&] { ComboSetCurSel(cmbToQuoteEng, cmbToQuote->currentIndex()); });
}

void frmConverter::cmdSwap_Click() {
    // The NonUnicode font and From rows are read first, because selecting new rows runs the click
    // handlers, which rebuild the font list and reset its row. Each step may fail alone without
    // stopping the rest. Example: From 0, To 3, font 2 becomes From 3 and To 0, and then font row
    // 2 is selected again, if the new list has that row.
    int font = -1, from = -1;
    skipOnFailure([&] { font = lbxNonUniFonts->currentRow(); });
    skipOnFailure([&] { from = lbxFrom->currentRow(); });
    skipOnFailure([&] { selectRow(lbxFrom, lbxTo->currentRow()); });
    skipOnFailure([&] { selectRow(lbxTo, from); });
    skipOnFailure([&] { selectRow(lbxNonUniFonts, font); });
}

void frmConverter::chbConvertAsPlainText_Click() {
    if (isTaggedIgnore(chbConvertAsPlainText)) return;
    if (chbConvertAsPlainText->isChecked() && !plainTextOptionAccepted())
        chbConvertAsPlainText->setChecked(false); // runs this handler again
    SaveConverterSetting(u"Plain Text");
}

void frmConverter::SaveListIndexes() {
    // Each key reads and rewrites the settings file, so this makes four passes.
    for (const char16_t* key : {u"From Index", u"To Index", u"Uni Index", u"NonUni Index"})
        SaveConverterSetting(key);
}

void frmConverter::FillUnicodeQuotes() {
    reportOnFailure(u"FillUniQ", [&] {
        // Blocked while the list is cleared and refilled.
        const QSignalBlocker quiet(cmbFromQuote);
        cmbFromQuote->clear();
        if (!quotesApply(lbxFrom->currentRow(), lbxTo->currentRow())) {
            cmbFromQuote->setToolTip(QStringLiteral(
                "This list will get filled with quotes (used in general in 'Unicode' texts, viz. "
                "'single' quote, 'double' quote and the 4 'decorative' quotes) only when you do "
                "Unicode-to-NonUnicode conversion and not otherwise"));
            return;
        }
        for (const Text& q : unicodeQuoteEntries())
            cmbFromQuote->addItem(toQ(q));
        cmbFromQuote->setFont(arialFont(20));
        cmbFromQuote->setToolTip(toQ(UniQuotesTip));
        ComboSetCurSel(cmbFromQuote, 0);
        // Sets the Arial copy's size together with the Unicode quotes, leaving its family as it
        // is.
        QFont f = cmbToQuoteEng->font();
        f.setPointSizeF(20);
        cmbToQuoteEng->setFont(f);
    });
}

void frmConverter::FillNonUnicodeQuotes() {
    reportOnFailure(u"FNUQ", [&] {
        // Blocked, so cmbToQuote_Click does not run while the lists change; both lists are set to
        // row 0 explicitly below.
        const QSignalBlocker a(cmbToQuote), b(cmbToQuoteEng);
        if (!quotesApply(lbxFrom->currentRow(), lbxTo->currentRow())) {
            const QString tip =
                QStringLiteral("This list will get filled (with quotes from the NonUnicode font "
                               "selected above) only when you do 'Unicode-to-NonUnicode conversion' "
                               "and not otherwise");
            cmbToQuote->setToolTip(tip);
            cmbToQuoteEng->setToolTip(tip);
            cmbToQuote->clear();
            cmbToQuoteEng->clear();
            return;
        }
        const int t = lbxTo->currentRow();
        // The quote glyphs and the display font are taken from the To encoding's row; the font is
        // that row's default font, not the font selected in the list.
        const Text line = data_.quoteGlyphs.at(std::size_t(t));
        cmbToQuote->clear();
        cmbToQuoteEng->clear();
        const std::optional<std::vector<Text>> quotes = nonUnicodeQuoteEntries(line);
        // The lists stay empty, as just cleared, unless the glyph line yields entries and a
        // NonUnicode font is selected.
        if (quotes && lbxNonUniFonts->currentRow() >= 0) {
            QFont glyphs(toQ(data_.defaultFonts.at(std::size_t(t))));
            glyphs.setPointSize(24);
            cmbToQuote->setFont(glyphs);
            const QString tip =
                QStringLiteral("Listed hereunder are the quotes available in the 'NonUnicode' font "
                               "selected above (") +
                glyphs.family();
            cmbToQuote->setToolTip(tip + QStringLiteral(")"));
            cmbToQuoteEng->setToolTip(tip + QStringLiteral(") but displayed in Arial font"));
            for (const Text& e : *quotes) {
                cmbToQuote->addItem(toQ(e));
                cmbToQuoteEng->addItem(toQ(e));
            }
            ComboSetCurSel(cmbToQuote, 0);
            ComboSetCurSel(cmbToQuoteEng, 0);
        } else {
            const QString tip =
                QStringLiteral("This list will get filled (with quotes from the NonUnicode font "
                               "selected above) only when the selected font is present in your "
                               "system and it has at least one quote in it");
            cmbToQuote->setToolTip(tip);
            cmbToQuoteEng->setToolTip(tip);
        }
    });
}

void frmConverter::LoadConverterSettings() {
    // A value that is missing or no number keeps its box's default, and the file is named with
    // what is wrong once the window is shown; the other values are read.
    const Text path = settingsFile();
    const KeyedSettingsFile file = KeyedSettingsFile::read(path);
    std::vector<Text> faults;
    std::size_t found = 0;
    for (std::size_t i = 1; i < file.lines().size(); ++i)
        for (const ConverterSettingRow& row : ConverterSettings) {
            if (file.keyAt(i) != row.key) continue;
            ++found;
            if (file.endsBeforeValueOf(i)) {
                faults.push_back(noValueFault(row.key, i));
                continue;
            }
            long value = 0;
            if (!wholeNumberOf(file.valueAfter(i), value)) {
                faults.push_back(valueIsNoNumberFault(row.key, i, file.valueAfter(i)));
                continue;
            }
            // The value is narrowed to int, and a failing load (such as a row out of range) is
            // reported under this line's number.
            reportOnFailure(u"TFC - LdS " + numberText(long(i)), [&] { row.load(*this, int(value)); });
        }
    // Cut short at a line break: the settings after it are not there.
    if (found < std::size(ConverterSettings) && faults.empty())
        faults.push_back(cutShortFault(found, std::size(ConverterSettings)));
    // A file that could not be read at all has been reported or noted by its reader.
    if (!file.lines().empty()) noteUnreadableFile(path, faults);
}

// Reads the whole file, replaces the one key's value with the control's current state, and writes
// it back; a key missing from the table leaves the file unchanged.
void frmConverter::SaveConverterSetting(TextView key) {
    reportOnFailure(u"TFC - WrS", [&] {
        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(settingsFile());
        for (const ConverterSettingRow& row : ConverterSettings)
            if (row.key == key) file.put(key, row.current(*this));
        file.write(settingsFile());
    });
}

// A copy of the controls' state, so a conversion that yields is not affected by later changes to
// the controls. toEntry stays empty when To has no current item.
ConverterChoices frmConverter::choices() const {
    ConverterChoices c;
    c.convertAsPlainText = chbConvertAsPlainText->isChecked();
    c.convertVowelSigns = chbVowelSigns->isChecked();
    c.normalQuotes = optNormalQ->isChecked();
    c.newIrRiReeForm = chbNewForm->isChecked();
    c.encodings = listEntries(lbxFrom);
    c.fromIndex = lbxFrom->currentRow();
    c.toIndex = lbxTo->currentRow();
    if (lbxTo->currentItem()) c.toEntry = fromQ(lbxTo->currentItem()->text());
    c.nonUniFonts = listEntries(lbxNonUniFonts);
    c.nonUniIndex = lbxNonUniFonts->currentRow();
    c.uniFonts = listEntries(lbxUniFonts);
    c.uniIndex = lbxUniFonts->currentRow();
    c.defaultFonts = data_.defaultFonts;
    c.searchPatterns = data_.searchPatterns;
    c.fromQuote = fromQ(cmbFromQuote->currentText());
    c.toQuote = fromQ(cmbToQuote->currentText());
    c.toQuoteEntries = std::size_t(cmbToQuote->count());
    c.useFreshWord = UseFreshWord;
    return c;
}

void frmConverter::setProgress(TextView caption) {
    lblPerc->setText(toQ(caption));
    fitProgressLabel();
}

// A long caption (the characters a conversion left, by name) wraps in the window's font: the label
// grows to hold its lines, what stands below it moves down and the window grows, as far as the
// screen allows; a short one gives the room back.
void frmConverter::fitProgressLabel() {
    int wanted = std::max(ProgressLabelHeight, lblPerc->heightForWidth(lblPerc->width()));
    if (const QScreen* s = screen()) {
        const int frame = frameGeometry().height() - height();
        const int room = s->availableGeometry().height() - frame - (height() - lblPerc->height());
        wanted = std::max(ProgressLabelHeight, std::min(wanted, room));
    }
    const int grow = wanted - lblPerc->height();
    if (grow == 0) return;
    // Taken before the resize, so only the controls below the old bottom move.
    const int below = lblPerc->geometry().bottom();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->y() > below) child->move(child->x(), child->y() + grow);
    lblPerc->resize(lblPerc->width(), wanted);
    setFixedSize(width(), height() + grow);
    // A window grown past the screen's bottom edge moves up.
    moveInsideTheScreen(this);
}

void frmConverter::yield() {
    QApplication::processEvents();
}

template <class Run> void frmConverter::runConversion(Run&& run) {
    if (converting_) return; // a conversion yields to the message loop: no second one meanwhile
    converting_ = true;
    // The window may be deleted while the run yields; converting_ is reset only if it still
    // exists.
    const QPointer<frmConverter> self(this);
    WindowConverterView view(*this);
    run(view); // the window's controls are read before the first yield
    if (self) converting_ = false;
}

void frmConverter::cmdConvert_Click() {
    runConversion([this](ConverterView& view) { ConvertDocument(choices(), view, UseFreshWord); });
}

void frmConverter::cmdConvertQuotes_Click() {
    runConversion([this](ConverterView& view) { ConvertQuotes(choices(), view); });
}

void frmConverter::cmdGenFontsList_Click() {
    const QPointer<frmConverter> self(this);
    reportOnFailure(u"GFL", [&] {
        const std::vector<platform::FontRecord> fonts = platform::fontSystem().enumerateFonts(u"");
        const std::size_t n = fonts.size();
        // Slot 0 holds the header, and slot i+1 holds font i. A vertical font leaves a blank line
        // there, which keeps the line count equal to the font count for load's check.
        WinFonts.assign(n + 1, Text());
        WinFonts[0] = FontsListHeader;
        const Text busy = u"(Re)Generating the fonts list... Please wait...";
        setProgress(busy);
        platform::BusyCursor wait;
        for (std::size_t i = 0; i < n; ++i) {
            if (!platform::isVerticalFont(fonts[i])) WinFonts[i + 1] = platform::familyListName(fonts[i]);
            // Progress is shown every 100 fonts, rounded down. With 250 fonts, i = 200 shows 80%.
            if (i % 100 == 0) {
                setProgress(busy + u" " + numberText(long(double(i) / double(n) * 100)) + u"%");
                yield();
                if (!self) return; // the window was closed meanwhile; the file keeps its content
            }
        }
        setProgress(u"Fonts list generation process completed.");
        // The file is written only after every font is listed; a run cut short by a close leaves
        // the old file as it was.
        WriteTextFileInEncoding(ConverterDataFolder + FontsListFile, join(WinFonts, u"\r\n"), 3);
    });
}

// The tag names the caller in a failure report.
void frmConverter::showAbout(const char16_t* tag) {
    reportOnFailure(tag, [&] { forms::instance<frmAbout>().showModalOver(this); });
}

void frmConverter::cmdAboutHelp_Click(int index) {
    reportOnFailure(u"Ahc", [&] { openLicenseAboutOrHelp(this, linksFolder, index); });
}

void frmConverter::lblLove_Click(int) {
    mnuLasa_Click();
}

void frmConverter::lblwAnbeSivam_Click() {
    mnuLasa_Click();
}

void frmConverter::picKorvel_Click(int) {
    showAbout(u"pAc1");
}

void frmConverter::picKorvel1_Click() {
    showAbout(u"pA1");
}

void frmConverter::mnuKorvel_Click() {
    reportOnFailure(u"MnuKorvel", [&] {
        forms::instance<frmAbout>().showModalOver(this);
        // The site opens after showModalOver returns.
        OpenUrl(SiteAddress);
    });
}

void frmConverter::mnuUniqueSince2K_Click() {
    reportOnFailure(u"Us2K", [] {
        // Both pages are opened, one after the other.
        OpenUrl(sitePage(u"unique"));
        OpenUrl(sitePage(u"story"));
    });
}

void frmConverter::mnuAll_Click() {
    reportOnFailure(u"MnuAll", [] { OpenUrl(sitePage(u"plus")); });
}

void frmConverter::mnuLasa_Click() {
    reportOnFailure(u"Mnulasa", [] { OpenUrl(sitePage(u"motto#love-all-serve-all")); });
}

void frmConverter::mnuSince2K_Click() {
    showAbout(u"Mnus2k");
}

void frmConverter::mniAbout_Click() {
    showAbout(u"About");
}

bool frmConverter::eventFilter(QObject* watched, QEvent* e) {
    // The mottos show the hand pointer while hovered.
    if (watched == lblLove[1] || watched == lblLove[2] || watched == lblwAnbeSivam) {
        auto* label = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::Enter) label->setCursor(Qt::PointingHandCursor);
        if (e->type() == QEvent::Leave) label->unsetCursor();
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace kv::wordtools
