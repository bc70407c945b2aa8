#include "typing/ui/main_window_commands.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/shell_open.h"
#include "lfk/ui/finalizer_window.h"
#include "lfk/ui/floater_window.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/rich_text_document.h"
#include "settings/general_settings.h"
#include "settings/ui/general_settings_window.h"
#include "typing/help_links.h"
#include "typing/tool_launcher.h"
#include "typing/typing_on_off.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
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

BelovedMirel& mainWindow() {
    return forms::instance<BelovedMirel>();
}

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
        rtbEditorHelpEtc_LinkEvent(514, box, start, end);
        return false;
    }
};

void loadHelpPage(QTextEdit* box, TextView relative) {
    platform::loadRichTextFile(*box, TypingDataFolder + Text(relative));
}

bool editorLoaded = false;

// A window the user asked for comes to the front, also where no window manager raises it.
void bringToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void CloseOtherToolWindows() {
    skipOnFailure([] {
        const long setting = GetGeneralSetting(GeneralSetting::ToolOpeningClosesOthers);
        if (setting != 1 && setting != 2) return;
        BelovedMirel& main = mainWindow();
        if (setting == 2) main.hide();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == &main || !w->isVisible() || w->windowType() == Qt::Popup) continue;
            w->close(); // windows that hide instead of closing hide
        }
    });
}

void mniTools_Click(long toolNumber) {
    BelovedMirel& w = mainWindow();
    CloseOtherToolWindows();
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
        w.WriteMainSetting(u"TopTool Selected");
    });
}

void cmbTopTools_Click() {
    BelovedMirel& w = mainWindow();
    skipOnFailure([&] {
        int index = w.cmbTopTools->currentIndex();
        // A separator stands for the tool after it; that tool opens once.
        if (w.cmbTopTools->itemText(index).size() < 6 && index + 1 < w.cmbTopTools->count()) {
            const QSignalBlocker quiet(w.cmbTopTools);
            w.cmbTopTools->setCurrentIndex(++index);
        }
        CloseOtherToolWindows();
        mniTools_Click(index + 1);
        const QString caption = toQ(topToolCaption(index + 1));
        w.cmdTopTool->setToolTip(caption);
        w.labwTopTool->setText(caption);
        w.WriteMainSetting(u"TopTool Selected");
    });
}

void cmdTopTool_Click() {
    BelovedMirel& w = mainWindow();
    CloseOtherToolWindows();
    const long fixed = GetGeneralSetting(GeneralSetting::TopToolFixed);
    mniTools_Click(fixed != 0 ? fixed : w.cmbTopTools->currentIndex() + 1);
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

void ShowTabPage() {
    BelovedMirel& w = mainWindow();
    const Text caption = fromQ(w.Rovash1->tabText(w.Rovash1->currentIndex()));
    skipOnFailure([&] {
        if (caption == u"Editor") {
            QTextEdit* box = w.rtbEditorHelpEtc[1];
            if (!editorLoaded) {
                editorLoaded = true;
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
            w.labwForTabs[22]->setText(toQ(readTextFile(TypingDataFolder + u"infs/tab-InTamil.txt")));
        }
    });
}

void rtbEditorHelpEtc_LinkEvent(long message, QTextEdit* box, long start, long end) {
    if (message != 514 || !box) return;
    skipOnFailure([&] {
        const Text address = richTextLinkAddress(fromQ(box->toPlainText()), start, end);
        platform::openRichTextLink(address);
    });
}

void BelovedMirel::connectCommands() {
    BelovedMirel& w = *this;
    editorLoaded = false;
    for (long i = 1; i <= 15; ++i)
        if (QAction* a = w.mniTools[std::size_t(i)]; a && !a->isSeparator())
            QObject::connect(a, &QAction::triggered, &w, [i] { mniTools_Click(i); });
    QObject::connect(w.mnuSettings, &QAction::triggered, &w,
                     [] { skipOnFailure([] { forms::instance<koppset>().show(); }); });
    for (QAction* a : w.mnuMaps->actions())
        QObject::connect(a, &QAction::triggered, &w,
                         [] { skipOnFailure([] { OpenUrl(Text(SiteAddress) + u"xmls/all/index.php"); }); });
    const QList<QAction*> help = w.mnuHelp->actions();
    for (int i = 0; i < help.size(); ++i) {
        if (QMenu* tech = help[i]->menu()) {
            for (QAction* a : tech->actions())
                QObject::connect(a, &QAction::triggered, &w, [] {
                    if (ToolWindows* tools = toolWindows())
                        skipOnFailure([tools] { tools->showWin1252Table(); });
                });
            continue;
        }
        QObject::connect(help[i], &QAction::triggered, &w, [i] { mniHelp_Click(i + 1); });
    }
    QObject::connect(w.StartStopGlobalTyping, &QAction::triggered, &w, [] { StartStopGlobalTyping_Click(); });
    QObject::connect(w.cmbTopTools, &QComboBox::activated, &w, [] { cmbTopTools_Click(); });
    QObject::connect(w.cmdTopTool, &QPushButton::clicked, &w, [] { cmdTopTool_Click(); });
    for (long i = 1; i <= 22; ++i)
        if (widgets::ClickLabel* l = w.labwForTabs[std::size_t(i)])
            QObject::connect(l, &widgets::ClickLabel::clicked, &w, [i] { labwForTabs_Click(i); });
    for (std::size_t i = 1; i <= 3; ++i) {
        QTextEdit* box = w.rtbEditorHelpEtc[i];
        box->viewport()->installEventFilter(new ClickFilter(box));
    }
    w.rtbEditorHelpEtc[2]->setReadOnly(true);
    w.rtbEditorHelpEtc[3]->setReadOnly(true);
    QObject::connect(w.cmdLfkSettings, &QPushButton::clicked, &w,
                     [] { skipOnFailure([] { bringToFront(forms::instance<lfk::koAllXmls>()); }); });
    QObject::connect(w.labwLfksShifter, &widgets::ClickLabel::clicked, &w,
                     [] { skipOnFailure([] { bringToFront(forms::instance<lfk::BelovedMirelGrace>()); }); });
    auto opensPage = [&w](widgets::ClickLabel* control, const char16_t* page) {
        QObject::connect(control, &widgets::ClickLabel::clicked, &w,
                         [page] { skipOnFailure([page] { OpenUrl(Text(SiteAddress) + page); }); });
    };
    for (std::size_t i = 1; i <= 2; ++i)
        opensPage(w.lblwAnbeSivam[i], u"motto");
    opensPage(w.picKorvel, u"motto");
    opensPage(w.imgDirectTyper[1], u"kopp-direct-typer.php");
    opensPage(w.imgHelp[1], u"kopp.php");
    QObject::connect(w.Rovash1, &QTabWidget::currentChanged, &w, [] { ShowTabPage(); });
}

} // namespace kv::typing
