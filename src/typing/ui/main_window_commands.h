// The typing main window's commands: the tool launcher with the top-tool choice, the closing of
// other tool windows before a tool opens, the menus, the link labels, the tab strip's pages with
// their help files and links, and the Start/Stop command.
#pragma once

#include "base/text.h"

class QTextEdit;

namespace kv::typing {

void mniTools_Click(long toolNumber);
void CloseOtherToolWindows();
void cmbTopTools_Click();
void cmdTopTool_Click();
void labwForTabs_Click(long index);
void mniHelp_Click(long index);
void StartStopGlobalTyping_Click();
// Prepares the page of the selected tab (its help file, the Tamil caption).
void ShowTabPage();
// A click on a link of rtbEditorHelpEtc(i): the mouse message and the link's span in the box's text.
void rtbEditorHelpEtc_LinkEvent(long message, QTextEdit* box, long start, long end);

} // namespace kv::typing
