// The typing main window's commands: the tool launcher with the top-tool choice, the closing of
// other tool windows before a tool opens, the menus, the link labels, the tab strip's pages with
// their help files and links, and the Start/Stop command. The window connects its controls to
// them and hands them the controls they act on; they know nothing else of the window.
#pragma once

#include "base/text.h"

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace kv::typing {

// The controls of the typing main window that its commands read and change, by their names there.
struct MainWindowControls {
    QWidget* window = nullptr;
    QComboBox* cmbTopTools = nullptr;
    QPushButton* cmdTopTool = nullptr;
    QLabel* labwTopTool = nullptr;
    QTabWidget* Rovash1 = nullptr;
    std::array<QTextEdit*, 4> rtbEditorHelpEtc{}; // indexes 1 to 3
    QLabel* labwInTamil = nullptr;                // labwForTabs(22), the Tamil tab's text
    // Stores the top-tool list's choice in the typing settings file.
    std::function<void()> storeTopToolSelected;
};

void mniTools_Click(const MainWindowControls& w, long toolNumber);
void CloseOtherToolWindows(const MainWindowControls& w);
void cmbTopTools_Click(const MainWindowControls& w);
void cmdTopTool_Click(const MainWindowControls& w);
void labwForTabs_Click(long index);
void mniHelp_Click(long index);
void StartStopGlobalTyping_Click();
// Prepares the page of the selected tab (its help file, the Tamil caption).
void ShowTabPage(const MainWindowControls& w);
// A click on a link of rtbEditorHelpEtc(i): the mouse message and the link's span in the box's text.
void rtbEditorHelpEtc_LinkEvent(long message, QTextEdit* box, long start, long end);
// Sends the left clicks on the links of a rich-text page to rtbEditorHelpEtc_LinkEvent.
void watchLinkClicks(QTextEdit& box);

} // namespace kv::typing
