#include "typing/ui/notification_window.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "core/twips_cache.h"
#include "lfk/lfk_master_list.h"
#include "lfk/ui/floater_window.h"
#include "platform/qt/qt_text.h"
#include "settings/general_settings.h"
#include "settings/ui/general_settings_window.h"
#include "typing/tray_icons.h"
#include "typing/typing_state.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv::typing {

using platform::toQ;

namespace {

int pixels(double twips, int factor) {
    return static_cast<int>(std::lround(twips / (factor > 0 ? factor : 15)));
}

QTimer*& closeTimerSlot() {
    static QTimer* timer = nullptr;
    return timer;
}

// The kind of the notice up now (0: none), and a notice another one replaced while it was up that
// comes back when that one closes: the select key another program holds is said once only, and
// the typing-on notice of the LFK it chose follows it at once.
long g_shownKind = 0;
long g_owedKind = 0;

bool comesBackWhenReplaced(long kind) {
    return kind == NoticeSelectKeyHeld;
}

QColor qtColour(const NoticeColour& c) {
    return QColor(c.red, c.green, c.blue);
}

// Position in the box of a position in the notice: the spacer line comes first and each CR LF is one
// paragraph break there.
int boxPosition(TextView text, std::size_t at) {
    int breaks = 0;
    for (std::size_t i = 0; i + 1 < at; ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n') ++breaks;
    return 1 + static_cast<int>(at) - breaks;
}

// The box's left and right margins of 90 twips.
void setSideMargins(QTextEdit* box) {
    QTextFrameFormat f = box->document()->rootFrame()->frameFormat();
    f.setLeftMargin(pixels(90, TwipsPerPixelX()));
    f.setRightMargin(pixels(90, TwipsPerPixelX()));
    box->document()->rootFrame()->setFrameFormat(f);
}

Text hotkeyDigit() {
    Text digit;
    skipOnFailure([&] {
        auto& floater = forms::instance<lfk::BelovedMirelGrace>();
        digit = floater.flx1->TextMatrix(int(floater.currentlySelectedRow()), lfk::HotkeyDigitColumn);
    });
    return digit;
}

void showNotice(long kind, bool highlightsFirst) {
    const bool replacing =
        forms::isLoaded<BelovedMirelSays>() && forms::instance<BelovedMirelSays>().isVisible();
    if (replacing && comesBackWhenReplaced(g_shownKind) && kind != g_shownKind) g_owedKind = g_shownKind;
    if (kind == g_owedKind) g_owedKind = 0;
    g_shownKind = kind;
    const LfkNumberEntry& select = typingState().lfkNumbers;
    const Notice notice =
        kind == NoticeSelectKeyHeld
            ? selectKeyHeldNotice(select.HeldElsewhereKey, select.selectKeys())
            : buildNotice(kind, typingState().CurrentLfk(),
                          kind == NoticeTypingOn || kind == NoticeTypingOff ? hotkeyDigit() : Text(),
                          trayIcons().NotificationSmiley);
    skipOnFailure([&] { SetNotificationText(notice.text); });
    if (highlightsFirst) skipOnFailure([&] { applyNoticeHighlights(notice); });
    skipOnFailure([] { PlaceNotificationWindow(); });
    skipOnFailure([] { PlayNotifierSound(); });
    if (!highlightsFirst) skipOnFailure([&] { applyNoticeHighlights(notice); });
}

} // namespace

BelovedMirelSays::BelovedMirelSays() {
    setObjectName("BelovedMirelSays");
    setWindowTitle("Korvel++ Notification");
    // A notice never takes the focus from the window typed into, not even when it is clicked: the
    // focus would not come back when the notice goes (without a window manager it falls to
    // whatever window is under the pointer).
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    QFont arial("Arial", 9);
    setFont(arial);
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    setFixedSize(pixels(5445, tx), pixels(2895, ty));

    rtbNote = new QTextEdit(this);
    rtbNote->setObjectName("rtbNote");
    rtbNote->setReadOnly(true);
    rtbNote->setFrameShape(QFrame::NoFrame);
    rtbNote->setFont(QFont("Arial", 12));
    rtbNote->setToolTip(toQ(Text(SiteAddress) + u"kopp.php"));
    rtbNote->setFocusPolicy(Qt::NoFocus);
    rtbNote->setGeometry(pixels(15, tx), pixels(15, ty), pixels(5415, tx), pixels(2550, ty));

    cmdOptions = new QPushButton("OPTIONS", this);
    cmdOptions->setObjectName("cmdOptions");
    QFont bold("Arial", 9);
    bold.setBold(true);
    cmdOptions->setFont(bold);
    cmdOptions->setToolTip("Click here to choose your preferred notifications-related settings");
    cmdOptions->setFocusPolicy(Qt::NoFocus);
    cmdOptions->setGeometry(pixels(15, tx), pixels(15 + 2550, ty), pixels(5415, tx), pixels(375, ty));
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    // Tall enough for the button whole below the note: the pixels of the designed sizes round down.
    setFixedSize(width(), std::max(height(), cmdOptions->geometry().bottom() + 1 + pixels(15, ty)));
}

void BelovedMirelSays::load() {
    skipOnFailure([&] { SetUpForm(this, true, false); });
    QPalette pal = rtbNote->palette();
    pal.setColor(QPalette::Base, QColor(229, 241, 250));
    rtbNote->setPalette(pal);
    setSideMargins(rtbNote);
    typingState().targets.NotificationWindowHandle = reinterpret_cast<WindowHandle>(this);
}

void BelovedMirelSays::cmdOptions_Click() {
    skipOnFailure([] { forms::instance<koppset>().ShowNoticesRow(); });
}

void SetNotificationText(TextView text) {
    QTextEdit* box = forms::instance<BelovedMirelSays>().rtbNote;
    box->setPlainText(toQ(u"\r\n" + Text(text)).replace("\r\n", "\n"));
    QTextDocument* doc = box->document();
    setSideMargins(box);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    QTextCharFormat size12;
    size12.setFontPointSize(12);
    all.mergeCharFormat(size12);
    // The empty line and the notice's first line are bold.
    QTextCursor head(doc);
    head.setPosition(doc->firstBlock().next().isValid()
                         ? doc->firstBlock().next().position() + doc->firstBlock().next().length() - 1
                         : 0,
                     QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    head.mergeCharFormat(bold);
    // The empty line stays a thin spacer above the notice.
    QTextCursor spacer(doc);
    QTextCharFormat size6;
    size6.setFontPointSize(6);
    spacer.mergeBlockCharFormat(size6);
}

void applyNoticeHighlights(const Notice& notice) {
    QTextDocument* doc = forms::instance<BelovedMirelSays>().rtbNote->document();
    for (const auto& h : notice.highlights) {
        QTextCursor c(doc);
        c.setPosition(boxPosition(notice.text, h.start));
        c.setPosition(boxPosition(notice.text, h.start + h.length), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        if (h.bold) f.setFontWeight(QFont::Bold);
        if (h.text) f.setForeground(qtColour(*h.text));
        if (h.background) f.setBackground(qtColour(*h.background));
        c.mergeCharFormat(f);
    }
}

void PlaceNotificationWindow() {
    long seconds = 0;
    skipOnFailure([&] { seconds = GetGeneralSetting(GeneralSetting::NoticeSeconds); });
    StartNotificationTimer(static_cast<int>(std::clamp(seconds, 0L, 86400L) * 1000));
    auto& w = forms::instance<BelovedMirelSays>();
    const bool wasShown = w.isVisible();
    w.show();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = w.frameGeometry();
        w.move(w.pos() + QPoint(area.right() - frame.right(), area.bottom() - frame.bottom()));
    }
    if (wasShown) w.raise(); // a notice already open comes above the windows opened since
}

void StartNotificationTimer(int milliseconds) {
    QTimer*& timer = closeTimerSlot();
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, [] { CloseNotificationProc(); });
        QObject::connect(timer, &QObject::destroyed, [] { closeTimerSlot() = nullptr; });
    }
    timer->start(milliseconds); // a running timer starts over: the new notice gets its full interval
}

void CloseNotificationProc() {
    forms::unload<BelovedMirelSays>();
    g_shownKind = 0;
    if (const long owed = std::exchange(g_owedKind, 0)) ShowNotification(owed);
}

QTimer* notificationTimer() {
    return closeTimerSlot();
}

void ShowNotification(long kind) {
    if (typingMainWindowClosing()) return;
    showNotice(kind, true);
}

void ShowTypingNotification(long kind) {
    if (kind == 1) showNotice(NoticeTypingOn, false);
}

} // namespace kv::typing
