#include "start_window/ui/start_window.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/shell_open.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "start_window/tanglish_conversion.h"
#include "winkit/form_setup.h"
#include "winkit/rich_text_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace kv {

using platform::toQ;

Text StartWindowCaption;

Text tamilProductName() {
    return fromCodePoints({0x0B95, 0x0BB5, 0x0BBF, 0x0BB0, 0x0BC7, 0x0BB2, 0x0BCD});
}

Text buildStartWindowCaption(TextView tag) {
    return u"Kavirel(" + tamilProductName() + u") Converter | " + versionText() + u", " + Text(tag);
}

Text tamilMotto() {
    const Text anbe = fromCodePoints({0x0B85, 0x0BA9, 0x0BCD, 0x0BAA, 0x0BC7});
    const Text sivam = fromCodePoints({0x0B9A, 0x0BBF, 0x0BB5, 0x0BAE, 0x0BCD});
    const Text panive = fromCodePoints({0x0BAA, 0x0BA3, 0x0BBF, 0x0BB5, 0x0BC7});
    const Text sakthi = fromCodePoints({0x0B9A, 0x0B95, 0x0BCD, 0x0BA4, 0x0BBF});
    const Text five = u"     ";
    return anbe + u" " + sivam + u" . " + panive + u" " + sakthi + five + u"(" + fromCodePoints({0x0BE8}) +
           u")" + five + panive + u" " + sivam + u" . " + anbe + u" " + sakthi;
}

Text aboutText(TextView tamilName) {
    return u"Kavirel(" + Text(tamilName) + u") Converter\r\n\r\nVersion " + shortVersionText() +
           u"\r\n\r\nCopyright (c) the Kavirel developers. All rights reserved.\r\n\r\n" +
           sitePage(u"innovative-fonts-unique-and-special.php") + u" ";
}

void SetUnicodeCaption(QWidget* window, TextView text) {
    // Only the given window's own caption changes; no other window is searched by title.
    reportOnFailure(u"b-Uc", [&] {
        if (!window) throw FailureError(failure_no::ObjectRequired, u"Object required");
        window->setWindowTitle(toQ(text));
    });
}

namespace {

// The letter is drawn in the boxes' font, which the window loads anyway.
QPixmap korvelPicture(const QFont& font) {
    QPixmap pm(39, 27);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(178, 34, 52));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 37, 25), 6, 6);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(pm.rect(), Qt::AlignCenter, toQ(fromCodePoints({0x0B95})));
    return pm;
}

// Copy and drag carry the text exactly as held, no-break spaces included, as the box's text does.
class ExactCopyBox : public widgets::RichTextBox {
  public:
    using RichTextBox::RichTextBox;

  protected:
    QMimeData* createMimeDataFromSelection() const override {
        QString text = textCursor().selection().toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
            .replace(QChar::LineSeparator, QLatin1Char('\n'));
        auto* mime = new QMimeData;
        mime->setText(text);
        return mime;
    }
};

} // namespace

QFont startWindowFont() {
    return arialFont(9);
}

BelovedMirelCosmic::BelovedMirelCosmic() {
    setObjectName(QStringLiteral("BelovedMirelCosmic"));
    setWindowTitle(QStringLiteral("Kavirel Converter"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(startWindowFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->setFixedSize(743, 556);

    auto place = [](QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };

    rtb1 = new ExactCopyBox(client);
    rtb1->setObjectName(QStringLiteral("rtb1"));
    // Tamil and Latin in one line height: a Tamil font leads the boxes' families.
    QFont boxFont = arialFont(11.25);
    boxFont.setFamilies(tamilBoxFamilies(u"Arial"));
    rtb1->setFont(boxFont);
    place(rtb1, 8, 8, 727, 177);

    btnTekoHome = new widgets::CommandButton(QStringLiteral("Zirodo Rarir Home Page"), client);
    btnTekoHome->setObjectName(QStringLiteral("btnTekoHome"));
    btnTekoHome->setToolTip(toQ(sitePage(u"innovative-fonts-unique-and-special.php")));
    place(btnTekoHome, 8, 192, 161, 41);

    btnConvert = new widgets::CommandButton(QStringLiteral("Convert"), client);
    btnConvert->setObjectName(QStringLiteral("btnConvert"));
    btnConvert->setFont(arialFont(15.75, true));
    btnConvert->setToolTip(QStringLiteral("Convert from Tanglish (of 'Kavirel' Bilingual Phonetic font) to "
                                          "Unicode Tamil - with English texts intact"));
    place(btnConvert, 176, 192, 103, 41);

    Command2 = new widgets::CommandButton(QStringLiteral("Reverse Convert 'Tamil to Tanglish'"), client);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(arialFont(11.25));
    Command2->setToolTip(QStringLiteral("Convert from Unicode Tamil to Tanglish - Primarily to share with "
                                        "others who dont know to read Tamil"));
    place(Command2, 288, 192, 133, 41);

    Command3 = new widgets::CommandButton(QStringLiteral("Reverse Convert with English intact"), client);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFont(arialFont(11.25));
    Command3->setToolTip(
        QStringLiteral("Convert from Unicode Tamil to Tanglish - with marked out English texts - "
                       "Primarily for further processing via 'Kavirel' Bilingual Phonetic fonts"));
    place(Command3, 427, 192, 141, 41);

    Command1 = new widgets::CommandButton(QStringLiteral("Features of Zirodo Rarir"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(toQ(sitePage(u"innovative-fonts-unique-and-special.php#feats")));
    place(Command1, 574, 192, 161, 41);

    rtbDnv = new ExactCopyBox(client);
    rtbDnv->setObjectName(QStringLiteral("rtbDnv"));
    rtbDnv->setFont(boxFont);
    rtbDnv->setSelectionBar(true);
    place(rtbDnv, 8, 240, 727, 249);

    lblLove1 = new widgets::ClickLabel(QStringLiteral("Love is God . Humility is Power"), client);
    lblLove1->setObjectName(QStringLiteral("lblLove1"));
    place(lblLove1, 8, 499, 193, 17);

    picKorvel = new widgets::ClickLabel(client);
    picKorvel->setObjectName(QStringLiteral("picKorvel"));
    picKorvel->setPixmap(korvelPicture(boxFont));
    place(picKorvel, 352, 496, 39, 27);

    lblLove2 = new widgets::ClickLabel(QStringLiteral("Humility is God . Love is Power"), client);
    lblLove2->setObjectName(QStringLiteral("lblLove2"));
    lblLove2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblLove2, 518, 499, 213, 17);

    lblwAnbeSivam = new widgets::ClickLabel(QStringLiteral("Love . Love . Love"), client);
    lblwAnbeSivam->setObjectName(QStringLiteral("lblwAnbeSivam"));
    lblwAnbeSivam->setAlignment(Qt::AlignCenter);
    lblwAnbeSivam->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblwAnbeSivam->setAutoFillBackground(true);
    lblwAnbeSivam->setBackgroundRole(QPalette::Base);
    place(lblwAnbeSivam, 8, 523, 727, 25);

    mnuAllFreeApps = menuBar()->addMenu(toQ(Text(SiteName) + u"'s ALL 5 Free Apps"));
    mniDownload = mnuAllFreeApps->addAction(toQ(u"Download " + Text(SiteName) + u"'s ALL the 5 Free Apps"));
    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mniContacts = mnuHelp->addAction(QStringLiteral("Contacts"));
    mniLicense = mnuHelp->addAction(QStringLiteral("License"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("About"));
    mnuHelp->addSeparator();
    mniFeats = mnuHelp->addAction(QStringLiteral("Unique 'Kavirel' Fonts - Features"));
    mniDownloads = mnuHelp->addAction(QStringLiteral("Unique 'Kavirel' Fonts - Downloads"));

    auto openPage = [](const char16_t* page) {
        return [page] { skipOnFailure([&] { OpenUrl(sitePage(page)); }); };
    };
    connect(btnTekoHome, &QPushButton::clicked, this, openPage(u"innovative-fonts-unique-and-special.php"));
    connect(picKorvel, &widgets::ClickLabel::clicked, this,
            openPage(u"innovative-fonts-unique-and-special.php"));
    connect(Command1, &QPushButton::clicked, this,
            openPage(u"innovative-fonts-unique-and-special.php#feats"));
    connect(mniFeats, &QAction::triggered, this, openPage(u"innovative-fonts-unique-and-special.php#feats"));
    connect(mniDownloads, &QAction::triggered, this,
            openPage(u"innovative-fonts-unique-and-special.php#downloads"));
    connect(mniDownload, &QAction::triggered, this, openPage(u"all-free-apps.php"));
    connect(mniContacts, &QAction::triggered, this, openPage(u"contacts.php#annou"));
    connect(lblLove1, &widgets::ClickLabel::clicked, this, openPage(u"motto.php"));
    connect(lblLove2, &widgets::ClickLabel::clicked, this, openPage(u"motto.php"));
    connect(lblwAnbeSivam, &widgets::ClickLabel::clicked, this, openPage(u"motto.php"));
    connect(mniLicense, &QAction::triggered, this, [this] { mniLicense_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
    connect(btnConvert, &QPushButton::clicked, this, [this] { btnConvert_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // A single long paragraph stays cheap to redraw while the window rests.
    keepLongParagraphLayouts(rtb1);
    keepLongParagraphLayouts(rtbDnv);
    // The boxes hand Tab to focus navigation, and Enter presses a focused button as Space does.
    rtb1->setTabChangesFocus(true);
    rtbDnv->setTabChangesFocus(true);
    for (QPushButton* button : {btnTekoHome, btnConvert, Command2, Command3, Command1})
        button->setAutoDefault(true);

    adjustSize();
    setFixedSize(sizeHint());
}

void BelovedMirelCosmic::load() {
    // Each step runs even when the one before it failed.
    skipOnFailure([&] { setAttribute(Qt::WA_StyledBackground); });
    skipOnFailure([&] {
        tamilName = tamilProductName();
        SetUnicodeCaption(this, buildStartWindowCaption(platform::fromQ(Tag)));
    });
    skipOnFailure([&] { StartWindowCaption = buildStartWindowCaption(platform::fromQ(Tag)); });
    skipOnFailure([&] { lblwAnbeSivam->setText(toQ(tamilMotto())); });
    skipOnFailure([&] { focusInput(); });
}

void BelovedMirelCosmic::focusInput() {
    rtb1->setFocus(Qt::OtherFocusReason);
}

bool BelovedMirelCosmic::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate:
        skipOnFailure([&] { focusInput(); });
        break;
    case QEvent::WindowStateChange:
        if ((static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) && !isMinimized())
            skipOnFailure([&] { focusInput(); });
        break;
    case QEvent::WinIdChange:
        // The native window's own expose and paint requests mean it was uncovered; the widgets'
        // internal redraws never reach it.
        if (QWindow* native = windowHandle()) native->installEventFilter(this);
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

bool BelovedMirelCosmic::eventFilter(QObject* watched, QEvent* e) {
    if (watched == windowHandle() &&
        (e->type() == QEvent::Paint || (e->type() == QEvent::Expose && windowHandle()->isExposed())))
        skipOnFailure([&] { focusInput(); });
    return QMainWindow::eventFilter(watched, e);
}

void BelovedMirelCosmic::btnConvert_Click() {
    skipOnFailure([&] { rtbDnv->setText(runConvertButton(rtb1->text())); });
    sayUnreadableFiles(); // a toggler file that could not be read
}

void BelovedMirelCosmic::Command2_Click() {
    skipOnFailure([&] { rtbDnv->setText(runReverseConvertButton(rtb1->text())); });
}

void BelovedMirelCosmic::Command3_Click() {
    skipOnFailure([&] {
        Text input = rtb1->text();
        rtbDnv->clear();
        rtbDnv->setText(runReverseKeepEnglishButton(input));
    });
    sayUnreadableFiles();
}

void BelovedMirelCosmic::mnuAbout_Click() {
    skipOnFailure([&] {
        if (trimWhite(tamilName).empty()) tamilName = tamilProductName();
        platform::showMessageBox(aboutText(tamilName), AppTitle, platform::MsgButtons::Ok,
                                 platform::MsgIcon::None);
    });
}

void BelovedMirelCosmic::mniLicense_Click() {
    skipOnFailure([&] {
        long result = 0;
        OpenFileWithShell(rizuFolder() + u"License/License.txt", result);
    });
}

void BelovedMirelCosmic::ShowEnglishSentences() {
    skipOnFailure([&] {
        static const QRegularExpression sentence(QStringLiteral("^[A-Za-z][^.!?][!-~]*"));
        const QString text = toQ(rtb1->text());
        auto it = sentence.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const Text msg = u"English sentence '" + platform::fromQ(m.captured()) +
                             u"' starts at position " + numberText(m.capturedStart() + 1) +
                             u" and ends at position " + numberText(m.capturedStart() + m.capturedLength());
            platform::showMessageBox(msg, AppTitle, platform::MsgButtons::Ok);
        }
    });
}

void BelovedMirelCosmic::restoreToFront() {
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showNormal();
    raise();
    activateWindow();
}

} // namespace kv
