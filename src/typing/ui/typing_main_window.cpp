#include "typing/ui/typing_main_window.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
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
#include "settings/legacy_ini.h"
#include "settings/ui/general_settings_window.h"
#include "settings/ui/legacy_settings_window.h"
#include "settings/ui/more_preferences_window.h"
#include "start_window/ui/start_window.h"
#include "typing/lfk_number_keys.h"
#include "typing/main_settings.h"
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
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>

namespace kv::typing {

using platform::toQ;

namespace {
// The engine's options, read from the store windows and the typing state.
class StoreWindowSettings : public engine::EngineSettings {
  public:
    int isSchemeOptionOn(int n) override {
        if (n < 0 || std::size_t(n) >= PreferenceOptionTexts.size()) return 0;
        return int(IsListEntrySelected(PreferenceOptionTexts[std::size_t(n)]));
    }
    std::optional<int> getTekoOptionValue(int index) override { return GetTekoOptionValue(index); }
    int excelTypingMode() override { return kv::ExcelTypingMode; }
    // Reading the main window's boxes creates it, as reading any of its controls does.
    int extMapsBox(int index) override {
        if (index < 1 || index > 2) return 0;
        return checkValue(forms::instance<BelovedMirel>().chbwExtMaps[std::size_t(index)]);
    }
    int copyPasteBox() override { return checkValue(forms::instance<BelovedMirel>().chbCopyPaste); }
    bool isMsWordActive() override { return IsMsWordActive(); }
};

ServiceSlot<const TransliterationWindowsLoader>& transliterationWindowsSlot() {
    static ServiceSlot<const TransliterationWindowsLoader> slot{u"transliteration windows loader"};
    return slot;
}

ServiceSlot<ClosePrompt>& closePromptSlot() {
    // Optional: without a stand-in the close prompt window itself asks.
    static ServiceSlot<ClosePrompt> slot{u"close prompt", SlotUse::Optional};
    return slot;
}

QColor rgbColour(std::uint32_t rgb) {
    return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

// The tab themes: the tab bar's colours by name.
struct TabTheme {
    const char* name;
    const char* styleSheet;
};
constexpr TabTheme TabThemes[] = {
    {"Classic", ""},
    {"Soft Green", "QTabBar::tab { background: rgb(232,248,232); padding: 4px 8px; } "
                   "QTabBar::tab:selected { background: rgb(190,235,190); font-weight: bold; }"},
    {"Soft Rose", "QTabBar::tab { background: rgb(255,239,239); padding: 4px 8px; } "
                  "QTabBar::tab:selected { background: rgb(250,200,200); font-weight: bold; }"},
    {"Steel", "QTabBar::tab { background: rgb(225,230,240); padding: 4px 8px; } "
              "QTabBar::tab:selected { background: rgb(170,185,215); color: white; font-weight: bold; }"},
    {"Flat", "QTabBar::tab { background: transparent; border: none; padding: 4px 8px; } "
             "QTabBar::tab:selected { border-bottom: 2px solid rgb(0,120,215); }"},
};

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
    return forms::isLoaded<BelovedMirel>() && forms::instance<BelovedMirel>().closingProcessStarted;
}

void MainWindowAccess::setMainGridRowSizingMode(int mode) {
    forms::instance<BelovedMirel>().flx1->setRowSizingMode(mode);
}

long MainTypingWindows::lfkIndexOfRow(long row) {
    return forms::instance<BelovedMirel>().GetLfkIndex(row);
}

bool MainTypingWindows::closingProcessStarted() {
    return forms::isLoaded<BelovedMirel>() && forms::instance<BelovedMirel>().closingProcessStarted;
}

bool MainTypingWindows::isFinalizerInFront() {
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

    onCheckClick(chbwExtMaps[1], [this] { chbwExtMaps_Click(1); });
    onCheckClick(chbwExtMaps[2], [this] { chbwExtMaps_Click(2); });
    onCheckClick(chbEasy, [this] { chbEasy_Click(); });
    onCheckClick(chbInstantTyping, [this] { chbInstantTyping_Click(); });
    onCheckClick(chbSmart, [this] { chbSmart_Click(); });
    onCheckClick(chbCopyPaste, [this] { chbCopyPaste_Click(); });
    onCheckClick(chbAplusHkeys, [this] { chbAplusHkeys_Click(); });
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
    connect(Timer1, &QTimer::timeout, this, [this] {
        timers.Timer1_Timer();
        if (timers.quietTicks() >= QuietTicksBeforeRest) Timer1->stop();
    });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    Timer2->start(10000);
}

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
    for (long i = 1; i <= 15; ++i)
        if (QAction* a = mniTools[std::size_t(i)]; a && !a->isSeparator())
            connect(a, &QAction::triggered, this, [this, i] { mniTools_Click(commandControls(), i); });
    connect(mnuSettings, &QAction::triggered, this,
            [] { skipOnFailure([] { ShowInFront(&forms::instance<koppset>()); }); });
    for (QAction* a : mnuMaps->actions())
        connect(a, &QAction::triggered, this,
                [] { skipOnFailure([] { OpenUrl(Text(SiteAddress) + u"xmls/all/index.php"); }); });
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
    auto opensPage = [this](widgets::ClickLabel* control, const char16_t* page) {
        connect(control, &widgets::ClickLabel::clicked, this,
                [page] { skipOnFailure([page] { OpenUrl(Text(SiteAddress) + page); }); });
    };
    for (std::size_t i = 1; i <= 2; ++i)
        opensPage(lblwAnbeSivam[i], u"motto");
    opensPage(picKorvel, u"motto");
    opensPage(imgDirectTyper[1], u"kopp-direct-typer.php");
    opensPage(imgHelp[1], u"kopp.php");
    connect(Rovash1, &QTabWidget::currentChanged, this, [this] { ShowTabPage(commandControls()); });
}

BelovedMirel::~BelovedMirel() {
    if (timer1Running_)
        if (platform::Desktop* d = platform::desktop()) d->setChangeListener({});
}

void BelovedMirel::wakeTimer1() {
    if (timer1Running_ && !Timer1->isActive()) Timer1->start();
}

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
    const bool loaded = reportOnFailure(u"dt-load", [&] {
        SetUpForm(this, false, false);
        CacheTwipsPerPixel();
        centreOnOwner(this);
        forms::instance<BelovedMirelSays>(); // hidden until the first notice
        SetTypingDataFolders();
        baseFolder = TypingDataFolder;
        FillTopToolsCombo();
        hotkey.FillHotkeyCombo();
        LoadMainSettings();
        if (hotkey.registerAtStartUp()) WriteMainSetting(u"Present Hotkey");
        // The hotkey's presses reach typing on and off through its registration.
        loadStoreWindows();
        static StoreWindowSettings settings;
        engine::setEngineSettings(&settings);
        InitTyping();
        Timer1->start(100);
        timer1Running_ = true;
        if (platform::Desktop* d = platform::desktop()) d->setChangeListener([this] { wakeTimer1(); });
        ShowAltMapsExample();
        ShowSmartEditingExample();
        lblwAnbeSivam[1]->setText(toQ(TamilMotto(1)));
        lblwAnbeSivam[2]->setText(toQ(TamilMotto(2)));
        WordProcessIds = {-1};
        FindProcessIds(WordExeName);
        mnuVerDate->setText(versionCaption());
        timers.verDateCaption = mnuVerDate->text().toStdU16String();
        AddAppTrayIconWithMenu();
        ShowNotification(NoticeStartUp);
        SetUpGrid();
        const long fixedTool = GetGeneralSetting(GeneralSetting::TopToolFixed);
        labwTopTool->setText(toolCaption(fixedTool != 0 ? fixedTool : cmbTopTools->currentIndex() + 1));
        const QString inTamil = toQ(fromCodePoints({0x0BA4, 0x0BAE, 0x0BBF, 0x0BB4, 0x0BBF, 0x0BB2, 0x0BCD}));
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
        typingState().hooks.TypingHookHandle = 0;
        // Without global hooks on this desktop there is nothing to watch the LFK-select keys with.
        if (platform::globalHooks()) InstallFocalHook();
        MainGridState state = ReadMainGridState();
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
                for (int c : {1, 2, 3, 10, 9})
                    flx1->setColHidden(c, lfk::floaterWindow().isColumnHidden(c));
            });
        if (GetGeneralSetting(GeneralSetting::GridHelpColumn) == 1)
            flx1->setColHidden(MainGridHelpColumn, true);
    });
    // The LFK-select keys choose from the list as soon as the window shows, also where no desktop
    // activates it at once (its first activation reads them again).
    skipOnFailure([] { RefreshLfkNumberKeys(1, forms::instance<lfk::koAllXmls>().masterList()); });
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
    SetLfkSelectKey(1, 44);
    SetLfkSelectKey(2, NoLfkSelectKey);
    SetLfkSelectKey(3, NoLfkSelectKey);
    skipOnFailure([] { engine::SetTypingLanguage(0); });
    skipOnFailure([] { engine::InitTransliterator(); });
    skipOnFailure([] { engine::LoadXmodsFile(); });
    PrepareInjectedInputs();
}

void BelovedMirel::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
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
    skipOnFailure([] { RefreshLfkNumberKeys(1, forms::instance<lfk::koAllXmls>().masterList()); });
    skipOnFailure([] {
        if (lfk::floaterWindow().isOptionTicked(lfk::floater_option::StartWithKorvel))
            lfk::floaterWindow().show();
    });
    skipOnFailure([] { SetLfkSelectKeysFromSettings(); });
    skipOnFailure([&] {
        flx1->setRowHeightMin(300);
        flx1->setRowSizingMode(GetGeneralSetting(GeneralSetting::GridRowSizing) == 1 ? 1 : 0);
    });
    activatedOnce_ = true;
}

void BelovedMirel::OpenStartupTool(TextView kind) {
    // The tools open through the Tools menu, which joins with the menus.
    skipOnFailure([&] {
        const long tool =
            kind == u"f" ? GetGeneralSetting(GeneralSetting::TopToolFixed) : cmbTopTools->currentIndex() + 1;
        if (tool > 0 && mniTools[std::size_t(tool)]) mniTools[std::size_t(tool)]->trigger();
    });
}

void BelovedMirel::FillTopToolsCombo() {
    skipOnFailure([&] {
        for (std::size_t i = 1; i <= 15; ++i)
            cmbTopTools->addItem(toolCaption(long(i)));
        FitComboDropWidth(cmbTopTools);
        ComboSetCurSel(cmbTopTools, 0);
        cmdTopTool->setToolTip(toolCaption(cmbTopTools->currentIndex() + 1));
    });
}

QString BelovedMirel::toolCaption(long tool) const {
    if (tool < 1 || tool > 15) return {};
    const QAction* item = mniTools[std::size_t(tool)];
    return item->isSeparator() ? QStringLiteral("-") : item->text();
}

namespace {
// The example's Tamil parts in the system's Tamil font, as the fonts at hand allow.
void formatExample(QTextEdit* box, const std::vector<Text>& tamilParts) {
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
        rtbAltMaps->setPlainText(toQ(u" i.e. ee=" + ee + u", oo=" + oo + u", wa=" + wa));
        formatExample(rtbAltMaps, {ee, oo, wa});
    });
}

void BelovedMirel::ShowSmartEditingExample() {
    skipOnFailure([&] {
        const Text ka = fromCodePoints({0x0B95}), ko = fromCodePoints({0x0B95, 0x0BCA}),
                   tta = fromCodePoints({0x0B9F}), ttu = fromCodePoints({0x0B9F, 0x0BC1});
        rtbSmart->setPlainText(
            toQ(u" i.e. " + ka + u"+o = " + ko + u", " + tta + u"+u = " + ttu + u", etc., etc., etc."));
        formatExample(rtbSmart, {ka, ko, tta, ttu});
    });
}

// The window's own keys, each with what its value sets on loading and the value the window stores.
// A number's value must be a whole number.
struct BelovedMirel::MainSettingRow {
    TextView key;
    bool numeric;
    void (*apply)(BelovedMirel& w, TextView value, int v);
    Text (*current)(BelovedMirel& w);
};

const std::vector<BelovedMirel::MainSettingRow>& BelovedMirel::mainSettingRows() {
    using W = BelovedMirel;
    static const std::vector<MainSettingRow> rows = {
        {u"Fast Editing", true,
         [](W& w, TextView, int v) {
             SetCheckSilently(w.chbEasy, v);
             typingState().FastEditingInWord = checkValue(w.chbEasy) == 1;
         },
         [](W& w) { return numberText(checkValue(w.chbEasy)); }},
        {u"Present Hotkey", false, [](W& w, TextView value, int) { w.hotkey.SetHotkey(value); },
         [](W& w) { return w.hotkey.GetHotkeyStr(); }},
        {u"Include Hotkeys", true,
         [](W& w, TextView, int v) {
             setCheckValue(w.chbAplusHkeys, v);
             if (checkValue(w.chbAplusHkeys) == 1) w.hotkey.ToggleExtraHotkeyKeys();
         },
         [](W& w) { return numberText(checkValue(w.chbAplusHkeys)); }},
        {u"Global Typing", true,
         [](W& w, TextView, int v) {
             w.optHookingType[v != 0 ? 2 : 1]->setChecked(true);
             typingState().targets.HookingType = v != 0 ? 2 : 1;
         },
         [](W& w) { return Text(w.optHookingType[1]->isChecked() ? u"0" : u"1"); }},
        {u"Instant Typing", true,
         [](W& w, TextView, int v) {
             SetCheckSilently(w.chbInstantTyping, v);
             if (checkValue(w.chbInstantTyping) == 1) {
                 w.optHookingType[2]->setChecked(true);
                 typingState().targets.HookingType = 2;
             }
         },
         [](W& w) { return numberText(checkValue(w.chbInstantTyping)); }},
        {u"Extended Mappings", true, [](W& w, TextView, int v) { SetCheckSilently(w.chbwExtMaps[1], v); },
         [](W& w) { return numberText(checkValue(w.chbwExtMaps[1])); }},
        {u"Alternate Mappings", true, [](W& w, TextView, int v) { SetCheckSilently(w.chbwExtMaps[2], v); },
         [](W& w) { return numberText(checkValue(w.chbwExtMaps[2])); }},
        {u"Smart Editing", true,
         [](W& w, TextView, int v) {
             SetCheckSilently(w.chbSmart, v);
             typingState().SmartEditing = checkValue(w.chbSmart) == 1;
         },
         [](W& w) { return numberText(checkValue(w.chbSmart)); }},
        {u"CopyPaste Editing", true, [](W& w, TextView, int v) { SetCheckSilently(w.chbCopyPaste, v); },
         [](W& w) { return numberText(checkValue(w.chbCopyPaste)); }},
        {u"TopTool Selected", true,
         [](W& w, TextView, int v) {
             ComboSetCurSel(w.cmbTopTools, v - 1);
             w.cmdTopTool->setToolTip(w.toolCaption(w.cmbTopTools->currentIndex() + 1));
         },
         [](W& w) { return numberText(w.cmbTopTools->currentIndex() + 1); }},
    };
    return rows;
}

void BelovedMirel::LoadMainSettings() {
    reportOnFailure(u"DT - LdS", [&] {
        const Text path = typingSettingsPath();
        // Missing, it is named with the damaged files: every change the user makes is then lost.
        const KeyedSettingsFile file = KeyedSettingsFile::read(path, MissingFile::Noted);
        // A value that is no number keeps that setting's default and is said once with the file.
        std::vector<Text> faults;
        // Every key line of a row, in file order: a key standing twice is applied twice.
        for (std::size_t i = 1; i < file.lines().size(); ++i)
            for (const MainSettingRow& row : mainSettingRows()) {
                if (file.keyAt(i) != row.key) continue;
                if (file.endsBeforeValueOf(i)) {
                    faults.push_back(noValueFault(row.key, i));
                    continue;
                }
                const Text value = trimWhite(file.valueAfter(i));
                const auto n = parseWholeNumber(value);
                if (row.numeric && !n) {
                    faults.push_back(valueIsNoNumberFault(row.key, i, file.valueAfter(i)));
                    continue;
                }
                row.apply(*this, value, n ? *n : 0);
            }
        noteUnreadableFile(path, faults);
    });
}

void BelovedMirel::WriteMainSetting(TextView key) {
    reportOnFailure(u"DT - WrS", [&] {
        for (const MainSettingRow& row : mainSettingRows())
            if (row.key == key) writeMainSettingFile(typingSettingsPath(), key, row.current(*this));
    });
}

long BelovedMirel::GetLfkIndex(long row) {
    try {
        return typing::GetLfkIndex(row, forms::instance<lfk::koAllXmls>().masterList());
    } catch (...) {
        return 0;
    }
}

void BelovedMirel::chbwExtMaps_Click(int index) {
    if (index < 1 || index > 2 || isTaggedIgnore(chbwExtMaps[std::size_t(index)])) return;
    skipOnFailure([&] {
        if (checkValue(chbwExtMaps[std::size_t(index)]) == 1)
            engine::LoadXmodsFile();
        else
            engine::ClearXmodsTables(index == 1 ? 10 : 20);
    });
    WriteMainSetting(u"Extended Mappings");
    WriteMainSetting(u"Alternate Mappings");
}

void BelovedMirel::chbEasy_Click() {
    typingState().FastEditingInWord = checkValue(chbEasy) == 1;
    if (isTaggedIgnore(chbEasy)) return;
    WriteMainSetting(u"Fast Editing");
}

void BelovedMirel::chbInstantTyping_Click() {
    if (isTaggedIgnore(chbInstantTyping)) return;
    skipOnFailure([&] {
        if (checkValue(chbInstantTyping) == 1) {
            optHookingType[2]->setChecked(true);
            typingState().targets.HookingType = 2;
        }
    });
    WriteMainSetting(u"Instant Typing");
}

void BelovedMirel::chbSmart_Click() {
    typingState().SmartEditing = checkValue(chbSmart) == 1;
    if (isTaggedIgnore(chbSmart)) return;
    WriteMainSetting(u"Smart Editing");
}

void BelovedMirel::chbCopyPaste_Click() {
    if (isTaggedIgnore(chbCopyPaste)) return;
    WriteMainSetting(u"CopyPaste Editing");
}

void BelovedMirel::optHookingType_Click(int index) {
    skipOnFailure([] { lfk::floaterWindow().ResetTheScreen(); });
    typingState().targets.HookingType = index == 1 ? 1 : 2;
    typingState().targets.TypingTarget = 0;
    if (index == 1) {
        SetCheckSilently(chbInstantTyping, 0);
        WriteMainSetting(u"Instant Typing");
        StartStopGlobalTyping->setText(toQ(StartCaption));
    }
    WriteMainSetting(u"Global Typing");
    if (isVisible()) skipOnFailure([&] { flx1->setFocus(); });
}

const std::vector<QString>& BelovedMirel::tabThemeNames() {
    static const std::vector<QString> names = [] {
        std::vector<QString> n;
        for (const TabTheme& t : TabThemes)
            n.push_back(QString::fromLatin1(t.name));
        return n;
    }();
    return names;
}

void BelovedMirel::applyTabTheme(int index) {
    if (index < 0 || std::size_t(index) >= std::size(TabThemes)) return;
    Rovash1->tabBar()->setStyleSheet(QString::fromLatin1(TabThemes[index].styleSheet));
}

void BelovedMirel::cmbThemes_Click() {
    skipOnFailure([&] {
        const auto& names = tabThemeNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == cmbThemes->currentText()) applyTabTheme(int(i));
    });
}

// The global hotkey.

void BelovedMirel::chbAplusHkeys_Click() {
    if (isTaggedIgnore(chbAplusHkeys)) return;
    if (hotkey.extraKeysBoxClicked()) WriteMainSetting(u"Include Hotkeys");
}

void BelovedMirel::cmdSetHotkey_Click() {
    hotkey.RegisterMainHotkey();
    WriteMainSetting(u"Present Hotkey");
}

bool BelovedMirel::modifierTicked(int box) const {
    return checkValue(chbHotkey[std::size_t(box)]) == 1;
}

void BelovedMirel::setModifierQuietly(int box, bool ticked) {
    SetCheckSilently(chbHotkey[std::size_t(box)], ticked ? 1 : 0);
}

int BelovedMirel::keyCount() const {
    return cmbHotkeys->count();
}

Text BelovedMirel::keyText(int index) const {
    return cmbHotkeys->itemText(index).toStdU16String();
}

std::uint16_t BelovedMirel::keyCode(int index) const {
    return std::uint16_t(cmbHotkeys->itemData(index).toUInt());
}

int BelovedMirel::selectedKey() const {
    return cmbHotkeys->currentIndex();
}

void BelovedMirel::selectKeyQuietly(int index) {
    ComboSetCurSel(cmbHotkeys, index);
}

void BelovedMirel::addKey(const HotkeyKey& key) {
    cmbHotkeys->addItem(toQ(key.text), QVariant(uint(key.code)));
}

void BelovedMirel::removeLastKey() {
    cmbHotkeys->removeItem(cmbHotkeys->count() - 1);
}

bool BelovedMirel::extraKeysTicked() const {
    return checkValue(chbAplusHkeys) == 1;
}

void BelovedMirel::tickExtraKeysQuietly() {
    SetCheckSilently(chbAplusHkeys, 1);
}

void BelovedMirel::showPresentHotkey(TextView text) {
    rtbPresentHotkey->setPlainText(toQ(text));
    QTextCursor all(rtbPresentHotkey->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    const auto cr = text.find(u'\r');
    if (cr == TextView::npos) return;
    QTextCursor tail(rtbPresentHotkey->document());
    tail.setPosition(int(cr) + 1);
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QTextCharFormat big;
    big.setFontWeight(QFont::Bold);
    big.setFontPointSize(16);
    tail.mergeCharFormat(big);
}

// The LFK grid.

void BelovedMirel::SetUpGrid() {
    const bool first = gridSetUpCount_ == 0;
    skipOnFailure([&] {
        const lfk::LfkGrid& master = forms::instance<lfk::koAllXmls>().masterList().flx1;
        if (first) {
            flx1->setRows(std::max(MainGridDesignRows, master.Rows()));
            flx1->setMergeCells(1);
            for (int c = lfk::MoveToColumn; c <= lfk::DownColumn; ++c)
                flx1->setColHidden(c, true);
            const widgets::FlexGrid& masterGrid = *forms::instance<lfk::koAllXmls>().flx1;
            for (int c = 0; c < MainGridColumns && c < masterGrid.Cols(); ++c)
                flx1->setColWidth(c, masterGrid.ColWidth(c));
            const char16_t* headers[MainGridColumns] = {
                u"No.",     u"Language", u"Font Encoding", u"Keyboard Layout", u"",       u"Top?",
                u"Bottom?", u"Up",       u"Down",          u"HotKey",          u"HotKey", u"HELP"};
            for (int c = 0; c < MainGridColumns; ++c)
                flx1->setTextMatrix(0, c, headers[c]);
            flx1->setMergeRow(0, true);
            for (int c = 9; c <= MainGridHelpColumn; ++c)
                flx1->setColAlignment(c, widgets::flex_align::CenterCenter);
            flx1->setColResizable(MainGridHelpColumn, false);
            flx1->setColResizable(0, false);
        }
        copyMasterListToMainGrid(master, *gridCells_, first);
        flx1->setRedraw(false);
        flx1->setCellFontBoldAt(0, MainGridHelpColumn, true);
        for (int r = 1; r <= 2 && r < flx1->Rows(); ++r) {
            flx1->setCellFontBoldAt(r, MainGridHelpColumn, true);
            flx1->setCellForeColorAt(r, MainGridHelpColumn, QColor(192, 0, 0));
            flx1->setCellBackColorAt(r, MainGridHelpColumn, QColor(255, 239, 239));
        }
        if (flx1->Rows() > 12) {
            flx1->setCellFontBoldAt(12, MainGridHelpColumn, true);
            flx1->setCellForeColorAt(12, MainGridHelpColumn, QColor(0, 132, 0));
            flx1->setCellBackColorAt(12, MainGridHelpColumn, QColor(239, 255, 239));
        }
        if (first) flx1->setMergeCol(MainGridHelpColumn, true);
        // The master list's widths come from the finalizer's font: every text column is made at
        // least as wide as its texts here, the help column as its notes' longest line.
        for (int c : {0, 1, 2, 3, 9, 10, MainGridHelpColumn}) {
            const int before = flx1->ColWidth(c);
            flx1->AutoSize(c, c);
            if (flx1->ColWidth(c) < before) flx1->setColWidth(c, before);
        }
        flx1->setRedraw(true);
    });
    gridSetUpCount_ = 1;
    builtInTamilRow = findBuiltInTamilRow(*gridCells_);
}

Text BelovedMirel::rowKey(long row) {
    return flx1->TextMatrix(int(row), lfk::LanguageColumn) + u"-" +
           flx1->TextMatrix(int(row), lfk::FontEncodingColumn) + u"-" +
           flx1->TextMatrix(int(row), lfk::KeyboardLayoutColumn);
}

bool BelovedMirel::instantTypingTicked() {
    return checkValue(chbInstantTyping) == 1;
}

void BelovedMirel::paintFloaterLooks() {
    skipOnFailure([&] {
        lfk::FloaterWindow& floater = lfk::floaterWindow();
        // Every cell of every row is painted: the grid is told of them once, not cell by cell.
        struct RedrawBack {
            widgets::FlexGrid* grid;
            bool on;
            ~RedrawBack() {
                skipOnFailure([&] { grid->setRedraw(on); });
            }
        } redrawBack{flx1, flx1->Redraw()};
        flx1->setRedraw(false);
        for (int r = flx1->FixedRows(); r < flx1->Rows(); ++r)
            paintGridRow(r, lfk::rowColours(floater.look(r)).background);
    });
}

void BelovedMirel::floaterSelectionPainted(long row) {
    paintFloaterLooks();
    skipOnFailure([&] {
        if (row >= flx1->FixedRows() && row < flx1->Rows()) {
            flx1->setRow(int(row));
            flx1->CellEnsureVisible();
        }
    });
}

void BelovedMirel::paintGridRow(long row, std::uint32_t rgb) {
    if (row < flx1->FixedRows() || row >= flx1->Rows()) return;
    for (int c = flx1->FixedCols(); c <= flx1->Cols() - 2; ++c)
        flx1->setCellBackColorAt(int(row), c, rgbColour(rgb));
}

void BelovedMirel::SetTheStartingRowForLFKs(long lastUsedLfkRow, long startFlag) {
    typing::SetTheStartingRowForLFKs(lastUsedLfkRow, startFlag, *this);
}

std::optional<bool> BelovedMirel::GetMeThatVVG_FrmBelovedMirel(long number) const {
    if (number == 1) return typingState().busy[Busy::SelectingStartingRow];
    return std::nullopt;
}

void BelovedMirel::SetMeThatVVG_FrmBelovedMirel(long number, bool value) {
    if (number == 1) typingState().busy.set(Busy::SelectingStartingRow, value);
}

MainGridState BelovedMirel::ReadMainGridState() {
    MainGridState state;
    typing::ReadMainGridState(mainGridStatePath(), state,
                              {long(Rovash1->count()), long(std::size(TabThemes))});
    return state;
}

void BelovedMirel::WriteMainGridState() {
    if (!gridStateApplied_) return;
    skipOnFailure([&] {
        MainGridState state = *gridStateApplied_;
        state.lastLfkRow = flx1->Row();
        if (Rovash1->currentIndex() >= 0) state.tab = Rovash1->currentIndex();
        if (cmbThemes->currentIndex() >= 0) state.theme = cmbThemes->currentIndex();
        if (flx1->Rows() > 1) state.rowHeight = flx1->RowHeight(1);
        typing::WriteMainGridState(mainGridStatePath(), state);
    });
}

void BelovedMirel::flx1_CellClick(int row, int col, int button) {
    skipOnFailure([&] {
        bool hookOption = false;
        skipOnFailure([&] {
            hookOption = lfk::floaterWindow().isOptionTicked(lfk::floater_option::HookTheTypingWindow);
        });
        switch (mainGridClickAction(col, typingState().targets.HookingType, hookOption)) {
        case MainGridClick::OpenHelpPage:
            OpenUrl(Text(SiteAddress) + Text(MainGridHelpPage));
            break;
        case MainGridClick::ShowSingleApplicationMessage:
            platform::showMessageBox(GridInSingleApplicationMessage, AppTitle, platform::MsgButtons::Ok,
                                     platform::MsgIcon::Information);
            break;
        case MainGridClick::PassToFloater:
            lfk::floaterWindow().CellClick(row, col, button);
            break;
        }
    });
}

void BelovedMirel::flx1_MouseMove(int, int, int, int) {
    skipOnFailure([&] {
        const bool overHelp = flx1->MouseCol() == MainGridHelpColumn;
        flx1->setCursor(overHelp ? Qt::PointingHandCursor : Qt::ArrowCursor);
        flx1->setToolTip(overHelp ? toQ(Text(SiteAddress) + Text(MainGridHelpPage)) : QString());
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
    return tray;
}

void BelovedMirel::hideToTray() {
    const bool hidden = hideOrMinimize();
    if (GetGeneralSetting(GeneralSetting::MinimizedNotice) == 1)
        ShowNotification(hidden ? NoticeMinimized : NoticeMinimizedWithoutTray);
}

void BelovedMirel::closeEvent(QCloseEvent* e) {
    bool cancel = false;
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
        closingProcessStarted = true;
        Timer1->stop();
        if (std::exchange(timer1Running_, false))
            if (platform::Desktop* d = platform::desktop()) d->setChangeListener({});
        StopTypingGlobal();
        trayIcons().RemoveIndicatorIcon();
        trayIcons().RemoveAppTrayIcon();
        StopNotifierSound();
        hotkey.unregisterAll();
        RemoveFocalHook();
        WriteMainGridState();
    });
    if (!done || cancel) return;
    unloadOtherWindows();
}

void BelovedMirel::unloadOtherWindows() {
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
