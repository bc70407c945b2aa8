/*
 * Builds the About dialog. The constructor lays out the labels and the logo at fixed twip
 * positions and connects the clickable ones. load() runs the shared form setup and fills in the
 * texts, and showModalOver or showModeless then displays the dialog. The logo is painted in code,
 * and each click opens one page of the product site.
 */
#include "winkit/about_window.h"

#include "base/failure.h"
#include "base/twips.h"
#include "core/app_info.h"
#include "core/shell_open.h"
#include "platform/qt/qt_text.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace kv {

using platform::fromQ;
using platform::toQ;

namespace {
// The maker's own pages and addresses (placeholders of this build).
constexpr char16_t MakerName[] = u"The Kavirel Maker";
constexpr char16_t MakerEmail[] = u"maker@kavirel.example";
} // namespace

// Keeps the text unchanged for caption() and shows it with CR LF and lone CR turned into LF. CR LF
// is replaced first, so a pair becomes one break, not two.
void TextLabel::setCaption(TextView text) {
    caption_ = Text(text);
    setText(toQ(replaceAll(replaceAll(text, u"\r\n", u"\n"), u"\r", u"\n")));
}

QPixmap productLogo(int sizePx) {
    QPixmap pm(sizePx, sizePx);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is inset 2 pixels on each side so the 2-pixel outline is not cut off at the pixmap
    // edge. For 64 pixels the box is 60 square, with a corner radius of about 11.5.
    const QRectF box(2, 2, sizePx - 4, sizePx - 4);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor(0xE0, 0x5A, 0x1E));
    fill.setColorAt(1, QColor(0x8E, 0x1B, 0x4F));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0x5A, 0x10, 0x30), 2));
    p.drawRoundedRect(box, sizePx * 0.18, sizePx * 0.18);
    // A lamp flame over the Tamil letter a.
    QPainterPath flame;
    // Every flame point scales with sizePx. The flame starts 10% from the top and reaches down to
    // 32%, and its two curves mirror each other about the centre line.
    const double cx = sizePx / 2.0, top = sizePx * 0.10;
    flame.moveTo(cx, top);
    flame.cubicTo(cx + sizePx * 0.10, top + sizePx * 0.10, cx + sizePx * 0.06, top + sizePx * 0.20, cx,
                  top + sizePx * 0.22);
    flame.cubicTo(cx - sizePx * 0.06, top + sizePx * 0.20, cx - sizePx * 0.10, top + sizePx * 0.10, cx, top);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    p.drawPath(flame);
    QFont f(QStringLiteral("Noto Sans Tamil"));
    f.setPixelSize(static_cast<int>(sizePx * 0.5));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The letter is centred in a band from 28% to 94% of the height, below the flame. Its pixel
    // size is half the logo's, so 32 for a 64-pixel logo.
    p.drawText(QRectF(0, sizePx * 0.28, sizePx, sizePx * 0.66), Qt::AlignCenter, QString(QChar(0x0B85)));
    return pm;
}

Text aboutPic1ToolTip() {
    return u"Korvel - A MultiLingual, MultiFont, MultiKeyboard Typing App - An ExtraOrdinary Tamil Fonts "
           u"Converter - AND, much much more.....";
}

Text aboutText() {
    // Lines are joined with CR LF, and the empty string gives a blank line between the heading and
    // the visit lines.
    return join({u" Korvel - A MultiLingual, MultiFont, MultiKeyboard ",
                 u"Typing App - An ExtraOrdinary Tamil Fonts Converter - AND, much much more.....", u"",
                 u"Visit " + Text(SiteAddress) + u", motto, testimonials, spread, story, contribute, etc.,",
                 u"to get to know more about Korvel, it's history, what it actually stands for, etc."},
                u"\r\n");
}

Text aboutFreeText() {
    // The two leading empty strings make the text start with two line breaks.
    return join({u"", u"",
                 u"Visit " + sitePage(u"contacts.php") + u", " + sitePage(u"join.php") + u", " +
                     Text(UserGroupAddress) + u" - to get to know more about my 24*7 support.",
                 u"", u"Humbly Yours - " + Text(MakerName)},
                u"\r\n");
}

Text aboutGodIsGreatText() {
    return sitePage(u"author#GodIsGreat") + u"\r\n" + Text(MakerEmail);
}

frmAbout::frmAbout() {
    setWindowTitle(QStringLiteral("About Korvel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // 4320 by 6900 twips comes to 288 by 460 pixels; all geometry below is given in twips.
    setFixedSize(twips(4320), twips(6900));
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    setFont(bold);
    setWindowIcon(QIcon(productLogo(64)));

    auto centred = [this](int l, int t, int w, int h, const QString& text) {
        auto* label = new TextLabel(text, this);
        label->setGeometry(twips(l), twips(t), twips(w), twips(h));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    // These are framed, word-wrapped text areas. They use a plain font in place of the dialog's
    // bold one, and the palette's text-box colours for background and text.
    auto boxed = [this](int l, int t, int w, int h) {
        auto* label = new TextLabel(this);
        label->setGeometry(twips(l), twips(t), twips(w), twips(h));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        QFont plain(QStringLiteral("Arial"), 9);
        plain.setBold(false);
        label->setFont(plain);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Base));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
        label->setPalette(pal);
        return label;
    };
    lblwSince2K = centred(0, 120, 4320, 210, QStringLiteral("Since 2000"));
    lblAbout = boxed(120, 360, 4095, 2175);
    pic1 = new widgets::ClickLabel(this);
    pic1->setGeometry(twips(1370), twips(2655), twips(1635), twips(1635));
    // The logo is drawn at the label's own 109-pixel size, so it fills the label without scaling.
    pic1->setPixmap(productLogo(twips(1635)));
    lblFree = boxed(120, 4380, 4095, 1935);
    lblwGodIsGreat = centred(0, 6375, 4320, 495, QStringLiteral("God is Great"));
    sys1 = &systemInformation();

    connect(pic1, &widgets::ClickLabel::clicked, this, [this] { pic1_Click(); });
    connect(lblwGodIsGreat, &widgets::ClickLabel::clicked, this, [this] { lblwGodIsGreat_Click(); });
    connect(lblwSince2K, &widgets::ClickLabel::clicked, this, [this] { lblwSince2K_Click(); });
}

void frmAbout::load() {
    reportOnFailure(u"ALoad", [&] {
        SetUpForm(this, false, false);
        pic1->setToolTip(toQ(aboutPic1ToolTip()));
        lblAbout->setCaption(aboutText());
        lblFree->setCaption(aboutFreeText());
        lblwGodIsGreat->setCaption(aboutGodIsGreatText());
    });
}

void frmAbout::showModalOver(QWidget* owner) {
    reportOnFailure(u"ALoad", [&] {
        // Centres the dialog on the owner; without an owner the dialog stays where it is. Failures
        // while it is shown are reported under the same code as load.
        if (owner) move(owner->geometry().center() - rect().center());
        setWindowModality(Qt::ApplicationModal);
        exec();
    });
}

void frmAbout::showModeless(QWidget* owner) {
    if (owner) move(owner->geometry().center() - rect().center());
    setWindowModality(Qt::NonModal);
    show();
    // Raise and activate bring the window to the front even when it is already shown.
    raise();
    activateWindow();
}

void frmAbout::pic1_Click() {
    // Each click handler opens one site page, and a failure to open it is reported under that
    // handler's own code.
    reportOnFailure(u"Apcc", [] { OpenUrl(SiteAddress); });
}

void frmAbout::lblwGodIsGreat_Click() {
    reportOnFailure(u"Amc1", [] { OpenUrl(sitePage(u"author#GodIsGreat")); });
}

void frmAbout::lblwSince2K_Click() {
    reportOnFailure(u"Astory", [] { OpenUrl(sitePage(u"story#since2k")); });
}

} // namespace kv
