#include "typing/ui/main_window_commands.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/shell_open.h"
#include "platform/global_hooks.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/rich_text_document.h"
#include "platform/shell.h"
#include "settings/general_settings.h"
#include "typing/help_links.h"
#include "typing/tool_launcher.h"
#include "typing/typing_on_off.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace kv::typing {

using platform::fromQ;
using platform::toQ;

namespace {

Text captionOf(long tool) {
    return toolCaption(tool);
}

// The top tool's caption: the fixed tool's when general setting 1 names one, else the given tool's.
Text topToolCaption(long tool) {
    const long fixed = GetGeneralSetting(GeneralSetting::TopToolFixed);
    return captionOf(fixed != 0 ? fixed : tool);
}

// Clicks on links inside the rich-text pages.
class ClickFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) return false;
        auto* box = qobject_cast<QTextEdit*>(watched->parent());
        if (!box) return false;
        QTextCursor at = box->cursorForPosition(me->position().toPoint());
        QTextCharFormat f = at.charFormat();
        if (!f.isAnchor()) {
            // The format before the cursor is the one shown left of the click: try the one after.
            at.movePosition(QTextCursor::NextCharacter);
            f = at.charFormat();
            if (!f.isAnchor()) return false;
        }
        // The link's span: the run of characters around the click that carry the same target.
        const QString href = f.anchorHref();
        int start = at.position() - 1, end = at.position();
        QTextCursor c(box->document());
        auto hrefAt = [&](int pos) {
            c.setPosition(pos + 1);
            return c.charFormat().anchorHref();
        };
        const int last = box->document()->characterCount() - 1;
        while (start > 0 && hrefAt(start - 1) == href)
            --start;
        while (end < last && hrefAt(end) == href)
            ++end;
        rtbEditorHelpEtc_LinkEvent(platform::hook_message::LeftButtonUp, box, start, end);
        return false;
    }
};

void loadHelpPage(QTextEdit* box, TextView relative) {
    platform::loadRichTextFile(*box, TypingDataFolder + Text(relative));
}

// The editor page loads its help file once per window.
QPointer<QTextEdit> editorLoadedIn;

} // namespace

void CloseOtherToolWindows(const MainWindowControls& w) {
    skipOnFailure([&] {
        const long setting = GetGeneralSetting(GeneralSetting::ToolOpeningClosesOthers);
        if (setting != 1 && setting != 2) return;
        QWidget* main = w.window;
        if (setting == 2) main->hide();
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == main || !other->isVisible() || other->windowType() == Qt::Popup) continue;
            other->close(); // windows that hide instead of closing hide
        }
    });
}

void mniTools_Click(const MainWindowControls& w, long toolNumber) {
    CloseOtherToolWindows(w);
    skipOnFailure([&] {
        if (ToolWindows* tools = toolWindows()) tools->showTool(toolNumber);
    });
    skipOnFailure([&] { w.cmdTopTool->setToolTip(toQ(topToolCaption(toolNumber))); });
    skipOnFailure([&] {
        if (toolNumber < 1 || toolNumber > w.cmbTopTools->count()) return;
        {
            const QSignalBlocker quiet(w.cmbTopTools);
            w.cmbTopTools->setCurrentIndex(int(toolNumber - 1));
        }
        w.storeTopToolSelected();
    });
}

void cmbTopTools_Click(const MainWindowControls& w) {
    skipOnFailure([&] {
        int index = w.cmbTopTools->currentIndex();
        // A separator stands for the tool after it; that tool opens once.
        if (w.cmbTopTools->itemText(index).size() < 6 && index + 1 < w.cmbTopTools->count()) {
            const QSignalBlocker quiet(w.cmbTopTools);
            w.cmbTopTools->setCurrentIndex(++index);
        }
        CloseOtherToolWindows(w);
        mniTools_Click(w, index + 1);
        const QString caption = toQ(topToolCaption(index + 1));
        w.cmdTopTool->setToolTip(caption);
        w.labwTopTool->setText(caption);
        w.storeTopToolSelected();
    });
}

void cmdTopTool_Click(const MainWindowControls& w) {
    CloseOtherToolWindows(w);
    const long fixed = GetGeneralSetting(GeneralSetting::TopToolFixed);
    mniTools_Click(w, fixed != 0 ? fixed : w.cmbTopTools->currentIndex() + 1);
}

void labwForTabs_Click(long index) {
    for (const Text& page : labelPages(index))
        skipOnFailure([&] { OpenUrl(page); });
}

void mniHelp_Click(long index) {
    skipOnFailure([&] {
        switch (index) {
        case 1:
            OpenUrl(Text(SiteAddress) + u"kopp");
            break;
        case 2: {
            long result = 0;
            OpenFileWithShell(GetBaseFolder(u"License") + u"License.txt", result);
            break;
        }
        case 5:
            forms::instance<frmAbout>().showModeless();
            break;
        default:
            break;
        }
    });
}

void StartStopGlobalTyping_Click() {
    ToggleGlobalTyping(); // in single-application mode it only says why not
}

void ShowTabPage(const MainWindowControls& w) {
    const Text caption = fromQ(w.Rovash1->tabText(w.Rovash1->currentIndex()));
    skipOnFailure([&] {
        if (caption == u"Editor") {
            QTextEdit* box = w.rtbEditorHelpEtc[1];
            if (editorLoadedIn != box) {
                editorLoadedIn = box;
                loadHelpPage(box, u"infs/info1.rtf");
                box->moveCursor(QTextCursor::End);
            }
            box->setFocus();
        } else if (caption == u"Tools") {
            loadHelpPage(w.rtbEditorHelpEtc[2], u"infs/Tools.rtf");
            w.rtbEditorHelpEtc[2]->setFocus();
        } else if (caption == u"Help") {
            QTextEdit* box = w.rtbEditorHelpEtc[3];
            loadHelpPage(box, u"tips/Hotkeys.rtf");
            const int f = int(box->toPlainText().indexOf("towards it"));
            QTextCursor c(box->document());
            c.setPosition(std::clamp(f + 13, 0, box->document()->characterCount() - 1));
            box->setTextCursor(c);
            box->setFocus();
        } else if (caption == fromCodePoints({0x0BA4, 0x0BAE, 0x0BBF, 0x0BB4, 0x0BBF, 0x0BB2, 0x0BCD})) {
            w.labwInTamil->setText(toQ(readTextFile(TypingDataFolder + u"infs/tab-InTamil.txt")));
        }
    });
}

void rtbEditorHelpEtc_LinkEvent(long message, QTextEdit* box, long start, long end) {
    if (message != platform::hook_message::LeftButtonUp || !box) return;
    skipOnFailure([&] {
        const Text address = richTextLinkAddress(fromQ(box->toPlainText()), start, end);
        // A page that cannot be opened is said, as the menus' pages are.
        if (platform::isWebAddress(address)) OpenUrl(address);
    });
}

void watchLinkClicks(QTextEdit& box) {
    box.viewport()->installEventFilter(new ClickFilter(&box));
}

} // namespace kv::typing
