/*
 * Builds the lister window, scans the installed fonts on load, and fills the lists and the sample
 * grid when a language or a font is chosen. A load runs ScanUnicodeFonts twice over: first with
 * justFonts 1, which collects the families into the hidden lwFonts1 and counts glyphs per
 * language, then with justFonts 2 once per family, which adds its styles to lwFonts2. Each style
 * row's item data is the row of its family in lwFonts1, and lFonts_Click uses that to find a
 * font's styles. The scanning_ flag, set by ScanGuard for the family scan, makes Refresh, language
 * clicks and closing wait, because that scan yields to other events.
 */
#include "viewers/ui/unicode_fonts_lister_window.h"

#include "base/failure.h"
#include "platform/cursor.h"
#include "platform/fonts.h"
#include "platform/qt/qt_text.h"
#include "viewers/ui/font_sample_delegate.h"
#include "viewers/ui/viewer_controls.h"
#include "viewers/uni_fonts.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QResizeEvent>

namespace kv::viewers {

using platform::fromQ;
using platform::toQ;

namespace {

// Marks the family scan as running for its lifetime.
class ScanGuard {
  public:
    // The flag is cleared in the destructor, so scanning_ goes false again even when the scan
    // leaves its block by an exception.
    explicit ScanGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScanGuard() { flag_ = false; }
    // Copying is deleted so that only one guard clears the flag, when the scope that set it ends.
    ScanGuard(const ScanGuard&) = delete;
    ScanGuard& operator=(const ScanGuard&) = delete;

  private:
    bool& flag_;
};

} // namespace

// lLang_Click draws this text in column 1 of every grid row and measures it there to set the row
// height.
Text uniFontSample() {
    return fromCodePoints(
        {0x0B85, 0x0BA9, 0x0BCD, 0x0BAA, 0x0BC7, 0x0020, 0x0B9A, 0x0BBF, 0x0BB5, 0x0BAE, 0x0BCD});
}

// Positions are given in twips and converted by placeTwips. The style list is empty until load
// runs the scan.
koufl::koufl() : styles_(std::make_unique<StyleList>()) {
    setWindowTitle(QStringLiteral("Unicode Fonts Lister"));
    setFont(namedFont("Arial", 9));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    const char* captions[] = {"Language", "Unicode fonts in your system", "Total fonts in your system"};
    // Each row gives left, top, width and height in twips for the label with the same index in
    // captions.
    const int labelPlaces[3][4] = {{120, 120, 1575, 255}, {2640, 120, 4005, 255}, {10200, 120, 4365, 255}};
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(captions[i]), central);
        Label1[i]->setFont(namedFont("Arial", 9, true));
        placeTwips(Label1[i], labelPlaces[i][0], labelPlaces[i][1], labelPlaces[i][2], labelPlaces[i][3]);
    }
    lLang = new QListWidget(central);
    placeTwips(lLang, 120, 360, 2415, 3300);
    lFonts = new QListWidget(central);
    placeTwips(lFonts, 2640, 360, 2580, 3270);

    flxFonts = new widgets::FlexGrid(central);
    placeTwips(flxFonts, 5220, 360, 4830, 3300);
    // Each font draws its own letters only, so a font that lacks a letter shows that it lacks it.
    QFont gridFont = namedFont("Arial", 9);
    gridFont.setStyleStrategy(QFont::NoFontMerging);
    flxFonts->setFont(gridFont);
    sampleDelegate_ = new FontSampleDelegate(flxFonts);
    // Column 0 holds the font name and column 1 the sample, which this delegate draws.
    flxFonts->setItemDelegateForColumn(1, sampleDelegate_);
    flxFonts->setFixedRows(0);
    flxFonts->setFixedCols(0);
    flxFonts->setCols(2);
    flxFonts->setRows(0);
    flxFonts->setSelectionMode(1);
    flxFonts->setFocusRect(0);
    flxFonts->setColWidthMin(150);
    flxFonts->setColWidth(0, 2000);
    flxFonts->setExtendLastCol(true);

    lwFonts2 = new QListWidget(central);
    placeTwips(lwFonts2, 10200, 360, 3135, 3300);
    prbLoadUniFonts = new QProgressBar(central);
    placeTwips(prbLoadUniFonts, 120, 3780, 13230, 375);
    prbLoadUniFonts->setTextVisible(false);
    lwFonts1 = new QListWidget(central);
    // Its row order gives the family index that each style row in lwFonts2 keeps as its item data.
    placeTwips(lwFonts1, 120, 4320, 3135, 450);
    lwFonts1->hide();

    mnuRefresh = menuBar()->addAction(QStringLiteral("Refresh"));
    // The menu bar's height is added so that the central area keeps the full designed height.
    resize(twips(13455), twips(4260) + menuBar()->sizeHint().height());
    // Its designed size is its smallest: smaller, the lists and the grid would be cut.
    setMinimumSize(size());

    // These connections fire on any row change, including those made in code: setCurrentRow(0)
    // during a load runs lLang_Click.
    connect(lLang, &QListWidget::currentRowChanged, this, [this] { lLang_Click(); });
    connect(lFonts, &QListWidget::currentRowChanged, this, [this] { lFonts_Click(); });
    connect(mnuRefresh, &QAction::triggered, this, [this] { mnuRefresh_Click(); });
}

koufl::~koufl() = default;

void koufl::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The lists and the grid grow down with the window, the grid across; the progress bar stays
    // below them, as wide as the window.
    const QWidget* inner = centralWidget();
    const int margin = twips(120);
    // Example in twips: with a central area 4260 high and a bar 375 high, barTop is 4260-120-375 =
    // 3765, and the lists are 3765-120-360 = 3285 high. They are never shorter than 600.
    const int barTop = inner->height() - margin - prbLoadUniFonts->height();
    const int listsHeight = std::max(twips(600), barTop - twips(120) - lLang->y());
    lLang->resize(lLang->width(), listsHeight);
    lFonts->resize(lFonts->width(), listsHeight);
    const int rightWidth = lwFonts2->width();
    lwFonts2->setGeometry(inner->width() - margin - rightWidth, lwFonts2->y(), rightWidth, listsHeight);
    // The count above the list ends where the list ends, wide enough for its longest text.
    const int labelWidth = std::max(rightWidth, Label1[2]->fontMetrics().horizontalAdvance(QStringLiteral(
                                                    " Total fonts (incl. all styles) = 99999")) +
                                                    2 * Label1[2]->margin() + 4);
    Label1[2]->setGeometry(lwFonts2->x() + rightWidth - labelWidth, Label1[2]->y(), labelWidth,
                           Label1[2]->height());
    flxFonts->setGeometry(flxFonts->x(), flxFonts->y(),
                          std::max(twips(1500), lwFonts2->x() - twips(150) - flxFonts->x()), listsHeight);
    prbLoadUniFonts->setGeometry(margin, barTop, inner->width() - 2 * margin, prbLoadUniFonts->height());
}

void koufl::load() {
    reportOnFailure(u"ufl-load", [&] {
        SetUpFormIconCaption(this);
        LoadUniFontsLister();
    });
}

std::vector<Text> koufl::GetLangsLocal() {
    // If the lookup fails, the empty vector passed here is the result.
    return reportOnFailure(u"ufl-GLL", std::vector<Text>{}, [] {
        const auto& names = languageNames();
        return std::vector<Text>(names.begin(), names.end());
    });
}

void koufl::FillLanguageList() {
    // Each step is wrapped on its own, so one failed item does not stop the rest. The last entry
    // added is the one that lLang_Click treats as all languages.
    skipOnFailure([&] { lLang->clear(); });
    for (const Text& name : GetLangsLocal())
        skipOnFailure([&] { lLang->addItem(toQ(name)); });
    skipOnFailure([&] { lLang->addItem(QStringLiteral("All the above languages")); });
}

void koufl::LoadUniFontsLister() {
    reportOnFailure(u"ufl-process", [&] {
        const platform::BusyCursor busy;
        FillLanguageList();
        lwFonts1->clear();
        lwFonts2->clear();
        styles_->clear();
        sampleDelegate_->clear();
        // The order matters: justFonts 1 sends the first call to the family scan, and the guard
        // holds scanning_ true during its yields. Then justFonts 2 makes each later call add one
        // family's styles.
        justFonts = 1;
        prbLoadUniFonts->setValue(prbLoadUniFonts->minimum());
        {
            const ScanGuard guard(scanning_);
            ScanUnicodeFonts({}, 0);
        }
        flxFonts->Clear();
        justFonts = 2;
        // A language chosen during the scan's yields did nothing: start from no choice, so that
        // choosing Tamil always fills the lists.
        ListSetCurSel(lLang, -1);
        // Choosing row 0 fires lLang_Click through the signal, which fills lFonts and the grid for
        // the first language.
        lLang->setCurrentRow(0);
        for (int i = 0; i < lwFonts1->count(); ++i)
            ScanUnicodeFonts(fromQ(lwFonts1->item(i)->text()), i);
        Label1[2]->setText(QStringLiteral(" Total fonts (incl. all styles) = ") +
                           QString::number(lwFonts2->count()));
        lwFonts2->setCurrentRow(0);
    });
}

void koufl::ScanUnicodeFonts(TextView familyName, int familyIndex) {
    reportOnFailure(u"bauf-guf", [&] {
        if (justFonts == 2) {
            for (const FontStyleEntry& style :
                 styles_->addFamily(platform::fontSystem(), familyName, familyIndex)) {
                lwFonts2->addItem(toQ(style.name));
                // The item data goes on the row just added, the last one.
                ListSetItemData(lwFonts2, style.familyIndex, lwFonts2->count() - 1);
            }
            return;
        }
        scanFamilies();
    });
}

void koufl::scanFamilies() {
    lwFonts1->clear();
    const std::vector<Text> families = uniFontFamilies(platform::fontSystem());
    for (const Text& f : families)
        lwFonts1->addItem(toQ(f));
    LangGlyphCountTable& table = LangGlyphCounts();
    // The table rows are numbered from 1. The range's maximum is kept at least 1 so that an empty
    // font list still gives a valid range.
    table.reset(families);
    const int count = table.rowCount();
    prbLoadUniFonts->setRange(1, std::max(count, 1));
    for (int r = 1; r <= count; ++r) {
        // Events are processed on each row so that the bar repaints. This is why scanning_ has to
        // turn away Refresh and language clicks meanwhile.
        QCoreApplication::processEvents();
        prbLoadUniFonts->setValue(r);
        const std::vector<platform::CodeRange> ranges = faceUnicodeRanges(table.name(r));
        // A face with no Unicode ranges keeps the counts it was given by reset.
        if (!ranges.empty()) table.setCounts(r, languageGlyphCounts(ranges));
    }
}

void koufl::lLang_Click() {
    if (scanning_) return;
    reportOnFailure(u"llang-click", [&] {
        const int selected = lLang->currentRow();
        if (selected < 0) return;
        QStringList fonts;
        // The last row is the all-languages entry. It merges every language's fonts, from index 1
        // of each name list, keeps the first one seen and drops the repeats.
        if (selected + 1 == lLang->count()) {
            for (int lang = 0; lang < LanguageCount; ++lang) {
                const std::vector<Text> names = GetLangUniFonts(lang);
                for (std::size_t i = 1; i < names.size(); ++i)
                    if (!fonts.contains(toQ(names[i]), Qt::CaseSensitive)) fonts.push_back(toQ(names[i]));
            }
            lFonts->clear();
            lFonts->addItems(fonts);
            Label1[1]->setText(QStringLiteral("[Tamil...Assamese] Unicode fonts = ") +
                               QString::number(lFonts->count()));
        } else {
            const std::vector<Text> names = GetLangUniFonts(selected);
            for (std::size_t i = 1; i < names.size(); ++i)
                fonts.push_back(toQ(names[i]));
            lFonts->clear();
            lFonts->addItems(fonts);
            Label1[1]->setText(lLang->item(selected)->text() + QStringLiteral(" Unicode fonts = ") +
                               QString::number(lFonts->count()));
        }
        flxFonts->Clear();
        flxFonts->setRows(lFonts->count());
        const int rows = flxFonts->Rows();
        if (rows > 0) {
            // With fill style 1 and the whole sample column selected, every sample cell is set to
            // size 14. Switching back to 0 makes the calls below set one cell each.
            flxFonts->Select(0, 1, rows - 1, 1);
            flxFonts->setFillStyle(1);
            flxFonts->setCellFontSize(14);
            flxFonts->setFillStyle(0);
        }
        const Text sample = uniFontSample();
        for (int i = 0; i < rows; ++i) {
            const Text name = fromQ(lFonts->item(i)->text());
            flxFonts->setTextMatrix(i, 0, name);
            flxFonts->Select(i, 0);
            flxFonts->setCellFontSize(9);
            flxFonts->Select(i, 1);
            flxFonts->setCellFontName(name);
            QFont cellFont = flxFonts->font();
            cellFont.setFamily(toQ(name));
            cellFont.setPointSizeF(flxFonts->CellFontSize());
            const int textHeight = QFontMetrics(cellFont).boundingRect(toQ(sample)).height();
            // The row height is the sample's pixel height turned into twips, plus 150 twips. For
            // example, 20 px at 15 twips per pixel gives 300 + 150 = 450.
            flxFonts->setRowHeight(i, textHeight * flxFonts->twipsPerPixel() + 150);
            flxFonts->setTextMatrix(i, 1, sample);
        }
    });
}

void koufl::lFonts_Click() {
    const int selected = lFonts->currentRow();
    if (selected < 0) return;
    skipOnFailure([&] {
        flxFonts->setRow(selected);
        // The row above the chosen one is put at the top so the chosen row is not at the edge,
        // unless it is row 0.
        flxFonts->setTopRow(selected > 0 ? selected - 1 : selected);
    });
    int familyIndex = -1;
    // familyIndex stays -1 if the lookup fails.
    skipOnFailure([&] { familyIndex = ListFindExact(lwFonts1, fromQ(lFonts->item(selected)->text())); });
    skipOnFailure([&] {
        // The first style whose item data equals the family index is selected. If none matches,
        // the selection stays as it was.
        for (int i = 0; i < lwFonts2->count(); ++i) {
            if (listItemData(lwFonts2, i) == familyIndex) {
                lwFonts2->setCurrentRow(i);
                break;
            }
        }
    });
}

void koufl::mnuRefresh_Click() {
    if (scanning_) return;
    LoadUniFontsLister();
}

void koufl::closeEvent(QCloseEvent* e) {
    // A scan under way still needs the window: it only hides then.
    if (!scanning_ && typingMainWindowClosing()) {
        setAttribute(Qt::WA_DeleteOnClose, true);
        e->accept();
        return;
    }
    e->ignore();
    hide();
}

} // namespace kv::viewers
