/*
 * Builds the colorizer window, then runs the colorizer on the user's click. The constructor lays
 * out every control and wires its handlers; load() must run after it, because it sets the folders
 * and fills the requirement list that a run reads. A click wraps the window in a WindowView,
 * through which ColorizeSanskritTamil reads the mode and requirement and writes the status line.
 * The run yields to the message loop, so running_ refuses a second click, and closeAfterRun_ holds
 * a close back until the run returns.
 */
#include "word_tools/ui/colorizer_window.h"

#include "base/failure.h"
#include "core/keyed_settings.h"
#include "core/shell_open.h"
#include "platform/qt/qt_text.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "word_tools/colorizer_passes.h"
#include "word_tools/colorizer_settings.h"
#include "word_tools/ui/tool_links.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

namespace kv::wordtools {

using platform::toQ;

namespace {

// The colorizer's data folder name, which load() hands to GetBaseFolder.
constexpr char16_t FolderName[] = u"Sanskrit Tamil Colorizer";

// Every rectangle on this form is given in twips and passed through twips() to get the values
// setGeometry takes.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// The run reads the window's controls at each use and writes its status line.
class WindowView : public ColorizerView {
  public:
    // Holds a reference, so the view must not outlive the window; cmdColorize_Click keeps it on
    // its own stack for just one run.
    explicit WindowView(frmColorizer& w) : w_(w) {}
    // A checked first option means no markers, so the constructor's default (the second option
    // checked) runs with markers.
    bool withoutMarkers() override { return w_.cmode[0]->isChecked(); }
    // The row index: 1 after load() by default, or -1 when the list has no current row.
    int requirement() override { return w_.lbxRequire->currentRow(); }
    void setStatus(TextView text) override { w_.lblwPerc->setText(toQ(text)); }
    // Clicks and close requests can arrive while a run is on the stack, which is why
    // cmdColorize_Click and closeEvent check running_.
    void yield() override { QCoreApplication::processEvents(); }
    Text baseFolder() override { return w_.baseFolder; }

  private:
    frmColorizer& w_;
};

} // namespace

// Every measure scales with sizePx. At 64 px, the consonant is drawn at int(64 × 0.62) = 39 px and
// the marker at int(64 × 0.34) = 21 px; the frame is inset by half a pixel so the 1-px pen lands
// on whole pixels.
QPixmap colorizerPicture(int sizePx) {
    QPixmap pm(sizePx, sizePx);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(QColor(0xFF, 0xFD, 0xF5));
    p.drawRoundedRect(QRectF(0.5, 0.5, sizePx - 1, sizePx - 1), sizePx * 0.12, sizePx * 0.12);
    QFont f(QStringLiteral("Noto Sans Tamil"));
    f.setPixelSize(static_cast<int>(sizePx * 0.62));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(192, 0, 0)); // marker 2's colour
    p.drawText(QRectF(0, 0, sizePx * 0.78, sizePx), Qt::AlignCenter, QString(QChar(0x0B95)));
    f.setPixelSize(static_cast<int>(sizePx * 0.34));
    p.setFont(f);
    // The marker's box starts at 0.62 of the width and 0.45 of the height, overlapping the
    // consonant's box (0.78 wide), so the marker sits at its lower right.
    p.drawText(QRectF(sizePx * 0.62, sizePx * 0.45, sizePx * 0.36, sizePx * 0.5), Qt::AlignCenter,
               QString(QChar(0x2082)));
    return pm;
}

frmColorizer::frmColorizer() {
    setObjectName(QStringLiteral("frmColorizer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Korvel's Sanskrit Tamil Colorizer"));
    setFont(arialFont(9));
    setFixedSize(twips(6135), twips(3315));
    // One drawing serves as the window icon and, scaled to 480 twips, as the picture label.
    const QPixmap picture = colorizerPicture(64);
    setWindowIcon(QIcon(picture));

    imgColorizer = new QLabel(this);
    imgColorizer->setObjectName(QStringLiteral("imgColorizer"));
    imgColorizer->setPixmap(
        picture.scaled(twips(480), twips(480), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    place(imgColorizer, 120, 120, 480, 480);

    cmdColorize = new widgets::CommandButton(QStringLiteral("Colorize Sanskrit Tamil"), this);
    cmdColorize->setObjectName(QStringLiteral("cmdColorize"));
    place(cmdColorize, 720, 120, 4290, 495);

    // The table's index is the index passed to cmdAboutHelp_Click and openLicenseAboutOrHelp (0
    // License, 1 About, 2 Help); the tops put About first on screen.
    const struct {
        const char* caption;
        int top, height;
    } buttons[3] = {{"License", 930, 630}, {"About", 120, 495}, {"Help", 1800, 510}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new widgets::CommandButton(QString::fromLatin1(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("cmdAboutHelp_%1").arg(i));
        place(b, 5160, buttons[i].top, 855, buttons[i].height);
        cmdAboutHelp[std::size_t(i)] = b;
        // i is captured by value, so each button passes its own index.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdAboutHelp_Click(i); });
    }

    fraColorMode = new QGroupBox(QStringLiteral("Colorizing Mode"), this);
    fraColorMode->setObjectName(QStringLiteral("fraColorMode"));
    place(fraColorMode, 120, 840, 4860, 735);
    cmode[0] = new QRadioButton(QStringLiteral("Without Super/Subscripts"), fraColorMode);
    cmode[0]->setObjectName(QStringLiteral("cmode_0"));
    place(cmode[0], 120, 360, 2655, 195);
    cmode[1] = new QRadioButton(QStringLiteral("With Super/Subscripts"), fraColorMode);
    cmode[1]->setObjectName(QStringLiteral("cmode_1"));
    // The old 8.25-point bitmap face is not on Linux; its stand-ins are wider than Arial, whose
    // metrics keep the caption inside the frame.
    cmode[1]->setFont(arialFont(8.25));
    place(cmode[1], 2880, 360, 1900, 195);
    cmode[1]->setChecked(true);
    // Each caption whole inside the frame: the second option follows the first one's caption.
    for (QRadioButton* option : cmode)
        option->resize(option->sizeHint().width(), std::max(option->height(), option->sizeHint().height()));
    // std::min only ever moves the second option left, up to the first caption's right edge plus
    // 120 twips, and never moves it right.
    cmode[1]->move(std::min(cmode[1]->x(), cmode[0]->geometry().right() + twips(120)), cmode[1]->y());

    labwRequire = new QLabel(QStringLiteral("Colorizing to be done based on"), this);
    labwRequire->setObjectName(QStringLiteral("labwRequire"));
    labwRequire->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(labwRequire, 120, 1800, 2775, 510);

    lbxRequire = new QListWidget(this);
    lbxRequire->setObjectName(QStringLiteral("lbxRequire"));
    place(lbxRequire, 2880, 1800, 2115, 510);

    lblwPerc = new QLabel(QStringLiteral("100%"), this);
    lblwPerc->setObjectName(QStringLiteral("lblwPerc"));
    lblwPerc->setAlignment(Qt::AlignCenter);
    lblwPerc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(lblwPerc, 120, 2500, 5895, 375);

    lblLove[1] = new widgets::ClickLabel(QStringLiteral("Love is God . Humility is Power"), this);
    place(lblLove[1], 120, 3000, 2775, 300);
    lblLove[2] = new widgets::ClickLabel(QStringLiteral("Humility is God . Love is Power"), this);
    lblLove[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblLove[2], 3360, 3000, 2655, 300);
    // Only slots 1 and 2 are used; slot 0 stays null, and eventFilter checks just 1 and 2.
    for (int i = 1; i <= 2; ++i) {
        lblLove[std::size_t(i)]->setObjectName(QStringLiteral("lblLove_%1").arg(i));
        lblLove[std::size_t(i)]->installEventFilter(this);
        connect(lblLove[std::size_t(i)], &widgets::ClickLabel::clicked, this,
                [this, i] { lblLove_Click(i); });
    }

    connect(cmdColorize, &QPushButton::clicked, this, &frmColorizer::cmdColorize_Click);
    oneTabStopPerGroup({cmode[0], cmode[1]});
    // About stands above License on the screen.
    setTabOrderChain({cmdColorize, cmdAboutHelp[1], cmdAboutHelp[0], cmode[0], cmode[1], lbxRequire,
                      cmdAboutHelp[2], lblLove[1], lblLove[2]});
}

// Must run before the first Colorize click: WindowView::baseFolder and the requirement list read
// what it sets.
void frmColorizer::load() {
    reportOnFailure(u"Clrzr-load", [&] {
        SetUpFormCaption(this);
        baseFolder = GetBaseFolder(FolderName);
        linksFolder = GetParentFolder(baseFolder);
        lbxRequire->addItem(QStringLiteral("User Requirement 1"));
        lbxRequire->addItem(QStringLiteral("User Requirement 2"));
        // The second requirement is the default.
        lbxRequire->setCurrentRow(1);
    });
}

void frmColorizer::cmdColorize_Click() {
    // A click that arrives while a run yields is dropped.
    if (running_) return;
    running_ = true;
    WindowView view(*this);
    ColorizeSanskritTamil(view);
    running_ = false;
    // close() sends closeEvent again, now with running_ false, so the window closes.
    if (closeAfterRun_) close();
}

void frmColorizer::cmdAboutHelp_Click(int index) {
    reportOnFailure(u"Ahc", [&] { openLicenseAboutOrHelp(this, linksFolder, index); });
}

// The index is ignored: both mottos open the same page.
void frmColorizer::lblLove_Click(int) {
    reportOnFailure(u"wc-Lasa", [] { OpenUrl(sitePage(u"motto#love-all-serve-all")); });
}

void frmColorizer::lblLove_MouseEnter(int index) {
    lblLove[std::size_t(index)]->setCursor(Qt::PointingHandCursor);
}

void frmColorizer::lblLove_MouseLeave(int index) {
    lblLove[std::size_t(index)]->unsetCursor();
}

bool frmColorizer::eventFilter(QObject* watched, QEvent* e) {
    for (int i = 1; i <= 2; ++i) {
        if (watched != lblLove[std::size_t(i)]) continue;
        if (e->type() == QEvent::Enter) lblLove_MouseEnter(i);
        if (e->type() == QEvent::Leave) lblLove_MouseLeave(i);
    }
    // The base result is returned, so the labels still get every event.
    return QWidget::eventFilter(watched, e);
}

void frmColorizer::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window is centred on its owner only the first time it is shown; a later show keeps the
    // place the user left it.
    if (shownOnce_) return;
    shownOnce_ = true;
    centreOnOwner(this);
}

void frmColorizer::closeEvent(QCloseEvent* e) {
    // A run that yields to the message loop is still on the stack: the window goes when it ends.
    if (running_) {
        // Remembered, so cmdColorize_Click closes the window once the run returns.
        closeAfterRun_ = true;
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace kv::wordtools
