/*
 * Shows every character of one font in a ten-column grid (flx1), beside a list of fonts (flxFonts)
 * and above a strip of search, display and copy controls. The grid reads its cells through
 * CharGridSource from the TurboCharacters table in chars_. A click or row change in the font list
 * runs flxFonts_CellClick, which sets the grid's font and calls LoadFontCharacters to refill
 * chars_ and rebind the grid. Moving in the grid runs flx1_EnterCell, which updates the corner,
 * the code box and the large character box. The window must be built and then load() called; the
 * FontLoading, QuietFontText, FontTextErasing and busy_ fields keep handlers from acting while a
 * load or a text change made by the code is under way.
 */
#include "viewers/ui/turbo_font_viewer_window.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "core/app_info.h"
#include "core/shell_open.h"
#include "core/unicode_helpers.h"
#include "platform/cursor.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "viewers/ui/unicode_fonts_lister_window.h"
#include "viewers/ui/viewer_controls.h"
#include "widgets/controls.h"
#include "winkit/font_list_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/grid_helpers.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCharFormat>

namespace kv::viewers {

using platform::fromQ;
using platform::toQ;

namespace {

// The narrowest the window may be, in pixels: Form_Resize widens a narrower window back to this
// and skips that round of layout.
constexpr int MinWidthPx = 1000;

// Draws each character cell as the grid does and its code number over it: grey, small, along the
// top right of the cell. Numbers under Win1252+U are the bytes of the characters that have one.
class CodeOverlayDelegate : public QStyledItemDelegate {
  public:
    // Wraps the delegate the grid already had: that delegate still draws each cell, and chars_
    // refers to the window's own table, read at paint time for its encoding.
    CodeOverlayDelegate(QAbstractItemDelegate* cells, const TurboCharacters& chars, QObject* parent)
        : QStyledItemDelegate(parent), cells_(cells), chars_(chars) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cell is drawn first so that the number lies on top of it.
        cells_->paint(painter, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // A cell with no character gets no number.
        if (text.isEmpty()) return;
        const std::int32_t code = CodePointOfText(fromQ(text));
        const Text number =
            chars_.encoding() == TvEncoding::Win1252U ? Win1252CodeText(code) : numberText(code);
        QRect band = option.rect;
        // The band is the top fifth of the cell, at least 1 pixel high, ending 6 pixels in from
        // the right edge: a 40-pixel cell gives an 8-pixel band and an 8-pixel font, while a
        // 30-pixel cell gives a 6-pixel band and the font stays at its 7-pixel floor.
        band.setHeight(std::max(1, option.rect.height() / 5));
        band.setRight(option.rect.right() - 6);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(std::max(7, band.height()));
        painter->save();
        painter->setFont(f);
        painter->setPen(QColor(150, 150, 150));
        // TextDontClip lets a number taller or wider than the band still show whole.
        painter->drawText(band, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, toQ(number));
        painter->restore();
    }
    // Sizes come from the wrapped delegate, so the overlay changes no row or column size.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return cells_->sizeHint(option, index);
    }

  private:
    QAbstractItemDelegate* cells_;
    const TurboCharacters& chars_;
};

// Case-insensitive prefix test, used by findFontRow for the font name box.
bool startsWithIgnoringCase(const QString& text, const QString& prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

// The character grid's cells, computed from the character tables.
class kotv::CharGridSource : public widgets::FlexDataSource {
  public:
    // Record r and field f map to row r + 1 and column f + 1 of the table, since row 0 and column
    // 0 are the grid's fixed header; so there is one record fewer than the table has rows.
    explicit CharGridSource(const TurboCharacters& chars) : chars_(chars) {}
    int GetFieldCount() override { return 10; }
    int GetRecordCount() override { return chars_.Rows() - 1; }
    Text GetFieldName(int field) override { return numberText(field); }
    Text GetData(int field, int record) override { return chars_.cellText(record + 1, field + 1); }
    // Writes are dropped: the grid's cells are read-only.
    void SetData(int, int, const Text&) override {}
    Text GetToolTip(int field, int record) override { return chars_.cellToolTip(record + 1, field + 1); }
    bool GetRecordLabel(int record, Text& label) override {
        // Each record's label comes from the table's label for its row.
        label = TurboCharacters::rowLabel(record + 1);
        return true;
    }

  private:
    const TurboCharacters& chars_;
};

// What a load asks of the window.
class kotv::Steps : public TurboLoadSteps {
  public:
    // Lets events run during a load so the window stays live; this is why handlers check
    // FontLoading and why closeEvent checks busy_.
    void yield() override { QCoreApplication::processEvents(); }
    // Falls back to the name itself when the lister knows no family for it or the lookup fails;
    // this call may create the lister.
    Text companionFamily(TextView fontName) override {
        Text family(fontName);
        skipOnFailure([&] {
            const Text found = styleFamily(forms::instance<koufl>(), fontName);
            if (!found.empty()) family = found;
        });
        return family;
    }
    Text familyOfStyle(TextView fontName) override {
        // Unlike companionFamily, asks only a lister already loaded, and gives an empty result
        // otherwise.
        Text family;
        if (forms::isLoaded<koufl>())
            skipOnFailure([&] { family = styleFamily(forms::instance<koufl>(), fontName); });
        return family;
    }

  private:
    // The lister's family of a style name; empty for a family's own name or an unknown one.
    static Text styleFamily(koufl& lister, TextView fontName) {
        // lwFonts1 holds family names and lwFonts2 style names, each style's item data being the
        // index of its family in lwFonts1.
        if (ListFindExact(lister.lwFonts1, fontName) >= 0) return {};
        const int style = ListFindExact(lister.lwFonts2, fontName);
        if (style < 0) return {};
        const int index = listItemData(lister.lwFonts2, style);
        // An index outside lwFonts1 is treated as no family.
        if (index < 0 || index >= lister.lwFonts1->count()) return {};
        return fromQ(lister.lwFonts1->item(index)->text());
    }
};

kotv::kotv()
    : chars_(std::make_unique<TurboCharacters>()), source_(std::make_unique<CharGridSource>(*chars_)) {
    setWindowTitle(QStringLiteral("Turbo Font Viewer"));
    setFont(namedFont("Arial", 9));
    setWindowState(Qt::WindowMaximized);
    // The size the window takes when it is no longer maximized, converted from twips.
    resize(twips(16725), twips(9510));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    flx1 = new widgets::FlexGrid(central);
    placeTwips(flx1, 120, 120, 12255, 8055);
    fixedFont_ = namedFont("Arial", 9);
    flx1->setFontFixed(fixedFont_);
    // Lets the user resize the grid's columns and rows; the exact modes are the grid's own
    // numbered settings.
    flx1->setAllowUserResizing(2);
    flx1->setRowSizingMode(1);
    flx1->setFocusRect(2);
    // Keeps each character row at least 72 twips high.
    flx1->setRowHeightMin(72);
    // The grid owns the overlay, which wraps its previous delegate.
    flx1->setItemDelegate(new CodeOverlayDelegate(flx1->itemDelegate(), *chars_, flx1));

    fraFontsArea = new QWidget(central);
    placeTwips(fraFontsArea, 12480, 0, 4215, 8175);
    lblChars = new QLabel(fraFontsArea);
    placeTwips(lblChars, 120, 120, 1800, 255);
    // Beside the count, in what is left of the area's width: on two lines.
    chkEnglish =
        new widgets::WrappingCheckBox(QStringLiteral("Show all font names in English"), fraFontsArea);
    // The box's width is what is left of the 4215-twip area after its 2040-twip left edge and a
    // 60-twip margin: 2115 twips.
    placeTwips(chkEnglish, 2040, 60, 4215 - 2040 - 60, 450);
    tFont = new QLineEdit(QStringLiteral("Font Name"), fraFontsArea);
    placeTwips(tFont, 120, 600, 3975, 375);
    // Key presses in the name box reach tFont_KeyDown through eventFilter.
    tFont->installEventFilter(this);
    flxFonts = new widgets::FlexGrid(fraFontsArea);
    placeTwips(flxFonts, 120, 960, 3975, 6720);
    flxFonts->setFont(namedFont("Arial", 14.25));
    // A single column with no fixed row or column: each row is one font name, filled in by
    // ListFonts.
    flxFonts->setFixedRows(0);
    flxFonts->setFixedCols(0);
    flxFonts->setCols(1);
    flxFonts->setRows(0);
    flxFonts->setSelectionMode(1);
    flxFonts->setFocusRect(0);
    // Keeps the lone column at least 240 twips wide and lets it stretch to the grid's right edge.
    flxFonts->setColWidthMin(240);
    flxFonts->setExtendLastCol(true);
    flxFonts->setShowInfoTips(true);
    lblFonts = new QLabel(fraFontsArea);
    placeTwips(lblFonts, 120, 7920, 3975, 255);

    fraSuperb = new QWidget(central);
    placeTwips(fraSuperb, 0, 8040, 15015, 1215);
    // Index 0 is empty so that buttons 1 to 4 carry the same numbers bwSrch_Click switches on:
    // First, Prev, Next, Last.
    const char* steps[] = {"", "First", "Prev", "Next", "Last"};
    // Each pair is {left, top} in twips: First (120, 240) and Last (840, 240) form the top row,
    // Prev (120, 720) and Next (840, 720) the bottom.
    const int stepPlaces[5][2] = {{0, 0}, {120, 240}, {120, 720}, {840, 720}, {840, 240}};
    for (int i = 1; i <= 4; ++i) {
        bwSrch[std::size_t(i)] = new QPushButton(QString::fromLatin1(steps[i]), fraSuperb);
        placeTwips(bwSrch[std::size_t(i)], stepPlaces[i][0], stepPlaces[i][1], 675, 375);
        bwSrch[std::size_t(i)]->setAutoDefault(true); // Enter presses it, as Space does
        // Each button passes its own index 1 to 4 to bwSrch_Click.
        connect(bwSrch[std::size_t(i)], &QPushButton::clicked, this, [this, i] { bwSrch_Click(i); });
    }
    // Tab goes along the rows as they stand: First, Last above; Prev, Next below.
    setTabOrder(bwSrch[1], bwSrch[4]);
    setTabOrder(bwSrch[4], bwSrch[2]);
    setTabOrder(bwSrch[2], bwSrch[3]);
    const char* searches[] = {"Search By Number", "Search By Character", "Constituent Characters"};
    // Narrower than first designed, as are the controls after them, so that the row fits a screen 1024
    // pixels wide.
    const int searchPlaces[3][4] = {{1680, 240, 1000, 435}, {2760, 0, 1400, 435}, {4260, 0, 1600, 435}};
    // Each place is {left, top, width, height} in twips; the labels wrap and sit at the bottom of
    // their box, just above their input.
    for (std::size_t i = 0; i < lblSrch.size(); ++i) {
        lblSrch[i] = new QLabel(QString::fromLatin1(searches[i]), fraSuperb);
        lblSrch[i]->setWordWrap(true);
        lblSrch[i]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        placeTwips(lblSrch[i], searchPlaces[i][0], searchPlaces[i][1], searchPlaces[i][2],
                   searchPlaces[i][3]);
    }
    // Starts at 65, the code looked up when tUnival_KeyUp first runs.
    tUnival = new QLineEdit(QStringLiteral("65"), fraSuperb);
    tUnival->setAlignment(Qt::AlignCenter);
    placeTwips(tUnival, 1680, 720, 1000, 375);
    tUnival->installEventFilter(this);
    rtbUniChar = new QTextEdit(fraSuperb);
    rtbUniChar->setFont(namedFont("Arial", 11.25));
    rtbUniChar->setAcceptRichText(false);
    // A search box for a character: Tab goes on to the next control rather than being searched for.
    rtbUniChar->setTabChangesFocus(true);
    placeTwips(rtbUniChar, 2760, 480, 1400, 615);
    rtbUniChar->installEventFilter(this);
    rtbUniCharHas = new QTextEdit(fraSuperb);
    rtbUniCharHas->setReadOnly(true);
    placeTwips(rtbUniCharHas, 4260, 480, 1600, 615);

    lblDisplay = new QLabel(QStringLiteral("Display Layout"), fraSuperb);
    placeTwips(lblDisplay, 6000, 120, 3200, 255);
    auto* fraDisplay = new QWidget(fraSuperb);
    placeTwips(fraDisplay, 6000, 420, 1600, 675);
    auto* fraEncoding = new QWidget(fraSuperb);
    placeTwips(fraEncoding, 7680, 420, 1600, 675);
    // Index 0 is empty so that options 1 to 4 match the indices LoadFontCharacters reads: 2 is
    // Positional and 4 is Win1252+U.
    const char* options[] = {"", "Consolidated ", "Positional", "Unicode", "Win1252+U"};
    for (int i = 1; i <= 4; ++i) {
        // Two frames make two separate exclusive groups: layout (1, 2) and encoding (3, 4).
        QWidget* frame = i <= 2 ? fraDisplay : fraEncoding;
        optDisplay[std::size_t(i)] = new QRadioButton(QString::fromLatin1(options[i]), frame);
        // Odd options sit at the top of their frame and even ones 330 twips below.
        placeTwips(optDisplay[std::size_t(i)], 0, (i - 1) % 2 * 330, 1600, 300);
    }
    // By default the layout is Consolidated and the encoding Unicode.
    optDisplay[1]->setChecked(true);
    optDisplay[3]->setChecked(true);
    for (int i = 1; i <= 4; ++i)
        connect(optDisplay[std::size_t(i)], &QRadioButton::clicked, this, [this] { optDisplay_Click(); });

    tHex = new QPlainTextEdit(fraSuperb);
    tHex->setReadOnly(true);
    tHex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeTwips(tHex, 9360, 240, 855, 855);
    rtbChar = new QTextEdit(fraSuperb);
    rtbChar->setReadOnly(true);
    // Its note is sized to fit: no scroll bar takes its width, and no word is broken.
    rtbChar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rtbChar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rtbChar->setWordWrapMode(QTextOption::WordWrap);
    rtbChar->setFont(namedFont("Arial", 20.25));
    placeTwips(rtbChar, 10320, 240, 1095, 855);
    // The caption wraps onto two lines in the button's width.
    bCopy = new widgets::CommandButton(QStringLiteral("Copy The Selected Characters"), fraSuperb);
    bCopy->setAutoDefault(true);
    placeTwips(bCopy, 11520, 240, 2040, 855);
    // The size controls start 120 twips right of the copy button's right edge.
    const int sizeLeft = bCopy->x() + bCopy->width() + twips(120);
    lblChangeFontSize = new QLabel(QStringLiteral("Change Table Font Size"), fraSuperb);
    lblChangeFontSize->setWordWrap(true);
    lblChangeFontSize->setGeometry(sizeLeft, 0, twips(1400), twips(435));
    lSize = new QListWidget(fraSuperb);
    lSize->setFont(namedFont("MS Sans Serif", 8.25));
    lSize->setGeometry(sizeLeft, twips(480), twips(700), twips(615));
    // The strip grows, if needed, to hold the size list plus 1500 twips.
    fraSuperb->resize(std::max(fraSuperb->width(), sizeLeft + twips(1500)), fraSuperb->height());

    QMenu* optionsMenu = menuBar()->addMenu(QStringLiteral("Options"));
    mniFromBmpOnly = optionsMenu->addAction(QStringLiteral("Show characters from BMP alone"));
    mniFromBmpOnly->setCheckable(true);
    // Ticked by default; mniFromBmpOnly_Click asks before letting it be unticked.
    mniFromBmpOnly->setChecked(true);
    mniAllStyles = optionsMenu->addAction(QStringLiteral("Show fonts' all styles"));
    mniAllStyles->setCheckable(true);
    mnuHelp = menuBar()->addAction(QStringLiteral("Help"));

    connect(flxFonts, &widgets::FlexGrid::CellClick, this,
            [this](int, int, int button) { flxFonts_CellClick(button); });
    connect(flxFonts, &widgets::FlexGrid::RowColChange, this, [this] { flxFonts_EnterCell(); });
    connect(flx1, &widgets::FlexGrid::RowColChange, this, [this] { flx1_EnterCell(); });
    connect(tFont, &QLineEdit::textChanged, this, [this] { tFont_Change(); });
    onCheckClick(chkEnglish, [this] { chkEnglish_Click(); });
    // Picking a size sets the grid's font size through lSize_Click.
    connect(lSize, &QListWidget::currentRowChanged, this, [this] { lSize_Click(); });
    connect(bCopy, &QPushButton::clicked, this, [this] { bCopy_Click(); });
    connect(mniFromBmpOnly, &QAction::triggered, this, [this] { mniFromBmpOnly_Click(); });
    connect(mniAllStyles, &QAction::triggered, this, [this] { mniAllStyles_Click(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
}

kotv::~kotv() {
    // The grid asks its source until it goes.
    flx1->setFlexDataSource(nullptr);
}

// Must follow the constructor: it fills the code tables, binds the grid, fills the size and font
// lists and loads the first font.
void kotv::load() {
    const platform::BusyCursor busy;
    reportOnFailure(u"tv-load", [&] {
        SetUpFormIconCaption(this);
        // The Win1252 tables must be ready before any cell or number is shown under Win1252+U.
        InitWin1252Tables();
        for (QTextEdit* box : {rtbUniChar, rtbUniCharHas, rtbChar})
            box->setAlignment(Qt::AlignHCenter);
        flx1->setShowInfoTips(false);
        flx1->setFlexDataSource(source_.get());
        // Columns 0 to 10: the fixed label column and the ten character columns.
        for (int c = 0; c <= 10; ++c) {
            flx1->setColAlignment(c, widgets::flex_align::CenterCenter);
            flx1->setFixedAlignment(c, widgets::flex_align::CenterCenter);
        }
        flx1->setRowHeight(0, 645);
        FillFontSizeList(lSize);
        // Selecting row 15 fires currentRowChanged, so lSize_Click sets the grid's font size from
        // that row's text.
        lSize->setCurrentRow(15);
        // The character box is still empty here, so it shows the no-character note.
        ShowSelectedChar();
        ListFonts();
        flxFonts->setFocus();
        flxFonts->setCol(0);
        flxFonts->setRow(0);
        GridSortColumn(*flxFonts, 0, widgets::flex_sort::TextAscending);
    });
}

// Writes the font name of the row's cell: Arial in English, otherwise the face cut from the row's
// own name, so each name shows in its own font.
void kotv::showFontRow(int row, bool inEnglish) {
    const Text name = flxFonts->TextMatrix(row, 0);
    flxFonts->Select(row, 0);
    const QString face = inEnglish ? QStringLiteral("Arial") : toQ(platform::cutToFaceName(name));
    flxFonts->setCellFontName(fromQ(face));
    // In English the row height and tooltip are left as they were.
    if (inEnglish) return;
    QFont f = flxFonts->font();
    f.setFamily(face);
    // Row height is the font's line height in pixels, turned into twips, plus 150: a 20-pixel line
    // at 15 twips a pixel gives 450 twips.
    flxFonts->setRowHeight(row, QFontMetrics(f).height() * flxFonts->twipsPerPixel() + 150);
    flxFonts->setCellToolTipText(name);
}

void kotv::ListFonts() {
    const platform::BusyCursor busy;
    reportOnFailure(u"TV-SFL", [&] {
        // With all styles ticked the names come from the lister's style list, otherwise from the
        // family list of allTheFonts.
        QListWidget* list = mniAllStyles->isChecked() ? forms::instance<koufl>().lwFonts2
                                                      : forms::instance<allTheFonts>().fontList();
        // Redraw stays off while every row is rewritten, and is turned back on before the count
        // label is set.
        flxFonts->setRedraw(false);
        flxFonts->setRows(list->count());
        for (int i = 0; i < list->count(); ++i) {
            flxFonts->setTextMatrix(i, 0, fromQ(list->item(i)->text()));
            showFontRow(i, false);
        }
        flxFonts->setRedraw(true);
        lblFonts->setText((mniAllStyles->isChecked() ? QStringLiteral("Total count (incl. all styles) = ")
                                                     : QStringLiteral("Total count (excl. styles) = ")) +
                          QString::number(flxFonts->Rows()));
        // An empty list loads no font.
        if (flxFonts->Rows() == 0) return;
        const int before = flxFonts->Row();
        // The old row, clamped to the new count, is loaded first: a row of 5 with 3 rows left
        // loads row 2.
        flxFonts->setRow(std::min(before, flxFonts->Rows() - 1));
        flxFonts_CellClick(1);
        flxFonts->setRow(0);
        flxFonts->setCol(0);
        // The list ends on row 0, and when the row moved, row 0's font is loaded as well.
        if (before != 0) flxFonts_EnterCell();
    });
}

void kotv::flxFonts_CellClick(int button) {
    // Ignored while a load runs, since Steps::yield lets clicks and row changes in, and for any
    // button but 1.
    if (FontLoading == 1 || button != 1) return;
    skipOnFailure([&] {
        if (flxFonts->Rows() == 0) return;
        const QString face = toQ(platform::cutToFaceName(flxFonts->TextMatrix(flxFonts->Row(), 0)));
        QFont f = flx1->font();
        f.setFamily(face);
        // The style name is cleared so that only a style found below sets it.
        f.setStyleName({});
        // A style is drawn as its family in that style.
        const Text family = Steps().familyOfStyle(fromQ(face));
        // A style is matched by comparing, without case, the face of each font of its family with
        // the chosen face; the first match supplies the family and style name.
        if (!family.empty())
            for (const platform::FontRecord& style : platform::fontSystem().enumerateFonts(family))
                if (equalsIgnoreCase(platform::cutToFaceName(style.fullName), fromQ(face))) {
                    f.setFamily(toQ(family));
                    f.setStyleName(toQ(style.style));
                    break;
                }
        // Bold and italic are cleared so that the look comes from the style name alone.
        f.setBold(false);
        f.setItalic(false);
        // The grid shows the font's own characters only.
        f.setStyleStrategy(QFont::NoFontMerging);
        flx1->setFont(f);
        QFont charFont = rtbChar->font();
        charFont.setFamily(face);
        rtbChar->setFont(charFont);
        // Makes tFont_Change skip the change this setText causes, so the name is not completed or
        // searched; it is reset to 0 afterwards in any case.
        QuietFontText = -1;
        tFont->setText(face);
        QuietFontText = 0;
        LoadFontCharacters(fromQ(face));
        // The box shows what it showed in the new font; its note keeps a font that holds it whole.
        ShowSelectedChar();
        // The count is the corner text up to its first CR LF, as the table writes it after a load.
        const Text corner = flx1->TextMatrix(0, 0);
        const auto crlf = corner.find(u"\r\n");
        if (crlf != Text::npos)
            lblChars->setText(toQ(corner.substr(0, crlf)) + QStringLiteral(" characters"));
    });
}

void kotv::flxFonts_EnterCell() {
    // Same guard as flxFonts_CellClick, which it then runs for the current row.
    if (FontLoading == 1) return;
    flxFonts_CellClick(1);
}

void kotv::LoadFontCharacters(TextView fontName) {
    // busy_ is held through this scope and checked by closeEvent, since the load runs events while
    // it works.
    const BusyScope scope(busy_);
    const platform::BusyCursor busy;
    // Blocks the font list's handlers for the whole load; reset to 0 at the end.
    FontLoading = 1;
    TurboLoadOptions options;
    // The layout and encoding come from the radio buttons: option 2 means Positional, option 4
    // Win1252+U.
    options.layout = optDisplay[2]->isChecked() ? TvLayout::Positional : TvLayout::Consolidated;
    options.encoding = optDisplay[4]->isChecked() ? TvEncoding::Win1252U : TvEncoding::Unicode;
    options.fromBmpOnly = mniFromBmpOnly->isChecked();
    Steps steps;
    // Only a successful load rebinds the grid, so that it reads the new counts, and writes the
    // table's corner text.
    if (viewers::LoadFontCharacters(fontName, options, *chars_, steps)) {
        skipOnFailure([&] {
            flx1->setRedraw(false);
            flx1->setFlexDataSource(source_.get());
            flx1->setTextMatrix(0, 0, chars_->cornerText());
            flx1->setRedraw(true);
        });
    }
    FontLoading = 0;
}

GridPos kotv::currentCharCell() const {
    // Column 0 is the fixed column, so a ColSel of 0 means no selected column and the current
    // column is used instead.
    return GridPos{flx1->Row(), flx1->ColSel() != 0 ? flx1->ColSel() : flx1->Col()};
}

void kotv::SelectCharCell(std::size_t n) {
    // Maps entry n of the table to its grid cell.
    const GridPos cell = chars_->cellOfEntry(n);
    selectOneCell(cell.row, cell.col);
}

void kotv::selectOneCell(int row, int col) {
    // The character's cell alone is marked, not the one before it too.
    skipOnFailure([&] { flx1->setRow(row); });
    // Row and column are set each under its own guard, so that a failure setting one still lets
    // the other be set.
    skipOnFailure([&] { flx1->setCol(col); });
}

void kotv::ShowCellNumber() {
    // The corner shows the code, a blank line, then the row and column counted from 0 past the
    // fixed header: cell (7, 6) shows Row = 6 and Col = 5.
    skipOnFailure([&] {
        const GridPos cell = currentCharCell();
        const Text corner = numberText(GridPosToCode(cell.row, cell.col)) + u"\r\rRow = " +
                            numberText(cell.row - 1) + u"\rCol = " + numberText(cell.col - 1);
        flx1->setTextMatrix(0, 0, corner);
        fitCorner(corner);
    });
}

// The fixed row and column grow to show the corner's lines whole in the grid's fixed font.
void kotv::fitCorner(TextView corner) {
    // Lines are split on CR, so the corner's four lines (code, blank, Row, Col) are measured one
    // by one in the fixed font.
    const QFontMetrics metrics(fixedFont_);
    const QStringList lines = toQ(corner).split(QChar(u'\r'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int tpp = flx1->twipsPerPixel();
    // Width is the widest line plus 12 pixels, height the lines times line spacing plus 8 pixels,
    // both in twips: 4 lines at 15 pixels a line and 15 twips a pixel give 1020 twips.
    const int width = (widest + 12) * tpp, height = (int(lines.size()) * metrics.lineSpacing() + 8) * tpp;
    // The fixed column and row only ever grow here.
    if (flx1->ColWidth(0) < width) flx1->setColWidth(0, width);
    if (flx1->RowHeight(0) < height) flx1->setRowHeight(0, height);
}

void kotv::presentCharacter(const QFont& font, const QString& text) {
    rtbChar->setFont(font);
    // The text takes this font alone: no format is kept from the character shown before.
    rtbChar->document()->setDefaultFont(font);
    // A blank format resets what the cursor carried over from the last text.
    rtbChar->setCurrentCharFormat(QTextCharFormat());
    rtbChar->setPlainText(text);
    // Selecting everything first makes the centring apply to every line.
    rtbChar->selectAll();
    rtbChar->setAlignment(Qt::AlignHCenter);
    QTextCursor start(rtbChar->document());
    // A cursor at the start clears the selection.
    rtbChar->setTextCursor(start);
}

void kotv::ShowSelectedChar() {
    skipOnFailure([&] {
        // The note shows whole, one word a line: a smaller size where the font here is wider. Shown
        // again (a new font or size), it stays the note.
        const QString note = QStringLiteral("No\nCharacter\nPresent");
        // A character already in the box is drawn again in the grid's current font at 20 points.
        if (!rtbChar->toPlainText().isEmpty() && rtbChar->toPlainText() != note) {
            QFont f = flx1->font();
            f.setPointSizeF(20);
            presentCharacter(f, rtbChar->toPlainText());
        } else {
            // The room inside excludes the document margin on both sides.
            const int margin = 2 * int(rtbChar->document()->documentMargin());
            const QRect inside = rtbChar->contentsRect().adjusted(0, 0, -margin, -margin);
            QFont f = namedFont("Arial", 9);
            const auto fits = [&] {
                const QFontMetrics m(f);
                return m.horizontalAdvance(QStringLiteral("Character")) < inside.width() &&
                       3 * m.lineSpacing() <= inside.height();
            };
            // Starting at 9-point Arial, the size drops by half a point until Character fits the
            // width and three lines fit the height, never below 6 points.
            while (f.pointSizeF() > 6 && !fits())
                f.setPointSizeF(f.pointSizeF() - 0.5);
            presentCharacter(f, note);
        }
    });
}

void kotv::flx1_EnterCell() {
    skipOnFailure([&] {
        GridPos cell = currentCharCell();
        // On the last row, a click past the last filled cell moves back to it: a Consolidated
        // table of 95 characters has (95 - 1) % 10 + 1 = 5 cells there; Positional takes six.
        if (cell.row == flx1->Rows() - 1) {
            const int lastCol =
                chars_->layout() == TvLayout::Consolidated ? int((chars_->count() - 1) % 10) + 1 : 6;
            if (cell.col > lastCol && lastCol >= 1) {
                flx1->setCol(lastCol);
                cell.col = lastCol;
            }
        }
        ShowCellNumber();
        const Text t = chars_->cellText(cell.row, cell.col);
        const std::int32_t code = CodePointOfText(t);
        // A byte is looked up only under Win1252+U; 0 means none.
        const std::int32_t byte = chars_->encoding() == TvEncoding::Win1252U ? win1252ByteOf(code) : 0;
        rtbChar->setPlainText(toQ(t));
        Text hex;
        // With a byte, the box shows the byte, U+ and the byte in hex, then the code point in
        // brackets; otherwise the code point, U+ and its hex, then the code page 1252 byte in
        // brackets when there is one.
        if (byte != 0) {
            hex = numberText(byte) + u"\r\nU+" + HexCode(byte) + u"\r\n(" + numberText(code) + u")";
        } else {
            hex = numberText(code) + u"\r\nU+" + HexCode(code);
            if (const std::int32_t b = UnicodeToCp1252Byte(code)) hex += u"\r\n(" + numberText(b) + u")";
        }
        // The plain box takes LF line breaks.
        tHex->setPlainText(toQ(replaceAll(hex, u"\r\n", u"\n")));
        // The cell's text, or the note when it is empty, is redrawn in the current font.
        ShowSelectedChar();
    });
}

void kotv::bringCurrentRowIntoView() {
    // Scrolls the grid to the current row, then refreshes the corner and boxes for the cell.
    viewers::bringCurrentRowIntoView(*flx1);
    flx1_EnterCell();
}

// Index 1 is First, 2 Prev, 3 Next, 4 Last over the list of present characters; an empty list only
// gives the grid focus.
void kotv::bwSrch_Click(int index) {
    reportOnFailure(u"tv-srch", [&] {
        const std::vector<Text>& present = PresentChars();
        if (present.empty()) {
            flx1->setFocus();
            return;
        }
        const GridPos cell = currentCharCell();
        const Text t = chars_->cellText(cell.row, cell.col);
        const long last = long(present.size()) - 1;
        const Text tip = flx1->CellToolTipTextAt(cell.row, cell.col);
        // The tooltip's last word is read as a number counted from 1.
        const auto numberInTip = [&] { return std::stol(toUtf8(tip.substr(tip.rfind(u' ') + 1))); };
        const std::int32_t code = GridPosToCode(cell.row, cell.col);
        long n = 0;
        switch (index) {
        case 1:
            n = 0;
            break;
        case 4:
            n = last;
            break;
        case 2:
            // Prev from the first stays at 0 and from the last goes to last - 1; otherwise a
            // tooltip number k gives k - 2, the 0-based place before it: a tooltip ending in 12
            // gives 10.
            if (present.front() == t)
                n = 0;
            else if (present.back() == t)
                n = last - 1;
            else if (contains(tip, u"Character"))
                n = numberInTip() - 2;
            else
                n = chars_->charIndexByCode(code).first;
            break;
        case 3:
            // Next from the first goes to 1 and from the last stays at last; a tooltip number k
            // gives k, the 0-based place after it: 12 gives 12.
            if (present.front() == t)
                n = 1;
            else if (present.back() == t)
                n = last;
            else if (contains(tip, u"Character"))
                n = numberInTip();
            else
                n = chars_->charIndexByCode(code).second - 1;
            break;
        default:
            return;
        }
        // A place outside the list moves nothing and only gives the grid focus.
        if (n < 0 || n > last) {
            flx1->setFocus();
            return;
        }
        SelectCharCell(std::size_t(n));
        bringCurrentRowIntoView();
    });
}

void kotv::tUnival_KeyUp() {
    reportOnFailure(u"tv-tunival", [&] {
        long value = 0;
        // Text that is not a whole number is read as a character and its code point taken; an
        // empty box does nothing.
        if (!wholeNumberOf(fromQ(tUnival->text()), value)) {
            if (tUnival->text().isEmpty()) return;
            value = CodePointOfText(fromQ(tUnival->text()));
        }
        // The value is kept in 0 to 65535 and written back if it differs: 70000 becomes 65535, and
        // A becomes 65.
        value = std::clamp(value, 0L, 65535L);
        if (tUnival->text() != QString::number(value)) tUnival->setText(QString::number(value));
        // In Positional layout each code has its own cell, scrolled to the top; in Consolidated
        // only a present code is found, its entry i placed at row i / 10 + 1 and column i % 10 +
        // 1, so entry 23 is row 3, column 4.
        if (chars_->layout() == TvLayout::Positional) {
            const GridPos cell = CodeToGridPos(std::int32_t(value));
            selectOneCell(cell.row, cell.col);
            flx1->setTopRow(cell.row);
        } else if (chars_->entryAtCode(std::int32_t(value)) >= 0) {
            const std::int32_t first = chars_->charIndexByCode(std::int32_t(value)).first;
            selectOneCell(first / 10 + 1, first % 10 + 1);
        }
        bringCurrentRowIntoView();
    });
}

void kotv::rtbUniChar_KeyUp() {
    // The three boxes and tUnival_KeyUp as a callback are handed to findTypedCharacter.
    skipOnFailure(
        [&] { findTypedCharacter(*rtbUniChar, *tUnival, *rtbUniCharHas, [this] { tUnival_KeyUp(); }); });
}

// The first row whose name starts with the prefix, ignoring case, or -1.
int kotv::findFontRow(TextView prefix) const {
    const QString p = toQ(prefix);
    for (int r = 0; r < flxFonts->Rows(); ++r)
        if (startsWithIgnoringCase(toQ(flxFonts->TextMatrix(r, 0)), p)) return r;
    return -1;
}

void kotv::tFont_Change() {
    skipOnFailure([&] {
        // Skips the one change caused by flxFonts_CellClick writing the name.
        if (QuietFontText == -1) {
            QuietFontText = 0;
            return;
        }
        // An emptied box, or a change after an erasing key (flagged by tFont_KeyDown, which
        // eventFilter runs before the text changes), is not completed.
        if (tFont->text().isEmpty() || FontTextErasing == -1) {
            FontTextErasing = 0;
            return;
        }
        const int row = findFontRow(fromQ(tFont->text()));
        if (row < 0) {
            if (flxFonts->Rows() > 0) flxFonts->setTopRow(0);
            return;
        }
        const int caret = tFont->cursorPosition();
        const QString name = toQ(flxFonts->TextMatrix(row, 0));
        {
            // Signals are blocked so the written name does not run this handler again.
            const QSignalBlocker quiet(tFont);
            tFont->setText(name);
        }
        // The typed part stays and the rest is selected: Tim with the caret at 3 in a 15-letter
        // name selects 12 letters after it.
        tFont->setSelection(caret, int(name.size()) - caret);
        flxFonts->setTopRow(row);
    });
}

void kotv::tFont_KeyDown(int key) {
    skipOnFailure([&] {
        const Text text = fromQ(tFont->text());
        // Backspace and Delete stop the next change from completing, and scroll to the name
        // matching the text less its last character when at least two remain.
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !text.empty()) {
            FontTextErasing = -1;
            if (text.size() >= 2) {
                const int row = findFontRow(DropLastChar(text));
                if (row >= 0) flxFonts->setTopRow(row);
            }
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = findFontRow(text);
            if (row < 0) return;
            if (row != flxFonts->Row()) {
                flxFonts->setRow(row);
                flxFonts_EnterCell();
            }
            tFont->setCursorPosition(int(tFont->text().size()));
        }
    });
}

void kotv::chkEnglish_Click() {
    const platform::BusyCursor busy;
    skipOnFailure([&] {
        // Every row's font is rewritten and the current row kept.
        const int row = flxFonts->Row();
        flxFonts->setRedraw(false);
        for (int r = 0; r < flxFonts->Rows(); ++r)
            showFontRow(r, chkEnglish->isChecked());
        if (flxFonts->Rows() > 0) flxFonts->setRow(row);
        flxFonts->setRedraw(true);
    });
}

void kotv::lSize_Click() {
    skipOnFailure([&] {
        QFont f = flx1->font();
        // The chosen item's text is taken as the point size.
        f.setPointSizeF(lSize->currentItem()->text().toDouble());
        flx1->setFont(f);
        if (chars_->layout() == TvLayout::Consolidated) flx1->setRedraw(true);
    });
}

void kotv::optDisplay_Click() {
    flxFonts_CellClick(1);
}

void kotv::bCopy_Click() {
    skipOnFailure([&] { QGuiApplication::clipboard()->setText(toQ(flx1->Clip())); });
}

// Runs after the tick changes: ticking needs no question.
void kotv::mniFromBmpOnly_Click() {
    if (mniFromBmpOnly->isChecked()) return;
    const Text question =
        u"PLEASE READ THE FOLLOWING:\r\n\r\nAs mentioned in the 'Help' documentation of this tool, as of "
        u"now, unticking "
        u"this option \"may\" result in display of one or more error messages in your system, before the "
        u"processing "
        u"takes effect. The processing also would be somewhat slower, even if no error messages are "
        u"displayed.\r\n\r\nSo, is it okay to keep this option unticked? Yes/No? If you choose 'NO', this "
        u"option will "
        u"remain ticked and you shall not encounter the display of the aforesaid error messages. The "
        u"processing also "
        u"will remain fast.";
    if (platform::showMessageBox(question, AppTitle, platform::MsgButtons::YesNo, platform::MsgIcon::None,
                                 2) == platform::MsgResult::No)
        mniFromBmpOnly->setChecked(true);
}

void kotv::mniAllStyles_Click() {
    ListFonts();
}

void kotv::mnuHelp_Click() {
    OpenUrl(sitePage(u"korvel's-addins-for-msword.php#turbo-font-viewer"));
}

void kotv::Form_Resize() {
    // A window narrower than MinWidthPx is widened, which brings another resize; the layout waits
    // for that.
    if (width() < MinWidthPx) {
        skipOnFailure([&] { resize(MinWidthPx, height()); });
        return;
    }
    QWidget* inner = centralWidget();
    // Each step reads positions set by the one before: the strip goes to the bottom, the grid
    // fills above it, the font area matches and moves right, its list and label fill it, then the
    // grid's width reaches the area.
    const int gap = twips(120);
    // Each step runs under its own guard, so a failure leaves the others to run.
    skipOnFailure([&] { fraSuperb->move(fraSuperb->x(), inner->height() - gap - fraSuperb->height()); });
    skipOnFailure([&] { flx1->resize(flx1->width(), fraSuperb->y() - 2 * gap); });
    skipOnFailure([&] { fraFontsArea->resize(fraFontsArea->width(), flx1->height() + gap); });
    skipOnFailure(
        [&] { fraFontsArea->move(inner->width() - gap - fraFontsArea->width(), fraFontsArea->y()); });
    skipOnFailure([&] {
        flxFonts->resize(flxFonts->width(),
                         fraFontsArea->height() - flxFonts->y() - gap - lblFonts->height());
    });
    skipOnFailure([&] { lblFonts->move(lblFonts->x(), flxFonts->y() + flxFonts->height() + twips(60)); });
    skipOnFailure([&] { flx1->resize(fraFontsArea->x() - 2 * gap, flx1->height()); });
    skipOnFailure([&] { GridSpreadColumns(*flx1); });
}

void kotv::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void kotv::closeEvent(QCloseEvent* e) {
    // A load lets events in while it runs; the window must outlive it.
    if (busy_ > 0) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

bool kotv::eventFilter(QObject* watched, QEvent* e) {
    // tFont takes key presses, before its text changes; the other two boxes take key releases,
    // after; no event is consumed.
    if (watched == tFont && e->type() == QEvent::KeyPress) tFont_KeyDown(static_cast<QKeyEvent*>(e)->key());
    if (watched == tUnival && e->type() == QEvent::KeyRelease) tUnival_KeyUp();
    if (watched == rtbUniChar && e->type() == QEvent::KeyRelease) rtbUniChar_KeyUp();
    return QMainWindow::eventFilter(watched, e);
}

} // namespace kv::viewers
