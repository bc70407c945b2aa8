/*
 * Tests the window helpers with plain Qt widgets: caption and icon setup through the
 * TypingMainWindowAccess service, value setters that do or do not run click handlers, list and
 * combo finders that ignore case, font pickers filled from the allTheFonts form, the form
 * registry, window-text parts and menu-bar justification. Forms are single instances created by
 * forms::instance and dropped by forms::unload, so fixtures unload allTheFonts and frmAbout to
 * keep tests apart. Calls on null widgets report through scripted message boxes, whose count the
 * tests check.
 */
#include "base/service_slot.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "winkit/about_window.h"
#include "winkit/font_list_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/window_text.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kv;
using platform::fromQ;
using platform::toQ;

namespace {

// Each setup call appends the main window's suffix again, so a second call doubles it. SetUpForm
// with both flags false leaves the title unchanged.
TEST(WindowSetUpTest, CaptionSuffixEndsInTheMainWindowTag) {
    QWidget w;
    w.setWindowTitle(QStringLiteral("Font Viewer"));
    SetUpFormIconCaption(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Font Viewer | 5.0.0, March 2024"));
    SetUpFormCaption(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Font Viewer | 5.0.0, March 2024 | 5.0.0, March 2024"));

    QWidget plain;
    plain.setWindowTitle(QStringLiteral("About"));
    SetUpForm(&plain, false, false);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("About"));
}

// With both flags set, SetUpForm reads the icon and the tag from the installed access exactly once
// each. ScopedService puts the previous access back when the test ends.
TEST(WindowSetUpTest, SetUpReadsTheMainWindowThroughItsAccess) {
    struct MainWindow : TypingMainWindowAccess {
        int reads = 0;
        QIcon icon() override {
            ++reads;
            return QIcon();
        }
        QString tag() override {
            ++reads;
            return QStringLiteral("Tag");
        }
    } mainWindow;
    QWidget w;
    w.setWindowTitle(QStringLiteral("X"));
    const ScopedService<TypingMainWindowAccess> installed(setTypingMainWindowAccess, &mainWindow);
    SetUpForm(&w, true, true);
    EXPECT_EQ(mainWindow.reads, 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("X | 5.0.0, Tag"));
}

// A null window produces one message box carrying a quoted tag, with no crash.
TEST(WindowSetUpTest, MissingWindowIsReported) {
    platform::ScriptedMessageBoxes boxes;
    SetUpFormIconCaption(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"'b-Ssie2'"), Text::npos);
}

// A click handler written the program's way: it returns at once on the tag "ignore".
struct ClickCounter {
    // Every click is counted, but an effect is counted only when the box is not tagged "ignore".
    explicit ClickCounter(QCheckBox* b) : box(b) {
        onCheckClick(box, [this] {
            ++clicks;
            if (isTaggedIgnore(box)) return;
            ++effects;
        });
    }
    QCheckBox* box;
    int clicks = 0;
    int effects = 0;
};

// setCheckValue runs the click only when the value really changes. SetCheckSilently tags the box
// so the handler returns early, then leaves the tag empty, even for state 7, which it does not
// apply. A null box is tolerated.
TEST(ControlSemanticsTest, CodeChangesRunTheClickUnlessSilent) {
    QCheckBox box;
    ClickCounter counter(&box);
    setCheckValue(&box, 1);
    EXPECT_EQ(counter.effects, 1);
    setCheckValue(&box, 1); // no change, no click
    EXPECT_EQ(counter.clicks, 1);

    setTag(&box, QStringLiteral("mine"));
    SetCheckSilently(&box, 0);
    EXPECT_EQ(checkValue(&box), 0);
    EXPECT_EQ(counter.clicks, 2);
    EXPECT_EQ(counter.effects, 1);
    EXPECT_EQ(tagOf(&box), QString());
    SetCheckSilently(&box, 2);
    EXPECT_EQ(checkValue(&box), 2);
    // An invalid state is skipped and the tag still ends empty.
    SetCheckSilently(&box, 7);
    EXPECT_EQ(checkValue(&box), 2);
    EXPECT_EQ(tagOf(&box), QString());
    SetCheckSilently(nullptr, 1);
}

// ListSetCurSel, ComboSetCurSel and ComboSetCurSelQuiet change the current index, including
// clearing it with -1, without emitting the change signals. Of the three null calls, only two show
// a box.
TEST(ControlSemanticsTest, SelectingByIndexRunsNoClick) {
    QListWidget list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    QSignalSpy listSpy(&list, &QListWidget::currentRowChanged);
    QSignalSpy comboSpy(&combo, &QComboBox::currentIndexChanged);
    ListSetCurSel(&list, 1);
    ComboSetCurSel(&combo, 1);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    ListSetCurSel(&list, -1);
    ComboSetCurSelQuiet(&combo, -1);
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(listSpy.count(), 0);
    EXPECT_EQ(comboSpy.count(), 0);
    // A change made the ordinary way does run it.
    list.setCurrentRow(0);
    EXPECT_EQ(listSpy.count(), 1);

    platform::ScriptedMessageBoxes boxes;
    ListSetCurSel(nullptr, 0);
    ComboSetCurSel(nullptr, 0);
    ComboSetCurSelQuiet(nullptr, 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[1].text.find(u"'b-Slbli'"), Text::npos);
}

// ComboFindPrefix and ComboFindExact ignore case; a near match gives -1, while a null combo gives
// 0. ListAddStringW keeps non-Latin text intact, and ListSetItemData stores a negative value that
// listItemData reads back.
TEST(ListHelpersTest, FindersIgnoreCase) {
    QComboBox combo;
    combo.addItems({QStringLiteral("Times"), QStringLiteral("Arial"), QStringLiteral("Arial Black")});
    EXPECT_EQ(ComboFindPrefix(&combo, u"ari"), 1);
    EXPECT_EQ(ComboFindExact(&combo, u"arial"), 1);
    EXPECT_EQ(ComboFindExact(&combo, u"Aria"), -1);
    EXPECT_EQ(ComboFindExact(nullptr, u"Aria"), 0);
    QListWidget list;
    ListAddStringW(&list, u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
    ListAddStringW(&list, u"Latha");
    EXPECT_EQ(fromQ(list.item(0)->text()), u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
    EXPECT_EQ(ListFindExact(&list, u"LATHA"), 1);
    ListSetItemData(&list, -7, 1);
    EXPECT_EQ(listItemData(&list, 1), -7);
}

// FillFontSizeList appends 1 to 72 without clearing, so a second call leaves 144 entries.
TEST(ListHelpersTest, FontSizesAreAddedWithoutClearing) {
    QListWidget list;
    FillFontSizeList(&list);
    EXPECT_EQ(list.count(), 72);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(list.item(71)->text(), QStringLiteral("72"));
    FillFontSizeList(&list);
    EXPECT_EQ(list.count(), 144);
}

// Registers five families in a fake font system: a plain one, one starting with @, two that differ
// only in case, and a long name. The filled lists keep three of them, dropping the @ name and the
// second of the case pair.
class FontListTest : public ::testing::Test {
  protected:
    void SetUp() override { forms::unload<allTheFonts>(); }
    void TearDown() override {
        forms::unload<allTheFonts>();
        forms::unload<frmAbout>();
    }
    FontListTest() {
        for (const char16_t* name : {u"Lohit Tamil", u"@Vertical Font", u"DejaVu Sans", u"DEJAVU SANS",
                                     u"A Font Family Name Longer Than Thirty One Letters"})
            fonts.add(name, name);
    }
    platform::FakeFontSystem fonts;
};

// Filling a list loads allTheFonts and frmAbout without showing either, replaces the list's old
// item and copies the shared family list. The combo gets the same three entries, with the long
// name kept whole at 49 characters.
TEST_F(FontListTest, PickersCopyTheProgramWideList) {
    EXPECT_FALSE(forms::isLoaded<allTheFonts>());
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    FillFontList(&list);
    ASSERT_TRUE(forms::isLoaded<allTheFonts>());
    EXPECT_TRUE(forms::isLoaded<frmAbout>());
    EXPECT_FALSE(forms::instance<frmAbout>().isVisible());
    EXPECT_EQ(forms::instance<allTheFonts>().windowTitle(), QStringLiteral("All Fonts"));
    EXPECT_FALSE(forms::instance<allTheFonts>().isVisible());
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Lohit Tamil"), QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("A Font Family Name Longer Than Thirty One Letters")}));
    QComboBox combo;
    FillFontCombo(&combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2).size(), 49);
}

// Loading allTheFonts alone enumerates nothing. The first fill enumerates, so a family added
// before it appears. Later fills reuse that list, so a family added afterwards does not.
TEST_F(FontListTest, FamiliesAreEnumeratedWhenTheListIsFirstAskedFor) {
    // Loaded, as the typing application's start loads it: no enumeration and no About window yet.
    forms::instance<allTheFonts>();
    EXPECT_FALSE(forms::isLoaded<frmAbout>());
    fonts.add(u"Installed Since", u"Installed Since");
    QListWidget list;
    FillFontList(&list);
    EXPECT_TRUE(forms::isLoaded<frmAbout>());
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(3)->text(), QStringLiteral("Installed Since"));
    // Asked again, the list is the one already made.
    fonts.add(u"Installed Later", u"Installed Later");
    FillFontList(&list);
    EXPECT_EQ(list.count(), 4);
}

// IsFontInstalled finds the first installed family in lower or upper case, and rejects an unknown
// name and the empty name.
TEST(ListHelpersTest, IsFontInstalledIgnoresCase) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_TRUE(IsFontInstalled(fromQ(families.first())));
    EXPECT_TRUE(IsFontInstalled(fromQ(families.first().toLower())));
    EXPECT_TRUE(IsFontInstalled(fromQ(families.first().toUpper())));
    EXPECT_FALSE(IsFontInstalled(u"No Such Font Family 42"));
    EXPECT_FALSE(IsFontInstalled(u""));
}

// FitComboDropWidth sets the popup to the widest item plus 25, capped at the screen width less 20.
// It never goes below the combo's own width, so an empty or already wide combo keeps its width.
TEST(ListHelpersTest, FitComboDropWidthOnlyWidens) {
    QComboBox empty;
    empty.resize(100, 24);
    FitComboDropWidth(&empty);
    EXPECT_EQ(comboDropWidth(&empty), 100);

    QComboBox combo;
    combo.resize(100, 24);
    const QString longItem = QString(60, QLatin1Char('W'));
    combo.addItems({QStringLiteral("a"), longItem});
    FitComboDropWidth(&combo);
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const int expected =
        std::min(QFontMetrics(combo.font()).horizontalAdvance(longItem) + 25, screenWidth - 20);
    EXPECT_EQ(comboDropWidth(&combo), expected);

    // Never wider than the screen less 20.
    combo.addItem(QString(2000, QLatin1Char('W')));
    FitComboDropWidth(&combo);
    EXPECT_EQ(comboDropWidth(&combo), screenWidth - 20);

    QComboBox wide;
    wide.resize(900, 24);
    wide.addItem(QStringLiteral("short"));
    FitComboDropWidth(&wide);
    EXPECT_EQ(comboDropWidth(&wide), 900);
}

// Records how many times load runs and whether forms::instance already returns this object during
// load.
class Probe : public QWidget {
    Q_OBJECT
  public:
    // A reference made during the load step reaches the instance being loaded.
    void load() {
        ++loads;
        sameDuringLoad = &forms::instance<Probe>() == this;
    }
    bool hidesOnClose() const { return false; }
    int loads = 0;
    bool sameDuringLoad = false;
};

// IsFormLoaded matches the class name ignoring case. instance returns the same object until
// unload, after which a new one is created and loaded once.
TEST(FormRegistryTest, IsFormLoadedByNameIgnoringCase) {
    EXPECT_FALSE(forms::IsFormLoaded(QStringLiteral("Probe")));
    Probe& p = forms::instance<Probe>();
    EXPECT_EQ(&forms::instance<Probe>(), &p);
    EXPECT_EQ(p.loads, 1);
    EXPECT_TRUE(p.sameDuringLoad);
    EXPECT_TRUE(forms::IsFormLoaded(QStringLiteral("PROBE")));
    forms::unload<Probe>();
    EXPECT_FALSE(forms::IsFormLoaded(QStringLiteral("probe")));
    EXPECT_EQ(forms::instance<Probe>().loads, 1); // created afresh
    forms::unload<Probe>();
}

// GetWindowTextPart gives the handle number, " - ", the title slice starting at a 1-based position
// for the given length, and a space. With "Notepad", start 5 gives "pad" because the length runs
// past the end, start 0 gives empty text, and an untitled window gives the not-found text.
TEST(WindowTextTest, WindowTextPart) {
    QWidget notepad;
    notepad.setWindowTitle(QStringLiteral("Notepad"));
    const Text handle = numberText(static_cast<long long>(windowHandleNumber(&notepad)));
    EXPECT_EQ(GetWindowTextPart(&notepad, 1, 3), handle + u" - Not ");
    EXPECT_EQ(GetWindowTextPart(&notepad, 5, 99), handle + u" - pad ");
    EXPECT_EQ(GetWindowTextPart(&notepad, 0, 3), u""); // a failing last step gives an empty text
    QWidget untitled;
    EXPECT_EQ(GetWindowTextPart(&untitled, 1, 3),
              numberText(static_cast<long long>(windowHandleNumber(&untitled))) + u" - No Text FOUND!");
}

// RightJustifyMenuItem moves the menu at the given index into a corner menu bar at the top right.
// An index with no menu leaves the bar alone.
TEST(WindowSetUpTest, RightJustifyMenuItem) {
    QMainWindow w;
    QMenuBar* bar = w.menuBar();
    bar->addMenu(QStringLiteral("File"));
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    RightJustifyMenuItem(&w, 5); // no item there: nothing changes
    EXPECT_EQ(bar->actions().size(), 2);
    RightJustifyMenuItem(&w, 1);
    ASSERT_EQ(bar->actions().size(), 1);
    auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->actions().front(), help->menuAction());
}

} // namespace

#include "window_helpers_test.moc"
