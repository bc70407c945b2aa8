#include "translit_tools/ui/url_normalizer_window.h"
#include "translit_tools/ui/tool_window.h"

#include "base/failure.h"
#include "core/keyed_settings.h"
#include "core/shell_open.h"
#include "core/unreadable_files.h"
#include "platform/qt/qt_text.h"
#include "translit_tools/url_normalizer.h"
#include "winkit/about_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/rich_text_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace kv::translit {

using platform::toQ;

namespace {

// The settings key of each option box.
constexpr const char16_t* OptionKeys[3] = {u"Auto Normalize", u"Auto Copy", u"Auto Open"};

constexpr int MinWidthPx = 900;
constexpr int MinHeightPx = 600;

bool isAddressChar(char16_t c) {
    return c > 0x20 && c != 0x7F;
}

} // namespace

koUrlNormal::koUrlNormal() {
    QWidget* client = setUpToolWindow(this, QStringLiteral("koUrlNormal"), QStringLiteral("URL Normalizer"));
    const auto place = placeTwips;

    // Addresses are mostly Latin: Arial first, the Tamil of a decoded one from the fallback font.
    const QFont boxFont = arialFont(11.25);
    rtbPerc = new widgets::RichTextBox(client);
    rtbPerc->setObjectName(QStringLiteral("rtbPerc"));
    rtbPerc->setFont(boxFont);
    place(rtbPerc, 120, 120, 9885, 2055);
    cmdNormalize = new widgets::CommandButton(QStringLiteral("Normalize URL"), client);
    cmdNormalize->setObjectName(QStringLiteral("cmdNormalize"));
    cmdNormalize->setFont(arialFont(9.75, true));
    cmdNormalize->setDefault(true);
    place(cmdNormalize, 120, 2295, 1815, 495);
    chbOptions[0] = new QCheckBox(QStringLiteral("Auto Normalize"), client);
    place(chbOptions[0], 2055, 2415, 1695, 255);
    fra1 = new QFrame(client);
    fra1->setObjectName(QStringLiteral("fra1"));
    fra1->setFrameShape(QFrame::NoFrame);
    place(fra1, 7440, 2235, 2580, 615);
    chbOptions[1] = new QCheckBox(QStringLiteral("Auto Copy to Clipboard"), fra1);
    place(chbOptions[1], 0, 0, 2580, 255);
    chbOptions[2] = new QCheckBox(QStringLiteral("Auto Open in Browser"), fra1);
    place(chbOptions[2], 0, 330, 2580, 255);
    for (int i = 0; i < 3; ++i) {
        chbOptions[std::size_t(i)]->setObjectName(QStringLiteral("chbOptions%1").arg(i));
        chbOptions[std::size_t(i)]->setChecked(true);
    }
    rtbUni = new widgets::RichTextBox(client);
    rtbUni->setObjectName(QStringLiteral("rtbUni"));
    rtbUni->setFont(boxFont);
    rtbUni->setReadOnly(true);
    rtbUni->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    place(rtbUni, 120, 2910, 9885, 2055);
    // An encoded text is one long word (its spaces are %20): looking for a word boundary in it at
    // every line makes the layout quadratic, and a pasted megabyte would hold the window for minutes.
    // An address holds no tab: Tab moves on from the boxes.
    for (widgets::RichTextBox* box : {rtbPerc, rtbUni}) {
        box->setWordWrapMode(QTextOption::WrapAnywhere);
        box->setTabChangesFocus(true);
    }

    const QString motto = QStringLiteral("Love is God . Humility is Power | Humility is God . Love is Power");
    txt1 = new QLineEdit(client);
    txt1->setObjectName(QStringLiteral("txt1"));
    txt1->setFrame(false);
    txt1->setReadOnly(true);
    txt1->setMaxLength(1);
    txt1->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    txt1->setToolTip(motto);
    txt1->setCursor(Qt::PointingHandCursor);
    place(txt1, 4800, 2175, 600, 600);
    picKorvel = new QLabel(client);
    picKorvel->setObjectName(QStringLiteral("picKorvel"));
    picKorvel->setPixmap(productLogo(twips(480)));
    picKorvel->setToolTip(motto);
    picKorvel->setCursor(Qt::PointingHandCursor);
    place(picKorvel, 4860, 2235, 480, 480);

    connect(cmdNormalize, &QPushButton::clicked, this, [this] { cmdNormalize_Click(); });
    connect(rtbPerc, &QPlainTextEdit::textChanged, this, [this] { rtbPerc_Change(); });
    connect(rtbUni, &QPlainTextEdit::textChanged, this, [this] { rtbUni_Change(); });
    for (int i = 0; i < 3; ++i)
        onCheckClick(chbOptions[std::size_t(i)], [this, i] { chbOptions_Click(i); });
    // Enter presses the default button; clicks on the picture, the box under it and the addresses.
    rtbPerc->installEventFilter(this);
    rtbPerc->viewport()->installEventFilter(this);
    rtbUni->viewport()->installEventFilter(this);
    picKorvel->installEventFilter(this);
    txt1->installEventFilter(this);

    setMinimumSize(MinWidthPx, MinHeightPx);
    resize(MinWidthPx, MinHeightPx);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

void koUrlNormal::load() {
    reportOnFailure(u"urln-load", [&] {
        // A box whose value is missing or no number stays ticked, its default; the file is named
        // with what is wrong once the window is shown (a damaged file is noted by its reader).
        const Text path = urlNormalizerSettingsPath();
        const KeyedSettingsFile file = KeyedSettingsFile::read(path);
        std::vector<Text> faults;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto line = file.find(OptionKeys[i]);
            if (!line) {
                faults.push_back(u"it lacks the setting \"" + Text(OptionKeys[i]) + u"\"");
                continue;
            }
            if (file.endsBeforeValueOf(*line)) {
                faults.push_back(noValueFault(OptionKeys[i], *line));
                continue;
            }
            const Text value = trimSpaces(file.valueAfter(*line));
            long long n = 0;
            if (parseInt(value, n))
                setCheckValue(chbOptions[i], int(n));
            else
                faults.push_back(valueIsNoNumberFault(OptionKeys[i], *line, value));
        }
        // A file that could not be read at all has been reported or noted by its reader.
        if (!file.lines().empty()) noteUnreadableFile(path, faults);
        SetUpFormIconCaption(this);
    });
}

void koUrlNormal::cmdNormalize_Click() {
    skipOnFailure([&] {
        const UrlDecodeResult r = decodePercentUrl(rtbPerc->text());
        if (r.end == UrlDecodeEnd::Nothing) return;
        rtbUni->setText(r.text);
    });
}

void koUrlNormal::rtbPerc_Change() {
    if (checkValue(chbOptions[0]) == 1) cmdNormalize_Click();
}

void koUrlNormal::rtbUni_Change() {
    skipOnFailure([&] {
        const Text text = rtbUni->text();
        if (checkValue(chbOptions[1]) == 1) QGuiApplication::clipboard()->setText(toQ(text));
        if (checkValue(chbOptions[2]) == 1)
            if (const std::optional<Text> address = addressToOpen(text)) OpenUrl(*address);
    });
}

void koUrlNormal::chbOptions_Click(int index) {
    QCheckBox* box = chbOptions[std::size_t(index)];
    if (isTaggedIgnore(box)) return;
    SetUrlNormalizerSetting(OptionKeys[index], numberText(checkValue(box)));
}

void koUrlNormal::picKorvel_Click() {
    skipOnFailure([&] { OpenUrl(sitePage(u"motto")); });
}

void koUrlNormal::box_LinkClick(widgets::RichTextBox* box, long position) {
    skipOnFailure([&] {
        // The address under the click: the run of characters without spaces around it, when it is a
        // web address.
        const Text text = platform::fromQ(box->toPlainText());
        if (position < 0 || std::size_t(position) >= text.size() ||
            !isAddressChar(text[std::size_t(position)]))
            return;
        std::size_t start = std::size_t(position), end = start;
        while (start > 0 && isAddressChar(text[start - 1]))
            --start;
        while (end < text.size() && isAddressChar(text[end]))
            ++end;
        const std::size_t http = TextView(text).substr(start, end - start).find(u"http");
        if (http == TextView::npos || start + http > std::size_t(position)) return;
        if (!isWebAddress(TextView(text).substr(start + http, end - start - http))) return;
        OpenLinkAtSelection(box, long(start + http), long(end));
    });
}

bool koUrlNormal::eventFilter(QObject* watched, QEvent* e) {
    if (watched == rtbPerc && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            cmdNormalize->click();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (watched == picKorvel || watched == txt1) {
            picKorvel_Click();
        } else if (watched == rtbPerc->viewport() || watched == rtbUni->viewport()) {
            auto* box = watched == rtbPerc->viewport() ? rtbPerc : rtbUni;
            // Only a click, not the end of a selection.
            if (!box->textCursor().hasSelection()) box_LinkClick(box, box->cursorForPosition(at).position());
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void koUrlNormal::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layoutControls();
}

void koUrlNormal::layoutControls() {
    skipOnFailure([&] {
        if (width() < MinWidthPx || height() < MinHeightPx) {
            // The layout waits for the resize this causes.
            resize(std::max(width(), MinWidthPx), std::max(height(), MinHeightPx));
            return;
        }
        const int innerW = centralWidget()->width();
        const int innerH = centralWidget()->height();
        const int left = rtbPerc->x();
        const int top = rtbPerc->y();
        rtbPerc->resize(innerW - 2 * left, innerH / 2 - cmdNormalize->height() / 2 - 2 * top);
        cmdNormalize->move(cmdNormalize->x(), top + rtbPerc->height() + top);
        fra1->move(innerW - fra1->width() - 3, fra1->y());
        picKorvel->move(innerW / 2 - 2 * cmdNormalize->x() - picKorvel->width() / 2, picKorvel->y());
        txt1->move(picKorvel->x(), cmdNormalize->y() - top);
        picKorvel->move(picKorvel->x(), txt1->y() + (txt1->height() - picKorvel->height()) / 2);
        // The options beside the button, clear of both boxes.
        fra1->move(fra1->x(), cmdNormalize->y() + (cmdNormalize->height() - fra1->height()) / 2);
        chbOptions[0]->move(chbOptions[0]->x(),
                            cmdNormalize->y() + (cmdNormalize->height() - chbOptions[0]->height()) / 2);
        rtbUni->setGeometry(rtbUni->x(), top + cmdNormalize->y() + cmdNormalize->height(), rtbPerc->width(),
                            rtbPerc->height());
    });
}

} // namespace kv::translit
