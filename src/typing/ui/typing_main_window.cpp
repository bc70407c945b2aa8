/*
 * Builds and runs the typing main window BelovedMirel. Its constructor lays out the LFK grid,
 * wires the controls and menus to their handlers and starts the 10-second Timer2. load() then
 * creates the store windows, installs the engine settings, starts typing, adds the tray icon,
 * shows the start-up notice and restores the stored grid state. The first activation, or a timer
 * after the first show on desktops that never activate it, runs the start-up action once. Closing
 * goes through Form_Unload: depending on the close-button setting it hides the window to the tray,
 * asks through the close prompt, or shuts down and unloads every other window.
 */
#include "typing/ui/typing_main_window.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/shell_open.h"
#include "core/unreadable_files.h"
#include "core/word_processes.h"
#include "core/write_failures_notice.h"
#include "engine/the_engine.h"
#include "lfk/floater_access.h"
#include "lfk/floater_options.h"
#include "lfk/ui/finalizer_window.h"
#include "lfk/ui/floater_window.h"
#include "platform/desktop.h"
#include "platform/event_loop.h"
#include "platform/global_hooks.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "samples/ui/words_suggestions_window.h"
#include "settings/general_settings.h"
#include "settings/ui/general_settings_window.h"
#include "settings/ui/legacy_settings_window.h"
#include "settings/ui/more_preferences_window.h"
#include "start_window/ui/start_window.h"
#include "typing/lfk_number_keys.h"
#include "typing/notifications.h"
#include "typing/output_primitive.h"
#include "typing/target_windows.h"
#include "typing/tool_launcher.h"
#include "typing/tray_icons.h"
#include "typing/typing_state.h"
#include "typing/ui/exit_prompt_window.h"
#include "typing/ui/notification_window.h"
#include "typing/ui/tray_menu_window.h"
#include "winkit/font_list_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/rich_text_helpers.h"
#include "winkit/screen_metrics.h"
#include "winkit/window_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>

#include <utility>

namespace kv::typing {

using platform::toQ;

namespace {
// The engine's options, read from the store windows and the typing state.
class StoreWindowSettings : public engine::EngineSettings {
  public:
    // An option number outside PreferenceOptionTexts reads as off (0) instead of indexing past the
    // list.
    int isSchemeOptionOn(int n) override {
        if (n < 0 || std::size_t(n) >= PreferenceOptionTexts.size()) return 0;
        return int(IsListEntrySelected(PreferenceOptionTexts[std::size_t(n)]));
    }
    std::optional<int> getTekoOptionValue(int index) override { return GetTekoOptionValue(index); }
    int excelTypingMode() override { return kv::ExcelTypingMode; }
    // Reading the main window's boxes creates it, as reading any of its controls does.
    int extMapsBox(int index) override {
        // Only boxes 1 and 2 exist; any other index reads as unchecked (0).
        if (index < 1 || index > 2) return 0;
        return checkValue(forms::instance<BelovedMirel>().chbwExtMaps[std::size_t(index)]);
    }
    int copyPasteBox() override { return checkValue(forms::instance<BelovedMirel>().chbCopyPaste); }
    bool isMsWordActive() override { return IsMsWordActive(); }
};

// A function-local static is built on its first call, so the slot exists whenever a setter or
// reader first reaches it, whatever the order of start-up code.
ServiceSlot<const TransliterationWindowsLoader>& transliterationWindowsSlot() {
    static ServiceSlot<const TransliterationWindowsLoader> slot{u"transliteration windows loader"};
    return slot;
}

ServiceSlot<ClosePrompt>& closePromptSlot() {
    // Optional: without a stand-in the close prompt window itself asks.
    static ServiceSlot<ClosePrompt> slot{u"close prompt", SlotUse::Optional};
    return slot;
}

} // namespace

QIcon MainWindowAccess::icon() {
    return forms::instance<BelovedMirel>().Icon;
}

QString MainWindowAccess::tag() {
    return forms::instance<BelovedMirel>().Tag;
}

void MainWindowAccess::setLfkSelectKey(long slot, long key) {
    SetLfkSelectKey(slot, key);
}

bool MainWindowAccess::closingProcessStarted() {
    // isLoaded comes first: before the window exists the answer is false, and the window is not
    // created just to ask.
    return forms::isLoaded<BelovedMirel>() && forms::instance<BelovedMirel>().closingProcessStarted;
}

void MainWindowAccess::setMainGridRowSizingMode(int mode) {
    forms::instance<BelovedMirel>().flx1->setRowSizingMode(mode);
}

long MainTypingWindows::lfkIndexOfRow(long row) {
    return forms::instance<BelovedMirel>().GetLfkIndex(row);
}

bool MainTypingWindows::closingProcessStarted() {
    // Same check as MainWindowAccess::closingProcessStarted, for the typing side's callers.
    return forms::isLoaded<BelovedMirel>() && forms::instance<BelovedMirel>().closingProcessStarted;
}

bool MainTypingWindows::isFinalizerInFront() {
    // Answers false while the finalizer is not loaded, without creating it.
    return forms::isLoaded<lfk::koAllXmls>() && forms::instance<lfk::koAllXmls>().isActiveWindow();
}

void MainTypingWindows::setStartStopCaption(TextView caption) {
    forms::instance<BelovedMirel>().StartStopGlobalTyping->setText(toQ(caption));
}

const TransliterationWindowsLoader*
setTransliterationWindowsLoader(const TransliterationWindowsLoader* loader) {
    return transliterationWindowsSlot().install(loader);
}

ClosePrompt* setClosePrompt(ClosePrompt* prompt) {
    return closePromptSlot().install(prompt);
}

BelovedMirel::BelovedMirel() {
    setWindowTitle(
        QStringLiteral("Korvel++ (anbe sivam) . Direct Tamil Typing (in a sole application even) . A "
                       "potpourri of nifty Tools"));
    buildMenus();
    buildControls();
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(11565), twips(8385));
    typingState().SmartEditing = true; // the dispatcher reads the box through the typing state
    // The cell wrapper is made over flx1, so buildControls must already have created the grid.
    gridCells_ = std::make_unique<lfk::FlexLfkGrid>(*flx1);
    flx1->setRows(2);
    flx1->setCols(MainGridColumns);
    flx1->setFixedRows(1);
    flx1->setFixedCols(0);
    flx1->setAllowUserResizing(3);
    flx1->setFillStyle(1);
    flx1->setWordWrap(true);
    flx1->setExtendLastCol(true);
    flx1->setMouseTracking(true);

    // Each tick box is bound through onCheckClick to its handler; the two map boxes pass their
    // index, 1 or 2.
    onCheckClick(chbwExtMaps[1], [this] { chbwExtMaps_Click(1); });
    onCheckClick(chbwExtMaps[2], [this] { chbwExtMaps_Click(2); });
    onCheckClick(chbEasy, [this] { chbEasy_Click(); });
    onCheckClick(chbInstantTyping, [this] { chbInstantTyping_Click(); });
    onCheckClick(chbSmart, [this] { chbSmart_Click(); });
    onCheckClick(chbCopyPaste, [this] { chbCopyPaste_Click(); });
    onCheckClick(chbAplusHkeys, [this] { chbAplusHkeys_Click(); });
    // toggled fires for the button that goes off as well as the one that comes on; only the on
    // side calls the handler, so one change of choice gives one call.
    for (int i = 1; i <= 2; ++i)
        connect(optHookingType[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optHookingType_Click(i);
        });
    connect(cmdSetHotkey, &QPushButton::clicked, this, [this] { cmdSetHotkey_Click(); });
    connect(cmbThemes, &QComboBox::currentIndexChanged, this, [this](int) { cmbThemes_Click(); });
    connect(flx1, &widgets::FlexGrid::CellClick, this,
            [this](int r, int c, int b) { flx1_CellClick(r, c, b); });
    connect(flx1, &widgets::FlexGrid::MouseMove, this,
            [this](int b, int s, int x, int y) { flx1_MouseMove(b, s, x, y); });
    connectCommands();
    // Timer1 stops itself once QuietTicksBeforeRest quiet ticks have passed; wakeTimer1 starts it
    // again when the desktop reports a change.
    connect(Timer1, &QTimer::timeout, this, [this] {
        timers.Timer1_Timer();
        if (timers.quietTicks() >= QuietTicksBeforeRest) Timer1->stop();
    });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    // Timer2 ticks every 10 seconds for the whole life of the window, apart from Timer1's resting.
    Timer2->start(10000);
}

// Built afresh on every call, so each handler gets the current controls. labwForTabs[22] serves as
// the Tamil label, and choosing a top tool stores the "TopTool Selected" setting.
MainWindowControls BelovedMirel::commandControls() {
    return {.window = this,
            .cmbTopTools = cmbTopTools,
            .cmdTopTool = cmdTopTool,
            .labwTopTool = labwTopTool,
            .Rovash1 = Rovash1,
            .rtbEditorHelpEtc = rtbEditorHelpEtc,
            .labwInTamil = labwForTabs[22],
            .storeTopToolSelected = [this] { WriteMainSetting(u"TopTool Selected"); }};
}

void BelovedMirel::connectCommands() {
    // Missing slots and separators get no connection; item i calls mniTools_Click with the same i.
    for (long i = 1; i <= 15; ++i)
        if (QAction* a = mniTools[std::size_t(i)]; a && !a->isSeparator())
            connect(a, &QAction::triggered, this, [this, i] { mniTools_Click(commandControls(), i); });
    connect(mnuSettings, &QAction::triggered, this,
            [] { skipOnFailure([] { ShowInFront(&forms::instance<koppset>()); }); });
    for (QAction* a : mnuMaps->actions())
        connect(a, &QAction::triggered, this,
                [] { skipOnFailure([] { OpenUrl(Text(SiteAddress) + u"xmls/all/index.php"); }); });
    // Entries that open a submenu connect that submenu's items to the code page table. Every other
    // entry passes its position, counted from 1 among all Help actions with submenus included, to
    // mniHelp_Click.
    const QList<QAction*> help = mnuHelp->actions();
    for (int i = 0; i < help.size(); ++i) {
        if (QMenu* tech = help[i]->menu()) {
            for (QAction* a : tech->actions())
                connect(a, &QAction::triggered, this, [] {
                    if (ToolWindows* tools = toolWindows())
                        skipOnFailure([tools] { tools->showWin1252Table(); });
                });
            continue;
        }
        connect(help[i], &QAction::triggered, this, [i] { mniHelp_Click(i + 1); });
    }
    connect(StartStopGlobalTyping, &QAction::triggered, this, [] { StartStopGlobalTyping_Click(); });
    connect(cmbTopTools, &QComboBox::activated, this, [this] { cmbTopTools_Click(commandControls()); });
    connect(cmdTopTool, &QPushButton::clicked, this, [this] { cmdTopTool_Click(commandControls()); });
    // Labels 1 to 22 that exist are connected; a null slot is skipped.
    for (long i = 1; i <= 22; ++i)
        if (widgets::ClickLabel* l = labwForTabs[std::size_t(i)])
            connect(l, &widgets::ClickLabel::clicked, this, [i] { labwForTabs_Click(i); });
    for (std::size_t i = 1; i <= 3; ++i)
        watchLinkClicks(*rtbEditorHelpEtc[i]);
    rtbEditorHelpEtc[2]->setReadOnly(true);
    rtbEditorHelpEtc[3]->setReadOnly(true);
    connect(cmdLfkSettings, &QPushButton::clicked, this,
            [] { skipOnFailure([] { ShowInFront(&forms::instance<lfk::koAllXmls>()); }); });
    connect(labwLfksShifter, &widgets::ClickLabel::clicked, this,
            [] { skipOnFailure([] { ShowInFront(&forms::instance<lfk::BelovedMirelGrace>()); }); });
    // The page is a path appended to SiteAddress; a failure to open it is passed over.
    auto opensPage = [this](widgets::ClickLabel* control, const char16_t* page) {
        connect(control, &widgets::ClickLabel::clicked, this,
                [page] { skipOnFailure([page] { OpenUrl(Text(SiteAddress) + page); }); });
    };
    for (std::size_t i = 1; i <= 2; ++i)
        opensPage(lblwAnbeSivam[i], u"motto");
    opensPage(picKorvel, u"motto");
    opensPage(imgDirectTyper[1], u"kopp-direct-typer.php");
    opensPage(imgHelp[1], u"kopp.php");
    // Each tab change shows that tab's page content through the command controls.
    connect(Rovash1, &QTabWidget::currentChanged, this, [this] { ShowTabPage(commandControls()); });
}

BelovedMirel::~BelovedMirel() {
    // Clears the listener only if load set it and Form_Unload has not already cleared it, because
    // the listener captures this window.
    if (timer1Running_)
        if (platform::Desktop* d = platform::desktop()) d->setChangeListener({});
}

void BelovedMirel::wakeTimer1() {
    // Only a timer that load started and the shutdown has not stopped for good is restarted.
    // start() without an argument keeps the interval load gave it, 100 ms.
    if (timer1Running_ && !Timer1->isActive()) Timer1->start();
}

// Creating each store window here loads it. The transliteration steps run only when a loader is
// installed, and the floater is loaded hidden only when one is installed.
void BelovedMirel::loadStoreWindows() {
    forms::instance<koset>();
    forms::instance<koset2>();
    const TransliterationWindowsLoader* tools = transliterationWindowsSlot().getOrReport();
    if (tools) tools->loadReverseAndAuto();
    // The cluster dictionary is no window: it is read on first use.
    if (tools) tools->loadAutoTwin();
    forms::instance<allTheFonts>();
    forms::instance<koppset>();
    forms::instance<lfk::koAllXmls>();
    forms::instance<samples::BelovedMirelLove>();
    if (lfk::FloaterWindow* floater = lfk::installedFloaterWindow()) floater->loadHidden();
}

void BelovedMirel::load() {
    // Every step up to the grid column settings runs in this one block; loaded is false when it
    // fails.
    const bool loaded = reportOnFailure(u"dt-load", [&] {
        SetUpForm(this, false, false);
        // The pixel factor is cached before centring and before any later form is sized from it.
        CacheTwipsPerPixel();
        centreOnOwner(this);
        // Created now so the notice window exists before ShowNotification runs later in this load.
        forms::instance<BelovedMirelSays>(); // hidden until the first notice
        SetTypingDataFolders();
        // Read only after SetTypingDataFolders has set TypingDataFolder.
        baseFolder = TypingDataFolder;
        FillTopToolsCombo();
        hotkey.FillHotkeyCombo();
        LoadMainSettings();
        // When registerAtStartUp answers true, the hotkey setting is written back to the store.
        if (hotkey.registerAtStartUp()) WriteMainSetting(u"Present Hotkey");
        // The hotkey's presses reach typing on and off through its registration.
        loadStoreWindows();
        // Static, so the pointer handed to the engine stays valid after load returns.
        static StoreWindowSettings settings;
        engine::setEngineSettings(&settings);
        InitTyping();
        Timer1->start(100);
        // timer1Running_ records that the change listener is about to be set, so the destructor
        // and Form_Unload know there is one to clear.
        timer1Running_ = true;
        if (platform::Desktop* d = platform::desktop()) d->setChangeListener([this] { wakeTimer1(); });
        ShowAltMapsExample();
        ShowSmartEditingExample();
        lblwAnbeSivam[1]->setText(toQ(TamilMotto(1)));
        lblwAnbeSivam[2]->setText(toQ(TamilMotto(2)));
        // The Word process list starts again from a single -1 entry before FindProcessIds runs for
        // WordExeName.
        WordProcessIds = {-1};
        FindProcessIds(WordExeName);
        mnuVerDate->setText(versionCaption());
        timers.verDateCaption = mnuVerDate->text().toStdU16String();
        // Added before the start-up notice; hideOrMinimize and Form_Unload later decide by whether
        // this icon exists.
        AddAppTrayIconWithMenu();
        ShowNotification(NoticeStartUp);
        SetUpGrid();
        const long fixedTool = GetGeneralSetting(GeneralSetting::TopToolFixed);
        // A fixed top tool (non-zero) is shown; otherwise the combo's tool is shown, so combo
        // index 0 shows tool 1.
        labwTopTool->setText(toolCaption(fixedTool != 0 ? fixedTool : cmbTopTools->currentIndex() + 1));
        const QString inTamil = toQ(fromCodePoints({0x0BA4, 0x0BAE, 0x0BBF, 0x0BB4, 0x0BBF, 0x0BB2, 0x0BCD}));
        // Tab 11 gets the same Tamil text as its caption and its tip.
        Rovash1->setTabText(11, inTamil);
        Rovash1->setTabToolTip(11, inTamil);
        auto background = [](QLabel* l, QColor c) {
            QPalette p = l->palette();
            p.setColor(QPalette::Window, c);
            l->setPalette(p);
        };
        background(labwForTabs[7], QColor(239, 255, 239));
        background(labwForTabs[9], QColor(239, 255, 239));
        background(labwForTabs[8], QColor(255, 239, 239));
        labwForTabs[7]->setText(QStringLiteral("Tamil, Hindi, Kannada, etc."));
        labwForTabs[8]->setText(toQ(u"ee=" + fromCodePoints({0x0B88}) + u", oo=" + fromCodePoints({0x0B8A}) +
                                    u", na=" + fromCodePoints({0x0BA8}) + u", etc."));
        labwForTabs[9]->setText(toQ(u"ee=" + fromCodePoints({0x0B8F}) + u", oo=" + fromCodePoints({0x0B93}) +
                                    u", wa=" + fromCodePoints({0x0BA8}) + u", etc."));
        labwForTabs[18]->setText(toQ(fromCodePoints({0x0B8E, 0x0BA9, 0x0BCD, 0x0BA9, 0x0BC8, 0x0BAA, 0x0BCD,
                                                     0x0020, 0x0BAA, 0x0BB1, 0x0BCD, 0x0BB1, 0x0BBF})));
        // The hook handle is reset to 0 before InstallFocalHook has a chance to set it.
        typingState().hooks.TypingHookHandle = 0;
        // Without global hooks on this desktop there is nothing to watch the LFK-select keys with.
        if (platform::globalHooks()) InstallFocalHook();
        MainGridState state = ReadMainGridState();
        // The stored last LFK row is selected again.
        SetTheStartingRowForLFKs(state.lastLfkRow, -1);
        for (const QString& name : tabThemeNames())
            cmbThemes->addItem(name);
        // A theme this window does not have shows the first rather than an empty box.
        if (state.theme < 0 || state.theme >= cmbThemes->count()) state.theme = 0;
        cmbThemes->setCurrentIndex(int(state.theme));
        Rovash1->setCurrentIndex(int(state.tab));
        // No stored height (no file) leaves the rows as they are rather than folding them away.
        if (state.rowHeight > 0) flx1->setRowHeight(-1, int(state.rowHeight));
        gridStateApplied_ = state;
        if (GetGeneralSetting(GeneralSetting::GridColumnsLikeFloater) == 1)
            // Passed over until the floater is there.
            skipOnFailure([&] {
                // Columns 1, 2, 3, 10 and 9 copy the floater's hidden state; a missing floater
                // fails this inner block alone.
                for (int c : {1, 2, 3, 10, 9})
                    flx1->setColHidden(c, lfk::floaterWindow().isColumnHidden(c));
            });
        // Setting value 1 hides the help column, overriding what the floater copy set.
        if (GetGeneralSetting(GeneralSetting::GridHelpColumn) == 1)
            flx1->setColHidden(MainGridHelpColumn, true);
    });
    // The LFK-select keys choose from the list as soon as the window shows, also where no desktop
    // activates it at once (its first activation reads them again).
    skipOnFailure([] { RefreshLfkNumberKeys(1, forms::instance<lfk::koAllXmls>().masterList()); });
    // This runs after InitTyping's default select keys, outside the load block, so it runs even
    // when the load failed.
    skipOnFailure([] { SetLfkSelectKeysFromSettings(); });
    // Once the load has been handled: one message for every data file the start could not read.
    platform::postTask([] { sayUnreadableFiles(); });
    // A failed load still shows the start window: otherwise the process would run on with no
    // window the user could close.
    if (!loaded)
        skipOnFailure([] { forms::instance<BelovedMirelCosmic>().show(); });
    else
        forms::instance<BelovedMirelCosmic>().show();
}

void BelovedMirel::InitTyping() {
    // Defaults: slot 1 gets key 44, and slots 2 and 3 get none.
    SetLfkSelectKey(1, 44);
    SetLfkSelectKey(2, NoLfkSelectKey);
    SetLfkSelectKey(3, NoLfkSelectKey);
    // Each engine step is passed over on failure without stopping the next. PrepareInjectedInputs
    // runs unguarded, so its failure reaches load's block.
    skipOnFailure([] { engine::SetTypingLanguage(0); });
    skipOnFailure([] { engine::InitTransliterator(); });
    skipOnFailure([] { engine::LoadXmodsFile(); });
    PrepareInjectedInputs();
}

void BelovedMirel::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Runs only when the window becomes active; Form_Activate's own flag makes every call after
    // the first do nothing.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void BelovedMirel::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A desktop that does not activate a new window still gets the start-up choices.
    if (!activatedOnce_) QTimer::singleShot(StartUpChoicesWait, this, [this] { Form_Activate(); });
}

void BelovedMirel::Form_Activate() {
    if (activatedOnce_) return;
    skipOnFailure([&] {
        // 0 hides; 2 and 3 open the fixed or the selected top tool; 4 and 5 hide and then open
        // that tool. 1 and any other value do nothing.
        switch (GetGeneralSetting(GeneralSetting::StartUpAction)) {
        case 0:
            hideOrMinimize();
            break;
        case 2:
            OpenStartupTool(u"f");
            break;
        case 3:
            OpenStartupTool(u"s");
            break;
        case 4:
            hideOrMinimize();
            OpenStartupTool(u"f");
            break;
        case 5:
            hideOrMinimize();
            OpenStartupTool(u"s");
            break;
        default:
            break;
        }
    });
    // The select-key table and keys are read again on the first activation, after the load's first
    // reading.
    skipOnFailure([] { RefreshLfkNumberKeys(1, forms::instance<lfk::koAllXmls>().masterList()); });
    skipOnFailure([] {
        if (lfk::floaterWindow().isOptionTicked(lfk::floater_option::StartWithKorvel))
            lfk::floaterWindow().show();
    });
    skipOnFailure([] { SetLfkSelectKeysFromSettings(); });
    skipOnFailure([&] {
        flx1->setRowHeightMin(300);
        // Setting value 1 gives sizing mode 1; any other value gives 0.
        flx1->setRowSizingMode(GetGeneralSetting(GeneralSetting::GridRowSizing) == 1 ? 1 : 0);
    });
    // Set at the end even when steps failed, so the start-up action never repeats.
    activatedOnce_ = true;
}

void BelovedMirel::OpenStartupTool(TextView kind) {
    // The tools open through the Tools menu, which joins with the menus.
    skipOnFailure([&] {
        // "f" takes the fixed top-tool setting; any other kind takes the combo's index plus one. A
        // tool of 0 or less opens nothing.
        const long tool =
            kind == u"f" ? GetGeneralSetting(GeneralSetting::TopToolFixed) : cmbTopTools->currentIndex() + 1;
        // Triggering the menu item goes through the handler connectCommands gave it; separator
        // slots have none and do nothing.
        if (tool > 0 && mniTools[std::size_t(tool)]) mniTools[std::size_t(tool)]->trigger();
    });
}

void BelovedMirel::FillTopToolsCombo() {
    skipOnFailure([&] {
        for (std::size_t i = 1; i <= 15; ++i)
            cmbTopTools->addItem(toolCaption(long(i)));
        // The drop-down is widened to the captions first, then row 0 is selected so the button's
        // tip names tool 1.
        FitComboDropWidth(cmbTopTools);
        ComboSetCurSel(cmbTopTools, 0);
        cmdTopTool->setToolTip(toolCaption(cmbTopTools->currentIndex() + 1));
    });
}

QString BelovedMirel::toolCaption(long tool) const {
    // Outside 1 to 15 the caption is empty; a separator slot gives "-".
    if (tool < 1 || tool > 15) return {};
    const QAction* item = mniTools[std::size_t(tool)];
    return item->isSeparator() ? QStringLiteral("-") : item->text();
}

namespace {
// The example's Tamil parts in the system's Tamil font, as the fonts at hand allow.
void formatExample(QTextEdit* box, const std::vector<Text>& tamilParts) {
    // When the system Tamil font is already the preferred font, nothing changes. When the
    // preferred font is not installed, only the two older fonts get their Tamil parts sized 11.
    // Otherwise the whole box turns Arial and each Tamil part is set in the preferred font at size
    // 9.
    const Text systemFont = GetSystemTamilFontName();
    const bool nirmala = IsValidFontName(u"Nirmala UI");
    if (systemFont == u"Nirmala UI") return;
    const bool oldFont = systemFont == u"Vijaya" || systemFont == u"Arial Unicode MS";
    if (!nirmala) {
        if (oldFont)
            for (const Text& part : tamilParts)
                FormatRichTextMatch(box, part, u"fs", u"11");
        return;
    }
    FormatRichTextMatch(box, u"", u"all");
    FormatRichTextMatch(box, u"", u"fn", u"Arial");
    for (const Text& part : tamilParts) {
        FormatRichTextMatch(box, part, u"fn", u"Nirmala UI");
        FormatRichTextMatch(box, part, u"fs", u"9");
    }
}
} // namespace

void BelovedMirel::ShowAltMapsExample() {
    skipOnFailure([&] {
        const Text ee = fromCodePoints({0x0B8F}), oo = fromCodePoints({0x0B93}),
                   wa = fromCodePoints({0x0BA8});
        // The text starts with a space; formatExample then finds each Tamil part in it by its
        // text.
        rtbAltMaps->setPlainText(toQ(u" i.e. ee=" + ee + u", oo=" + oo + u", wa=" + wa));
        formatExample(rtbAltMaps, {ee, oo, wa});
    });
}

void BelovedMirel::ShowSmartEditingExample() {
    skipOnFailure([&] {
        const Text ka = fromCodePoints({0x0B95}), ko = fromCodePoints({0x0B95, 0x0BCA}),
                   tta = fromCodePoints({0x0B9F}), ttu = fromCodePoints({0x0B9F, 0x0BC1});
        // The parts passed to formatExample are the four Tamil pieces of this text, in the order
        // they appear.
        rtbSmart->setPlainText(
            toQ(u" i.e. " + ka + u"+o = " + ko + u", " + tta + u"+u = " + ttu + u", etc., etc., etc."));
        formatExample(rtbSmart, {ka, ko, tta, ttu});
    });
}

// Shutdown.

bool BelovedMirel::hideOrMinimize() {
    // Hidden with no tray icon to bring it back, the window would be lost until a second start.
    const bool tray = trayIcons().hasAppIcon();
    if (tray)
        hide();
    else
        showMinimized();
    // True means the window went to the tray; hideToTray picks the notice by it.
    return tray;
}

void BelovedMirel::hideToTray() {
    const bool hidden = hideOrMinimize();
    // No notice unless the setting is 1; without a tray icon the notice says the window was
    // minimized instead.
    if (GetGeneralSetting(GeneralSetting::MinimizedNotice) == 1)
        ShowNotification(hidden ? NoticeMinimized : NoticeMinimizedWithoutTray);
}

void BelovedMirel::closeEvent(QCloseEvent* e) {
    bool cancel = false;
    // Form_Unload sets cancel when the window has to stay, whether hidden, asked or refused.
    Form_Unload(cancel);
    if (cancel)
        e->ignore();
    else
        e->accept();
}

void BelovedMirel::Form_Unload(bool& cancel) {
    // What the exit writes: a data folder that cannot be written is said once.
    const OneNoticeForWriteFailures writes;
    const bool done = reportOnFailure(u"dt-unld", [&] {
        // An exit from the tray skips the close-button choice entirely.
        if (!exitCalledFromTray) {
            long closeButton = GetGeneralSetting(GeneralSetting::CloseButtonClick);
            // "Always minimize to tray" with no tray would leave no window that offers Exit: the
            // close button asks again.
            if (closeButton == 1 && !trayIcons().hasAppIcon()) closeButton = 2;
            if (closeButton == 1) {
                cancel = true;
                hideToTray();
                return;
            }
            if (closeButton == 2) {
                // genInfo is reset first, so an answer left from an earlier prompt is not read. An
                // answer of 2 cancels, 1 hides to the tray, and any other value goes on to shut
                // down.
                genInfo = 0;
                if (ClosePrompt* prompt = closePromptSlot().get())
                    prompt->show(this);
                else
                    frmGenInfo::askModally(this);
                if (genInfo == 2) {
                    cancel = true;
                    return;
                }
                if (genInfo == 1) {
                    cancel = true;
                    hideToTray();
                    return;
                }
            }
        }
        // Work not saved is asked about before any window closes (an exit by a signal asks no one).
        if (!platform::boxesAnsweredAtOnce())
            if (ToolWindows* tools = toolWindows(); tools && !tools->closeWindowsWithUnsavedWork()) {
                cancel = true;
                return;
            }
        // From here the shutdown is under way; both closingProcessStarted queries answer true.
        closingProcessStarted = true;
        Timer1->stop();
        // exchange sets the flag false as it reads it, so the destructor does not clear the
        // listener a second time.
        if (std::exchange(timer1Running_, false))
            if (platform::Desktop* d = platform::desktop()) d->setChangeListener({});
        StopTypingGlobal();
        // Both icons are removed here; the tray window then has no icon left to deliver messages.
        trayIcons().RemoveIndicatorIcon();
        trayIcons().RemoveAppTrayIcon();
        StopNotifierSound();
        hotkey.unregisterAll();
        RemoveFocalHook();
        WriteMainGridState();
    });
    // A cancelled or failed shutdown leaves the other windows loaded.
    if (!done || cancel) return;
    unloadOtherWindows();
}

void BelovedMirel::unloadOtherWindows() {
    // The list is copied because closing one window can unload others. Each window is checked
    // against the current list before it is closed and deleted, so none is deleted twice.
    const std::vector<QWidget*> windows = forms::loadedWindows();
    for (QWidget* w : windows) {
        if (w == this) continue;
        skipOnFailure([&] {
            const auto& still = forms::loadedWindows();
            if (std::find(still.begin(), still.end(), w) == still.end()) return;
            w->close();
            delete w;
        });
    }
}

} // namespace kv::typing
