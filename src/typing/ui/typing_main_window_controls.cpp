// The typing main window's controls and their places (in twips, as designed).
#include "base/text.h"
#include "platform/qt/qt_text.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/about_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace kv::typing {

using platform::toQ;

namespace {

// Each of the four designed values goes through twips() here, so every caller in this file passes
// the layout numbers as designed and never converts them itself.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// The check box is parented to the given widget, which owns it from then on; its starting tick
// comes from the caller.
QCheckBox* box(QWidget* parent, const QString& caption, bool ticked) {
    auto* b = new QCheckBox(caption, parent);
    b->setChecked(ticked);
    return b;
}

// A coloured disc with white text on it, 32 pixels square.
QPixmap discPicture(const QColor& colour, const QString& text, const QFont& font) {
    // A new pixmap's content is undefined, so it is filled transparent first; the corners outside
    // the disc then stay see-through.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The disc starts one pixel in and is 30 across, which leaves a one-pixel margin so the
    // antialiased edge is not cut off at the pixmap's border.
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(Qt::white);
    p.setFont(font);
    // The text is centred on the whole 32-pixel square, which is also the disc's centre.
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return pm;
}

// A round red mark with the Tamil letter KA.
QIcon mainIcon() {
    // The default QFont is used here, unlike the site's pictures below, which ask arialFont for a
    // bold size.
    return QIcon(discPicture(QColor(178, 34, 52), toQ(fromCodePoints({0x0B95})), QFont()));
}

// The site's pictures, drawn here rather than shipped: a key cap for the direct typer, a question
// mark for the help.
QPixmap keyCapPicture() {
    // The same transparent 32-pixel square as discPicture, but holding a rounded key cap instead
    // of a disc.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(245, 245, 240));
    p.drawRoundedRect(QRectF(2, 3, 28, 26), 5, 5);
    p.setPen(QColor(178, 34, 52));
    p.setFont(arialFont(12, true));
    // The letter is centred in the cap's own rectangle, not the pixmap's, so it sits on the cap,
    // which is offset a pixel downward.
    p.drawText(QRect(2, 3, 28, 26), Qt::AlignCenter, toQ(fromCodePoints({0x0B85})));
    return pm;
}

QPixmap helpPicture() {
    // A blue disc from discPicture with a bold question mark.
    return discPicture(QColor(0, 0, 160), QStringLiteral("?"), arialFont(14, true));
}

QTextEdit* exampleBox(QWidget* parent) {
    // A borderless, read-only box with no scroll bars, for the one-line examples rtbAltMaps and
    // rtbSmart.
    auto* b = new QTextEdit(parent);
    b->setReadOnly(true);
    b->setFrameShape(QFrame::NoFrame);
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the viewport not filling its background, the window's own background shows through, so
    // the example reads as text on the form.
    b->viewport()->setAutoFillBackground(false);
    return b;
}

// The tab pages' link labels: caption and the tab they stand on.
struct LinkLabel {
    const char* caption;
    // An index into picForTabs: 0 is the Mappings page, and 1 to 6 are the pages added after it.
    int picture;
};
// Indexed like labwForTabs. Entry 0 is never read because the loop starts at 1. Empty captions
// still get a label and take a slot on their page; entries 8 and 9, for instance, fill the last
// row of the Mappings page's six-label grid.
constexpr LinkLabel LinkLabels[23] = {
    {"", 0},
    {"Users of Korvel", 1},
    {"Testimonials for Korvel", 1},
    {"Reviews on Korvel", 1},
    {"All the key mappings of all the LFKs", 0},
    {"Tamil-Unicode-PhoneticTransliteration LFK", 0},
    {"Tamil-Unicode-UserDefinedPhonetics1 LFK", 0},
    {"Tamil, Hindi, Kannada, etc.", 0},
    {"", 0},
    {"", 0},
    {"100 + Video Demos", 2},
    {"Alternate Page 1", 2},
    {"Alternate Pages - 3 more", 2},
    {"All of Korvel's Free Apps", 3},
    {"Korvel's Add-ins for MS-Word and MS-Excel", 3},
    {"KorvelPlus", 3},
    {"Since 2000", 4},
    {"About me", 4},
    {"", 4},
    {"Spread the News", 5},
    {"MOTTO", 5},
    {"Contribute NON-monetarily NON-materially", 5},
    {"With gratitude", 6},
};

// Keyboard walking of a menu bar that holds actions without menus (Settings, the typing switch):
// an arrow key from an open menu onto such an action leaves no menu to take the next keys, so the
// bar takes them itself until Escape, Enter or a menu that opens.
class MenuBarKeys : public QObject {
  public:
    // The filter is a child of the bar, so it is deleted with the bar, and the caller need not
    // keep it.
    explicit MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // The control to return to is taken only while the bar lacks focus. Arrows pressed
            // once the bar holds the keys therefore keep the control the user first came from.
            if (!bar_->hasFocus()) returnTo_ = QApplication::focusWidget();
            // After the bar has moved on: an action without a menu keeps the keys in the bar.
            QTimer::singleShot(0, bar_, [this] {
                const QAction* at = bar_->activeAction();
                // Focus is taken only for a menu-less action with no popup open; when the next
                // item is a menu, the opened menu takes the keys.
                if (at && !at->menu() && !QApplication::activePopupWidget())
                    bar_->setFocus(Qt::MenuBarFocusReason);
            });
            // Returning false lets the bar handle the arrow itself; the filter only adds the
            // deferred step.
            return false;
        }
        // The remaining keys are handled only after the deferred step above has given the bar
        // focus.
        if (!bar_->hasFocus()) return false;
        QAction* at = bar_->activeAction();
        if (key == Qt::Key_Escape) {
            // The bar ends its keyboard mode itself and gives the focus back to the control it came
            // from (otherwise the next Alt would only end that mode); where it took the keys
            // without that mode, they go back here.
            bar_->removeEventFilter(this);
            QCoreApplication::sendEvent(bar_, e);
            bar_->installEventFilter(this);
            // If the bar still has focus after its own Escape handling, it took the keys outside
            // its keyboard mode, so focus is sent back to the remembered control.
            if (bar_->hasFocus()) leave();
            return true;
        }
        // Enter, Return and Space only act on an action without a menu. For a menu item they
        // return false and the bar opens the menu as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && at && !at->menu()) {
            // The bar is left before triggering, so the action's handler runs with the bar
            // inactive and focus already back on the control.
            leave();
            at->trigger();
            return true;
        }
        return false;
    }

  private:
    void leave() {
        // Clearing the active action removes the bar's highlight before focus moves.
        bar_->setActiveAction(nullptr);
        if (returnTo_)
            returnTo_->setFocus(Qt::MenuBarFocusReason);
        else
            bar_->clearFocus();
    }

    QMenuBar* bar_;
    // A QPointer reads as null once its widget is deleted, so leave() falls back to clearing the
    // bar's focus instead of focusing a dead widget.
    QPointer<QWidget> returnTo_;
};

} // namespace

void BelovedMirel::buildMenus() {
    QMenuBar* bar = menuBar();
    // The filter is parented to the bar, so the pointer does not need to be kept.
    new MenuBarKeys(bar);
    mnuTools = bar->addMenu(QStringLiteral("Tools"));
    // Indexed by ToolNumber. Index 0 is a blank that is never added, and the "-" entries at 3, 8
    // and 14 become separators.
    const char* tools[16] = {"",
                             "Tamil Fonts Converter",
                             "Sanskrit Tamil Colorizer",
                             "-",
                             "Neo Transliterator ",
                             "Auto Transliterator",
                             "Reverse Transliterator",
                             "Dual Screen Transliterator",
                             "-",
                             "Fonts Viewer",
                             "Turbo Fonts Viewer",
                             "Fonts and Styles Info",
                             "Unicode Fonts Viewer",
                             "All Unicode Characters Viewer",
                             "-",
                             "URL Normalizer"};
    // Only indexes 1 to 15 are filled, so mniTools[0] stays null.
    for (std::size_t i = 1; i <= 15; ++i) {
        const QString caption = QString::fromUtf8(tools[i]);
        // A separator with a caption is drawn with it beside its line: it has none, and the top-tool
        // list names it "-" (toolCaption).
        mniTools[i] =
            caption == QStringLiteral("-") ? mnuTools->addSeparator() : mnuTools->addAction(caption);
    }
    // Settings, the typing switch and the version caption are actions placed straight on the bar
    // with no menu, which is the case MenuBarKeys handles for keyboard walking.
    mnuSettings = bar->addAction(QStringLiteral("Settings"));
    mnuMaps = bar->addMenu(QStringLiteral("Mappings"));
    mnuMaps->addAction(QStringLiteral("ALL the LFKs' Key Mappings"));
    mnuMaps->addAction(QStringLiteral("List of ALL the XML files"));
    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    mnuHelp->addAction(QStringLiteral("Korvel++ Home Page"));
    mnuHelp->addAction(QStringLiteral("Korvel++ License"));
    mnuHelp->addSeparator();
    mnuHelp->addMenu(QStringLiteral("Technical"))->addAction(QStringLiteral("Win1252 Table"));
    mnuHelp->addAction(QStringLiteral("About Korvel"));
    // The typing switch starts with the start caption.
    StartStopGlobalTyping = bar->addAction(toQ(StartCaption));
    // Left empty here; the version caption is filled in later.
    mnuVerDate = bar->addAction(QString());
}

void BelovedMirel::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The hotkey strip.
    const char* modifiers[5] = {"", "Ctrl", "Alt", "Shift", "Win"};
    // Each modifier is 900 twips right of the one before: Ctrl at 120, Alt at 1020, Shift at 1920
    // and Win at 2820.
    for (std::size_t i = 1; i <= 4; ++i) {
        chbHotkey[i] = box(central, QString::fromLatin1(modifiers[i]), false);
        place(chbHotkey[i], 120 + int(i - 1) * 900, 150, 870, 300);
    }
    cmbHotkeys = new QComboBox(central);
    place(cmbHotkeys, 3780, 120, 1080, 345);
    cmdSetHotkey = new QPushButton(QStringLiteral("Set/Change the hotkey"), central);
    cmdSetHotkey->setAutoDefault(true); // Enter presses it, as Space does
    place(cmdSetHotkey, 4980, 105, 2400, 375);
    chbAplusHkeys = box(central, QStringLiteral("Include the keys F1 to F12, 0-9 too"), false);
    place(chbAplusHkeys, 120, 570, 4200, 300);
    rtbPresentHotkey = new QTextEdit(central);
    rtbPresentHotkey->setReadOnly(true);
    rtbPresentHotkey->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(rtbPresentHotkey, 7560, 60, 3885, 870);

    // The tab strip; tab 0 holds the LFK grid.
    Rovash1 = new QTabWidget(central);
    Rovash1->setMovable(true); // the user may reorder the tabs
    place(Rovash1, 60, 1020, 7305, 5880);
    // Created without a parent; addTab below reparents the page to the tab widget.
    auto* lfkPage = new QWidget;
    flx1 = new widgets::FlexGrid(lfkPage);
    flx1->setObjectName(QStringLiteral("flx1"));
    place(flx1, 45, 45, 7140, 4440);
    cmdLfkSettings = new QPushButton(QStringLiteral("Reorder the above LKFs"), lfkPage);
    cmdLfkSettings->setDefault(true);
    place(cmdLfkSettings, 45, 4560, 3105, 420);
    labwLfksShifter = new widgets::ClickLabel(QStringLiteral("Show LFKs Floater"), lfkPage);
    labwLfksShifter->setAlignment(Qt::AlignCenter);
    labwLfksShifter->setFrameShape(QFrame::Box);
    labwLfksShifter->setCursor(Qt::PointingHandCursor);
    place(labwLfksShifter, 3330, 4560, 3105, 420);

    Rovash1->addTab(lfkPage, QStringLiteral("LFKs"));

    // All seven pages are made parentless and adopted by addTab. Because they fill their
    // background, a palette colour set on a page covers the whole page.
    for (std::size_t i = 0; i < picForTabs.size(); ++i) {
        picForTabs[i] = new QWidget;
        picForTabs[i]->setAutoFillBackground(true);
    }
    // Counts the labels placed so far on each page, giving each label its slot in order of index.
    std::array<int, 7> placed{};
    for (std::size_t i = 1; i < labwForTabs.size(); ++i) {
        const LinkLabel& l = LinkLabels[i];
        labwForTabs[i] =
            new widgets::ClickLabel(QString::fromUtf8(l.caption), picForTabs[std::size_t(l.picture)]);
        labwForTabs[i]->setAlignment(Qt::AlignCenter);
        labwForTabs[i]->setWordWrap(true);
        labwForTabs[i]->setFrameShape(QFrame::Box);
        labwForTabs[i]->setFont(arialFont(12, true));
        labwForTabs[i]->setAutoFillBackground(true);
        labwForTabs[i]->setCursor(Qt::PointingHandCursor);
        // The slot is read before the count rises, so the first label on a page gets slot 0.
        const int n = placed[std::size_t(l.picture)]++;
        // Two columns on the mappings page, one elsewhere.
        if (l.picture == 0)
            place(labwForTabs[i], 300 + (n % 2) * 3450, 300 + (n / 2) * 1500, 3150, 1200);
        else
            place(labwForTabs[i], 900, 300 + n * 1500, 5400, 1200);
    }
    // Only indexes 1 to 3 are made; these are the Editor, Tools and Help pages.
    for (std::size_t i = 1; i < rtbEditorHelpEtc.size(); ++i) {
        rtbEditorHelpEtc[i] = new QTextEdit;
        rtbEditorHelpEtc[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Only the Editor page gets its own font size; the other two inherit the window's font.
    rtbEditorHelpEtc[1]->setFont(arialFont(11.25));
    Rovash1->addTab(picForTabs[0], QStringLiteral("Mappings"));
    Rovash1->addTab(rtbEditorHelpEtc[1], QStringLiteral("Editor"));
    Rovash1->addTab(rtbEditorHelpEtc[2], QStringLiteral("Tools"));
    Rovash1->addTab(picForTabs[2], QStringLiteral("Videos"));
    Rovash1->addTab(new QWidget, QStringLiteral("Korvel for MS-Excel"));
    // Index 5 is the "Korvel for MS-Excel" tab just added, so it is hidden at once. Tabs are
    // numbered 0 LFKs, 1 Mappings, 2 Editor, 3 Tools, 4 Videos, then 5.
    Rovash1->setTabVisible(5, false);
    Rovash1->addTab(picForTabs[3], QStringLiteral("Products"));
    Rovash1->addTab(picForTabs[1], QStringLiteral("UTR"));
    Rovash1->addTab(picForTabs[4], QStringLiteral("Story"));
    Rovash1->addTab(picForTabs[5], QStringLiteral("Motto"));
    Rovash1->addTab(rtbEditorHelpEtc[3], QStringLiteral("Help"));
    // The last page has no caption on its tab.
    Rovash1->addTab(picForTabs[6], QString());
    // Scroll arrows appear when the twelve tabs do not fit in the strip's width.
    Rovash1->setUsesScrollButtons(true);
    // The tab strip's scroll arrows are for the mouse: the arrow keys on the strip scroll it.
    for (QToolButton* arrow : Rovash1->tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    // The pictures below the tab strip: made after its pages, so Tab meets them after the grid.
    imgHelp[1] = new widgets::ClickLabel(central);
    imgHelp[1]->setPixmap(helpPicture());
    imgHelp[1]->setToolTip(QStringLiteral("Comprehensive Help"));
    place(imgHelp[1], 240, 6885, 480, 480);
    // The white backdrop is 60 twips wider and 30 taller than picKorvel and starts just above and
    // left of it, so it frames the logo.
    picHide = new QLabel(central);
    picHide->setStyleSheet(QStringLiteral("background: white"));
    place(picHide, 780, 6870, 540, 510);
    picKorvel = new widgets::ClickLabel(central);
    picKorvel->setPixmap(productLogo(32));
    place(picKorvel, 810, 6885, 480, 480);
    // Placed on exactly the same spot as picKorvel. Being created later, it is drawn above it
    // among their shared siblings.
    imgDirectTyper[1] = new widgets::ClickLabel(central);
    imgDirectTyper[1]->setPixmap(keyCapPicture());
    place(imgDirectTyper[1], 810, 6885, 480, 480);
    for (QLabel* l : {static_cast<QLabel*>(imgHelp[1]), static_cast<QLabel*>(picKorvel),
                      static_cast<QLabel*>(imgDirectTyper[1])}) {
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
    }
    // Both start hidden, so the key cap is the picture seen first in the shared spot.
    picKorvel->hide();
    picHide->hide();
    cmbThemes = new QComboBox(central);
    cmbThemes->setToolTip(QStringLiteral("Change Tabs Theme"));
    place(cmbThemes, 5805, 6945, 1560, 330);

    // The typing options.
    fraHookingType = new QGroupBox(central);
    place(fraHookingType, 7500, 1020, 3945, 1320);
    lblwGeneral[1] = new QLabel(QStringLiteral("After pressing the hotkey for typing in any application:"),
                                fraHookingType);
    lblwGeneral[1]->setWordWrap(true);
    lblwGeneral[1]->setFont(arialFont(9, true));
    place(lblwGeneral[1], 90, 60, 3765, 435);
    optHookingType[1] =
        new QRadioButton(QStringLiteral("Enable typing in that application alone"), fraHookingType);
    place(optHookingType[1], 90, 540, 3765, 330);
    optHookingType[2] =
        new QRadioButton(QStringLiteral("Enable typing in all the applications"), fraHookingType);
    // Both radio buttons share the group box as parent, so they are mutually exclusive; typing in
    // all the applications is the starting choice.
    optHookingType[2]->setChecked(true);
    place(optHookingType[2], 90, 900, 3765, 330);
    oneTabStopPerGroup({optHookingType[1], optHookingType[2]});

    // A check box does not wrap its caption: the long ones are broken into lines here.
    chbInstantTyping = box(central,
                           QStringLiteral("As soon as Korvel++ is started, enable Indic\ntyping, in all the "
                                          "applications, automatically.\nThat is to say, even without "
                                          "pressing\nany hotkey"),
                           false);
    // The height of 960 twips leaves room for the caption's four lines.
    place(chbInstantTyping, 7500, 2400, 3945, 960);

    lblwExtMaps = new QLabel(QStringLiteral("While translterating in Tamil:"), central);
    lblwExtMaps->setFont(arialFont(9, true));
    place(lblwExtMaps, 7500, 3420, 3945, 285);
    chbwExtMaps[1] = box(central, QStringLiteral("Use extended mappings (Lx, rx, nx, etc.)"), false);
    place(chbwExtMaps[1], 7620, 3720, 3825, 300);
    chbwExtMaps[2] = box(central, QStringLiteral("Use alternate mappings"), false);
    place(chbwExtMaps[2], 7620, 4020, 3825, 300);
    rtbAltMaps = exampleBox(central);
    // The example box sits under the alternate mappings box, indented 240 twips further.
    place(rtbAltMaps, 7860, 4305, 3585, 360);

    chbSmart = box(central, QStringLiteral("Smart Editing ON"), true);
    place(chbSmart, 7500, 4740, 3945, 300);
    rtbSmart = exampleBox(central);
    // Likewise, the smart-editing example sits under chbSmart, indented 240 twips.
    place(rtbSmart, 7740, 5025, 3705, 360);
    chbCopyPaste = box(
        central, QStringLiteral("Enable correct editing for 'copy pasted'\nexternal Tamil texts also"), true);
    place(chbCopyPaste, 7500, 5445, 3945, 480);
    chbEasy = box(central, QStringLiteral("Super-Fast, Easy editing in MS-Word"), true);
    place(chbEasy, 7500, 5970, 3945, 300);

    // Made read-only and hidden, and never placed in this file.
    rtbAssist = new widgets::RichTextBox(central);
    rtbAssist->setReadOnly(true);
    rtbAssist->hide();

    // The top-tool strip and the mottos.
    labwTopTool = new QLabel(central);
    labwTopTool->setAlignment(Qt::AlignCenter);
    labwTopTool->setFont(arialFont(9, true));
    place(labwTopTool, 7500, 6390, 3945, 300);
    cmbTopTools = new QComboBox(central);
    place(cmbTopTools, 7500, 6720, 2625, 345);
    cmdTopTool = new QPushButton(QStringLiteral("Top Tool"), central);
    cmdTopTool->setAutoDefault(true);
    place(cmdTopTool, 10200, 6705, 1245, 375);
    // Only indexes 1 and 2 are made, to match the array's use from 1.
    for (std::size_t i = 1; i <= 2; ++i) {
        lblwAnbeSivam[i] = new widgets::ClickLabel(central);
        lblwAnbeSivam[i]->setFont(arialFont(11, true));
        lblwAnbeSivam[i]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160)"));
        lblwAnbeSivam[i]->setCursor(Qt::PointingHandCursor);
    }
    lblwAnbeSivam[1]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblwAnbeSivam[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The two mottos share one line: the first is left-aligned in the left half and the second
    // right-aligned in the right half.
    place(lblwAnbeSivam[1], 120, 7380, 5500, 420);
    place(lblwAnbeSivam[2], 5900, 7380, 5545, 420);

    // The icon is kept in Icon as well as set on the window.
    Icon = mainIcon();
    setWindowIcon(Icon);
    // Set last on the window. Controls given their own font above keep it, and every other child
    // inherits this font.
    setFont(arialFont(9));
}

} // namespace kv::typing
