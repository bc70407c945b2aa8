// The typing main window: the hub of the typing application. One global instance; reading any of
// its members through the tool windows' set-up creates it, and its load step brings up the typing
// side (its hidden store windows, the hotkey, the LFK grid, the last used LFK) and ends by showing
// the start window. Its close either hides it or shuts the typing application down in order.
#pragma once

#include "base/text.h"
#include "lfk/ui/flex_lfk_grid.h"
#include "settings/ui/general_settings_window.h"
#include "typing/main_grid_state.h"
#include "typing/main_hotkey.h"
#include "typing/main_lfk_grid.h"
#include "typing/main_timers.h"
#include "typing/typing_on_off.h"
#include "typing/ui/main_window_commands.h"
#include "widgets/controls.h"
#include "widgets/flex_grid.h"
#include "winkit/form_setup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <array>
#include <memory>

namespace kv::typing {

// The main window as the windows below it reach it: the tool windows' set-up (its icon and tag)
// and the settings window. Reading through it creates the window. The program's start-up installs
// it.
class MainWindowAccess : public TypingMainWindowAccess, public SettingsWindowTypingAccess {
  public:
    QIcon icon() override;
    QString tag() override;
    void setLfkSelectKey(long slot, long key) override;
    bool closingProcessStarted() override;
    void setMainGridRowSizingMode(int mode) override;
};

// The windows typing on and off reports to besides the floater: the main window's menu caption and
// shutdown state, the finalizer, the tray's indicator and the notices (main_window_tray.cpp).
class MainTypingWindows : public TypingWindows {
  public:
    long lfkIndexOfRow(long row) override;
    bool closingProcessStarted() override;
    bool isFinalizerInFront() override;
    void setStartStopCaption(TextView caption) override;
    void showIndicator(TextView image) override;
    void removeIndicator() override;
    void showNotification(int kind) override;
};

// The hidden transliteration tool windows the typing main window loads among its store windows;
// they stand above the typing side, so the program's links install the loader.
class TransliterationWindowsLoader {
  public:
    virtual ~TransliterationWindowsLoader() = default;
    // The reverse and the auto transliteration windows, each hidden.
    virtual void loadReverseAndAuto() const = 0;
    // The hidden twin of the auto transliteration window.
    virtual void loadAutoTwin() const = 0;
};
const TransliterationWindowsLoader*
setTransliterationWindowsLoader(const TransliterationWindowsLoader* loader);

// The close prompt, shown modally with the main window as owner; its answer is left in the main
// window's genInfo (0 Exit, 1 Minimize to Tray, 2 Cancel). The prompt window frmGenInfo is used
// unless a test installs one that answers without waiting.
class ClosePrompt {
  public:
    virtual ~ClosePrompt() = default;
    virtual void show(QWidget* owner) = 0;
};
ClosePrompt* setClosePrompt(ClosePrompt* prompt);

class BelovedMirel : public QMainWindow, private HotkeyControls, private StartingRowWindow {
    Q_OBJECT
  public:
    BelovedMirel();
    ~BelovedMirel() override;
    void load();
    bool hidesOnClose() const { return false; }

    QIcon Icon;
    const QString Tag = QStringLiteral("March 2024");
    bool closingProcessStarted = false;
    bool exitCalledFromTray = false;
    long genInfo = 0;
    Text baseFolder;
    MainHotkey hotkey{*this};

    // Menus (the Tools menu's items by ToolNumber; 3, 8 and 14 are separators).
    QMenu* mnuTools;
    std::array<QAction*, 16> mniTools{};
    QAction* mnuSettings;
    QMenu* mnuMaps;
    QMenu* mnuHelp;
    QAction* StartStopGlobalTyping;
    QAction* mnuVerDate;

    // The hotkey strip.
    std::array<QCheckBox*, 5> chbHotkey{}; // indexes 1 to 4: Ctrl, Alt, Shift, Win
    QComboBox* cmbHotkeys;
    QCheckBox* chbAplusHkeys;
    QPushButton* cmdSetHotkey;
    QTextEdit* rtbPresentHotkey;

    // The typing options.
    std::array<QCheckBox*, 3> chbwExtMaps{}; // indexes 1 and 2
    QLabel* lblwExtMaps;
    QCheckBox* chbEasy;
    QCheckBox* chbInstantTyping;
    QCheckBox* chbSmart;
    QCheckBox* chbCopyPaste;
    QGroupBox* fraHookingType;
    std::array<QLabel*, 2> lblwGeneral{};          // index 1
    std::array<QRadioButton*, 3> optHookingType{}; // indexes 1 and 2
    QTextEdit* rtbAltMaps;
    QTextEdit* rtbSmart;
    widgets::RichTextBox* rtbAssist;

    // The tab strip and its pages.
    QTabWidget* Rovash1;
    std::array<QWidget*, 7> picForTabs{};
    std::array<widgets::ClickLabel*, 23> labwForTabs{}; // indexes 1 to 22
    std::array<QTextEdit*, 4> rtbEditorHelpEtc{};       // indexes 1 to 3
    QComboBox* cmbThemes;
    widgets::FlexGrid* flx1;
    QPushButton* cmdLfkSettings;
    widgets::ClickLabel* labwLfksShifter;
    // Pictures that open the site's pages; imgDirectTyper(1) and picKorvel (on its white backdrop
    // picHide) share one spot and take turns with the mottos.
    std::array<widgets::ClickLabel*, 2> imgDirectTyper{}; // index 1
    std::array<widgets::ClickLabel*, 2> imgHelp{};        // index 1
    widgets::ClickLabel* picKorvel;
    QLabel* picHide;

    // The top-tool strip and the mottos.
    QComboBox* cmbTopTools;
    QPushButton* cmdTopTool;
    QLabel* labwTopTool;
    std::array<widgets::ClickLabel*, 3> lblwAnbeSivam{}; // indexes 1 and 2

    // The timers: Timer1 follows the caret from the typing initialisation to the shutdown, Timer2
    // alternates the version caption and the mottos.
    QTimer* Timer1 = new QTimer(this);
    QTimer* Timer2 = new QTimer(this);
    MainTimers timers;
    void Timer2_Timer();
    // On a desktop that tells its changes, Timer1 rests after this many ticks that found nothing
    // changed, until the desktop tells of a change; meanwhile Timer2's tick runs one of its ticks.
    static constexpr int QuietTicksBeforeRest = 5;
    // "    V major.minor.revision  Tag", as the load step shows it.
    QString versionCaption() const;
    // How long after the first show the start-up choices wait for the window's activation.
    static constexpr int StartUpChoicesWait = 500; // milliseconds

    // Start-up and shutdown.
    void Form_Activate();
    // `cancel` set keeps the window (hidden).
    void Form_Unload(bool& cancel);
    void OpenStartupTool(TextView kind);
    void FillTopToolsCombo();
    void ShowAltMapsExample();
    void ShowSmartEditingExample();

    // The typing settings file.
    void LoadMainSettings();
    void WriteMainSetting(TextView key);

    // The LFK grid.
    void SetUpGrid();
    void SetTheStartingRowForLFKs(long lastUsedLfkRow, long startFlag);
    std::optional<bool> GetMeThatVVG_FrmBelovedMirel(long number) const;
    void SetMeThatVVG_FrmBelovedMirel(long number, bool value);
    long builtInTamilRow = -1;
    MainGridState ReadMainGridState();
    // Writes the grid's state back; nothing before the load has applied the state read (an exit
    // while the start is still loading keeps the values of the file).
    void WriteMainGridState();
    // Paints a row's data cells (0xRRGGBB).
    void paintGridRow(long row, std::uint32_t rgb);
    // The floater chose and painted a row: this grid shows the same looks and scrolls to it.
    void floaterSelectionPainted(long row);
    // This grid's rows in the looks the floater keeps.
    void paintFloaterLooks();

    // The engine language of a row of the master LFK list (0 when unknown).
    long GetLfkIndex(long row);
    // The caption of a Tools menu item (empty for none).
    QString toolCaption(long tool) const;
    // The controls the window's commands (main_window_commands.h) act on.
    MainWindowControls commandControls();

    // Event handlers (also called by tests).
    void chbwExtMaps_Click(int index);
    void chbEasy_Click();
    void chbInstantTyping_Click();
    void chbSmart_Click();
    void chbCopyPaste_Click();
    void optHookingType_Click(int index);
    void cmbThemes_Click();
    void chbAplusHkeys_Click();
    void cmdSetHotkey_Click();
    void flx1_CellClick(int row, int col, int button);
    void flx1_MouseMove(int button, int shift, int x, int y);

    // The tab themes cmbThemes offers, in order.
    static const std::vector<QString>& tabThemeNames();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void buildMenus();
    void buildControls();
    // Connects the menus, top-tool controls, labels, tab strip and rich-text pages to the commands.
    void connectCommands();
    struct MainSettingRow;
    static const std::vector<MainSettingRow>& mainSettingRows();
    void InitTyping();
    void loadStoreWindows();
    void unloadOtherWindows();
    // Hides the window where its tray icon can bring it back, else minimizes it; true: hidden.
    bool hideOrMinimize();
    void hideToTray();
    void applyTabTheme(int index);

    // HotkeyControls
    bool modifierTicked(int box) const override;
    void setModifierQuietly(int box, bool ticked) override;
    int keyCount() const override;
    Text keyText(int index) const override;
    std::uint16_t keyCode(int index) const override;
    int selectedKey() const override;
    void selectKeyQuietly(int index) override;
    void addKey(const HotkeyKey& key) override;
    void removeLastKey() override;
    bool extraKeysTicked() const override;
    void tickExtraKeysQuietly() override;
    void showPresentHotkey(TextView text) override;
    // StartingRowWindow
    Text rowKey(long row) override;
    bool instantTypingTicked() override;

    std::unique_ptr<lfk::FlexLfkGrid> gridCells_;
    int gridSetUpCount_ = 0;
    bool activatedOnce_ = false;
    // The grid's state as the load applied it; none until then.
    std::optional<MainGridState> gridStateApplied_;
    // Between the typing initialisation and the shutdown.
    bool timer1Running_ = false;
    void wakeTimer1();
};

} // namespace kv::typing
