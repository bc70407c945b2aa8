// The Unicode Fonts Lister window over a fake font system.
#include "base/service_slot.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "support/reported_tags.h"
#include "viewers/ui/unicode_fonts_lister_window.h"
#include "viewers/uni_fonts.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using platform::CodeRange;
using platform::fromQ;

namespace {

// Its 49 characters exceed the 31 kept in the per-language list, which shows it as "A Font Family
// Name Longer Than " with the trailing space; that cut name then matches no family when clicked.
constexpr char16_t LongTamil[] = u"A Font Family Name Longer Than Thirty One Letters";

// Ranges are a first code point and a count. The Latin range starts before every script block, so
// it adds to no language; only the second range counts for Tamil, with `glyphs` as its tally,
// since a range counts for the block of its first code point.
std::vector<CodeRange> tamilRanges(std::uint16_t glyphs) {
    return {{0x20, 0x5F}, {0x0B82, glyphs}};
}

// A fake whose range queries can act during the family scan, as events arriving in its yields do.
class ScanFonts : public platform::FakeFontSystem {
  public:
    // The pending action is moved into a local and then called before the real ranges are
    // returned, so whatever it does lands while the window is still in its family scan.
    std::vector<CodeRange> unicodeRanges(TextView faceName) override {
        if (duringScan) {
            auto act = std::move(duringScan);
            act();
        }
        return FakeFontSystem::unicodeRanges(faceName);
    }
    // Only a query with an empty face name counts as a family scan; per-face queries pass a name
    // and are not counted, so the tests can tell a rescan from ordinary lookups.
    std::vector<platform::FontRecord> enumerateFonts(TextView faceName) override {
        if (faceName.empty()) ++familyScans;
        return FakeFontSystem::enumerateFonts(faceName);
    }
    std::function<void()> duringScan;
    int familyScans = 0;
};

// `closing` is what the window reads to decide between hiding on close and being torn down.
struct MainWindow : TypingMainWindowAccess {
    QIcon icon() override { return {}; }
    QString tag() override { return QStringLiteral("March 2024"); }
    bool closingProcessStarted() override { return closing; }
    bool closing = false;
};

class KouflTest : public ::testing::Test {
  protected:
    // Nine faces in seven families, matching the window's total of 9 and progress maximum of 7.
    // For Tamil, 70, 20 and 11 glyphs qualify, while "Tamil Ten" has exactly 10 and does not.
    KouflTest() {
        fonts.add(u"Lohit Tamil", u"Lohit Tamil", tamilRanges(70));
        fonts.add(u"Lohit Tamil", u"Lohit Tamil Bold", tamilRanges(70));
        fonts.add(u"Tamil Ten", u"Tamil Ten", tamilRanges(10));
        fonts.add(u"Hindi Sans", u"Hindi Sans", {{0x0900, 80}});
        fonts.add(u"Bengali Serif", u"Bengali Serif", {{0x0980, 50}});
        fonts.add(u"Both Scripts", u"Both Scripts Regular", {{0x0900, 20}, {0x0B85, 20}});
        fonts.add(u"Both Scripts", u"Both Scripts Italic", {{0x0900, 20}, {0x0B85, 20}});
        fonts.add(LongTamil, LongTamil, tamilRanges(11));
        fonts.add(u"Latin Only", u"Latin Only", {{0x20, 0x5F}});
    }
    // Unloading on both sides keeps forms::instance from handing one test a window built over
    // another test's fonts.
    void SetUp() override { forms::unload<koufl>(); }
    void TearDown() override { forms::unload<koufl>(); }

    static QStringList items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Setting the current row stands in for a click; the window's lists react to the row change.
    static void choose(QListWidget* list, int row) { list->setCurrentRow(row); }

    ScanFonts fonts;
    platform::ScriptedMessageBoxes boxes;
    MainWindow mainWindow;
    // Declared after `mainWindow`, so the access is installed once the fake exists and removed
    // before it is destroyed.
    ScopedService<TypingMainWindowAccess> installed{setTypingMainWindowAccess, &mainWindow};
};

TEST_F(KouflTest, LoadScansEverythingAndShowsTheTamilFonts) {
    koufl& w = forms::instance<koufl>();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Unicode Fonts Lister | ")));
    EXPECT_EQ(w.justFonts, 2);
    EXPECT_FALSE(w.scanning());
    EXPECT_EQ(items(w.lwFonts1),
              (QStringList{"A Font Family Name Longer Than Thirty One Letters", "Bengali Serif",
                           "Both Scripts", "Hindi Sans", "Latin Only", "Lohit Tamil", "Tamil Ten"}));
    EXPECT_FALSE(w.lwFonts1->isVisibleTo(&w));
    // One progress step per family: seven families, all done once loading returns.
    EXPECT_EQ(w.prbLoadUniFonts->maximum(), 7);
    EXPECT_EQ(w.prbLoadUniFonts->value(), 7);

    // Thirteen languages plus the closing "All the above languages" row.
    ASSERT_EQ(w.lLang->count(), 14);
    EXPECT_EQ(w.lLang->item(2)->text(), QStringLiteral("Sanskrit"));
    EXPECT_EQ(w.lLang->item(13)->text(), QStringLiteral("All the above languages"));
    EXPECT_EQ(w.lLang->currentRow(), 0);
    // More than 10 Tamil glyphs: exactly 10 is not enough. Names are cut to 31 characters.
    EXPECT_EQ(items(w.lFonts),
              (QStringList{"A Font Family Name Longer Than ", "Both Scripts", "Lohit Tamil"}));
    EXPECT_EQ(w.Label1[1]->text(), QStringLiteral("Tamil Unicode fonts = 3"));

    // One grid row per listed font, with the name in column 0 and the sample text in column 1.
    ASSERT_EQ(w.flxFonts->Rows(), 3);
    ASSERT_EQ(w.flxFonts->Cols(), 2);
    EXPECT_EQ(w.flxFonts->TextMatrix(2, 0), u"Lohit Tamil");
    EXPECT_EQ(w.flxFonts->TextMatrix(2, 1), uniFontSample());
    EXPECT_EQ(uniFontSample().size(), 11u);
    w.flxFonts->Select(2, 1);
    // The sample cell is drawn in the row's own font at 14 points, while the name cell uses 9.
    EXPECT_EQ(w.flxFonts->CellFontName(), u"Lohit Tamil");
    EXPECT_EQ(w.flxFonts->CellFontSize(), 14);
    w.flxFonts->Select(2, 0);
    EXPECT_EQ(w.flxFonts->CellFontSize(), 9);
    EXPECT_GT(w.flxFonts->RowHeight(2), 150);

    EXPECT_EQ(
        items(w.lwFonts2),
        (QStringList{"A Font Family Name Longer Than Thirty One Letters Regular", "Bengali Serif Regular",
                     "Both Scripts Regular", "Both Scripts Italic", "Hindi Sans Regular",
                     "Latin Only Regular", "Lohit Tamil Regular", "Lohit Tamil Bold", "Tamil Ten Regular"}));
    // Item data is the index of the face's family in lwFonts1: "Both Scripts Italic" at row 3
    // gives 2, and "Lohit Tamil Bold" at row 7 gives 5.
    EXPECT_EQ(listItemData(w.lwFonts2, 3), 2);
    EXPECT_EQ(listItemData(w.lwFonts2, 7), 5);
    EXPECT_EQ(w.lwFonts2->currentRow(), 0);
    EXPECT_EQ(w.Label1[2]->text(), QStringLiteral(" Total fonts (incl. all styles) = 9"));
    // No message box may be shown during load.
    EXPECT_TRUE(boxes.shown.empty());
}

// Resized, its lists and grid grow with the window and never shrink below their designed size.
TEST_F(KouflTest, ResizingGrowsTheListsAndNeverCutsThem) {
    koufl& w = forms::instance<koufl>();
    w.show();
    QCoreApplication::processEvents();
    const QSize designed = w.size();
    // Asking for less than the designed size leaves the window at its designed size.
    w.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), designed);
    const int gridWidth = w.flxFonts->width(), listHeight = w.lLang->height();
    w.resize(designed.width() + 300, designed.height() + 200);
    QCoreApplication::processEvents();
    // The grid takes the whole extra width, and each listed column takes the whole extra height.
    EXPECT_EQ(w.flxFonts->width(), gridWidth + 300);
    for (const QWidget* list :
         std::initializer_list<const QWidget*>{w.lLang, w.lFonts, w.flxFonts, w.lwFonts2})
        EXPECT_EQ(list->height(), listHeight + 200) << qPrintable(list->objectName());
    const QWidget* inner = w.centralWidget();
    EXPECT_LE(w.lwFonts2->geometry().right(), inner->width());
    EXPECT_LE(w.prbLoadUniFonts->geometry().bottom(), inner->height());
    EXPECT_GT(w.prbLoadUniFonts->y(), w.lLang->geometry().bottom());
}

TEST_F(KouflTest, EachLanguageListsItsFontsAndAllListsEachOnce) {
    koufl& w = forms::instance<koufl>();
    struct Case {
        int row;
        QStringList fonts;
        QString label;
    };
    // Rows follow lLang's order, in which 0 is Tamil and 13 is the union of all languages.
    const Case cases[] = {
        {1, {"Both Scripts", "Hindi Sans"}, "Hindi Unicode fonts = 2"},
        {2, {"Both Scripts", "Hindi Sans"}, "Sanskrit Unicode fonts = 2"},
        {6, {"Both Scripts", "Hindi Sans"}, "Marathi Unicode fonts = 2"},
        {7, {"Both Scripts", "Hindi Sans"}, "Konkani Unicode fonts = 2"},
        {9, {"Bengali Serif"}, "Bengali Unicode fonts = 1"},
        {12, {"Bengali Serif"}, "Assamese Unicode fonts = 1"},
        {3, {}, "Telugu Unicode fonts = 0"},
        // Tamil's fonts first, then those first met under Hindi, and so on.
        {13,
         {"A Font Family Name Longer Than ", "Both Scripts", "Lohit Tamil", "Hindi Sans", "Bengali Serif"},
         "[Tamil...Assamese] Unicode fonts = 5"},
    };
    for (const Case& c : cases) {
        choose(w.lLang, c.row);
        EXPECT_EQ(items(w.lFonts), c.fonts) << c.row;
        EXPECT_EQ(w.flxFonts->Rows(), c.fonts.size()) << c.row;
        EXPECT_EQ(w.Label1[1]->text(), c.label);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KouflTest, ClickingAFontScrollsItsRowAndSelectsItsFirstStyle) {
    // Twelve more qualifying families make the grid taller than its view, so choosing a font has
    // to scroll it.
    for (int i = 0; i < 12; ++i)
        fonts.add(u"Tamil Extra " + numberText(10 + i), u"Tamil Extra " + numberText(10 + i),
                  tamilRanges(40));
    koufl& w = forms::instance<koufl>();
    w.show();
    ASSERT_GT(w.lFonts->count(), 10);
    choose(w.lFonts, 4);
    EXPECT_EQ(w.flxFonts->Row(), 4);
    // Choosing row 4 puts it current with row 3 at the top; choosing row 0 leaves nothing above it
    // to show.
    EXPECT_EQ(w.flxFonts->TopRow(), 3);
    choose(w.lFonts, 0);
    EXPECT_EQ(w.flxFonts->Row(), 0);
    EXPECT_EQ(w.flxFonts->TopRow(), 0);

    // Looked up rather than hard-coded, because the added families sort among the others.
    const int lohit = int(items(w.lFonts).indexOf("Lohit Tamil"));
    choose(w.lFonts, lohit);
    EXPECT_EQ(w.lwFonts2->currentItem()->text(), QStringLiteral("Lohit Tamil Regular"));
    // The long family's entry is cut to 31 characters and matches no family: the style stays.
    choose(w.lFonts, int(items(w.lFonts).indexOf("A Font Family Name Longer Than ")));
    EXPECT_EQ(w.lwFonts2->currentItem()->text(), QStringLiteral("Lohit Tamil Regular"));
}

TEST_F(KouflTest, ClosingHidesUntilTheMainWindowShutsDown) {
    koufl& w = forms::instance<koufl>();
    w.show();
    choose(w.lLang, 1);
    const int scans = fonts.familyScans;
    // A close before the main window shuts down only hides: the same instance survives with no
    // rescan and its language choice kept.
    w.close();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(forms::isLoaded<koufl>());
    EXPECT_EQ(&forms::instance<koufl>(), &w);
    EXPECT_EQ(fonts.familyScans, scans);
    EXPECT_EQ(w.lLang->currentRow(), 1);

    mainWindow.closing = true;
    w.close();
    // Delivers pending DeferredDelete events so the window's deferred destruction finishes before
    // checking that the form is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isLoaded<koufl>());
}

TEST_F(KouflTest, RefreshRescansAndReturnsToTamil) {
    koufl& w = forms::instance<koufl>();
    choose(w.lLang, 1);
    w.lwFonts2->setCurrentRow(4);
    fonts.add(u"New Tamil", u"New Tamil", tamilRanges(30));
    // The rescan picks up the family added after load, goes back to Tamil, resets the style choice
    // to the first row and counts the new face in the total.
    w.mnuRefresh->trigger();
    EXPECT_EQ(w.lLang->currentRow(), 0);
    EXPECT_TRUE(items(w.lFonts).contains("New Tamil"));
    EXPECT_EQ(w.lwFonts2->currentRow(), 0);
    EXPECT_EQ(w.Label1[2]->text(), QStringLiteral(" Total fonts (incl. all styles) = 10"));
}

TEST_F(KouflTest, RefreshAndLanguageClicksDoNothingWhileTheFamilyScanRuns) {
    bool sawScanning = false;
    // Runs inside the first range query of the load scan, while the window is still being built.
    fonts.duringScan = [&] {
        koufl& w = forms::instance<koufl>(); // the window under construction
        sawScanning = w.scanning();
        w.mnuRefresh_Click();
        w.lLang->setCurrentRow(1);
        w.lLang_Click();
    };
    koufl& w = forms::instance<koufl>();
    EXPECT_TRUE(sawScanning);
    // The refresh made during the scan caused no second family scan.
    EXPECT_EQ(fonts.familyScans, 1);
    // The load's own choice of Tamil still fills the lists.
    EXPECT_EQ(w.Label1[1]->text(), QStringLiteral("Tamil Unicode fonts = 3"));
    EXPECT_EQ(w.lLang->currentRow(), 0);
    // The streamed message is evaluated only when the check fails, so front() is reached only when
    // some box was shown.
    EXPECT_TRUE(boxes.shown.empty()) << toUtf8(boxes.shown.front().text);
}

// The real font files: the set-up installs fonts-dejavu-core and fonts-lohit-taml.
TEST_F(KouflTest, AFontWithoutTheLettersDoesNotDrawTheSampleInAnotherFont) {
    // Reads the installed font files through fontconfig.
    platform::FontconfigFontSystem real;
    platform::FakeFontSystem claimed; // both listed as Tamil fonts, drawn from their own files
    // Both rows take their first real file. One is claimed to have 60 Tamil glyphs that its file
    // lacks; the other keeps its real ranges.
    for (const char16_t* family : {u"DejaVu Sans", u"Lohit Tamil"}) {
        const auto styles = real.enumerateFonts(family);
        ASSERT_FALSE(styles.empty());
        const std::vector<CodeRange> ranges =
            family == Text(u"Lohit Tamil") ? real.unicodeRanges(family) : tamilRanges(60);
        claimed.add(family, family, ranges).file = styles.front().file;
    }
    claimed.add(u"Zeta Tamil", u"Zeta Tamil", tamilRanges(60)); // its row holds the selection
    koufl& w = forms::instance<koufl>();
    w.show();
    // Sorted, the two real families fill rows 0 and 1, and the added Tamil family fills row 2.
    ASSERT_EQ(w.flxFonts->Rows(), 3);
    // Grabs the pixels of a row's sample cell as drawn in the grid's viewport.
    auto sampleCell = [&](int row) {
        const QRect cell = w.flxFonts->visualRect(w.flxFonts->model()->index(row, 1));
        return w.flxFonts->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Moving the selection to row 2 keeps highlighting out of both sampled cells.
    w.flxFonts->Select(2, 0);
    // Equal row heights make the two grabbed images the same size, so they can be compared.
    w.flxFonts->setRowHeight(0, w.flxFonts->RowHeight(1));
    const QImage dejavu = sampleCell(0);
    const QImage lohit = sampleCell(1);
    ASSERT_EQ(dejavu.size(), lohit.size());
    // Different pixels show the font lacking the letters did not get them drawn by the real Tamil
    // font.
    EXPECT_NE(dejavu, lohit);
}

} // namespace
