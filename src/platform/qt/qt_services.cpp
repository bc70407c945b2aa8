#include "platform/qt/qt_services.h"

#include "platform/cursor.h"
#include "platform/event_loop.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_process_runner.h"
#include "platform/qt/qt_sound.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_tray.h"
#include "platform/shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace kv::platform {

namespace {

class QtMessageBoxes : public MessageBoxService {
  public:
    MsgResult show(const MessageBoxRequest& r) override {
        QWidget* owner = QApplication::activeWindow();
        QMessageBox box(owner);
        box.setWindowTitle(toQ(r.title));
        // A lone CR is a line break in the program's messages.
        QString text = toQ(r.text);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        switch (r.icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        std::vector<QMessageBox::StandardButton> buttons;
        switch (r.buttons) {
        case MsgButtons::Ok:
            buttons = {QMessageBox::Ok};
            break;
        case MsgButtons::OkCancel:
            buttons = {QMessageBox::Ok, QMessageBox::Cancel};
            break;
        case MsgButtons::YesNo:
            buttons = {QMessageBox::Yes, QMessageBox::No};
            break;
        case MsgButtons::YesNoCancel:
            buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
            break;
        case MsgButtons::SaveDontSaveCancel:
            buttons = {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel};
            break;
        }
        QMessageBox::StandardButtons set;
        for (auto b : buttons)
            set |= b;
        box.setStandardButtons(set);
        // Named alike on every desktop: the style's own words for Discard differ.
        if (QAbstractButton* save = box.button(QMessageBox::Save)) save->setText(QStringLiteral("Save"));
        if (QAbstractButton* discard = box.button(QMessageBox::Discard))
            discard->setText(QStringLiteral("Don't Save"));
        std::size_t d = r.defaultButton >= 1 && std::size_t(r.defaultButton) <= buttons.size()
                            ? std::size_t(r.defaultButton - 1)
                            : 0;
        box.setDefaultButton(buttons[d]);
        if (buttons.back() == QMessageBox::Cancel || buttons.size() == 1) box.setEscapeButton(buttons.back());
        open_.push_back(&box);
        const int res = box.exec();
        open_.erase(std::find(open_.begin(), open_.end(), &box));
        switch (res) {
        case QMessageBox::Yes:
        case QMessageBox::Save:
            return MsgResult::Yes;
        case QMessageBox::No:
        case QMessageBox::Discard:
            return MsgResult::No;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        default:
            return r.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
        }
    }

    void answerOpenBoxes() override {
        // The innermost first: each one's loop ends as the code that opened it goes on.
        const std::vector<QMessageBox*> open = open_;
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (QAbstractButton* b = (*it)->defaultButton())
                b->click();
            else
                (*it)->reject();
    }

  private:
    std::vector<QMessageBox*> open_;
};

class QtCursor : public CursorService {
  public:
    void setBusy(bool busy) override {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
};

class QtTaskPoster : public TaskPoster {
  public:
    void post(std::function<void()> task) override {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    }
    void serviceEvents() override { QCoreApplication::processEvents(); }
};

} // namespace

namespace {

// Opens the target with xdg-open, which may take a while to find a browser or handler, and may
// find none: it runs on while the program goes on, and its failure is told when it ends. Without
// xdg-open, Qt's own search for a browser opens it or says it cannot.
long openWithTheDesktop(const QUrl& url, const QString& target, OpenedLater failedLater) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url) ? ShellOk : ShellNoAssociation;
    auto* process = new QProcess(qApp);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(opener, {target});
    if (!process->waitForStarted()) {
        delete process;
        return ShellNoAssociation;
    }
    QObject::connect(process, &QProcess::finished, process,
                     [process, failedLater = std::move(failedLater)](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // An opener ended as the program closes says nothing.
                         if (QCoreApplication::closingDown() || !failedLater) return;
                         if (status == QProcess::NormalExit && code == 0) return;
                         // xdg-open's 2: the file does not exist.
                         failedLater(status == QProcess::NormalExit && code == 2 ? ShellFileNotFound
                                                                                 : ShellNoAssociation);
                     });
    return ShellOk;
}

} // namespace

long QtShell::openAddress(TextView url, OpenedLater failedLater) {
    const QUrl address(toQ(url), QUrl::StrictMode);
    if (!address.isValid()) return ShellNoAssociation;
    return openWithTheDesktop(address, QString::fromLatin1(address.toEncoded()), std::move(failedLater));
}

long QtShell::openFile(TextView path, OpenedLater failedLater) {
    QFileInfo info(toQ(path));
    if (!info.exists()) return ShellFileNotFound;
    return openWithTheDesktop(QUrl::fromLocalFile(info.absoluteFilePath()), info.absoluteFilePath(),
                              std::move(failedLater));
}

void installQtServices(const QString& moduleFolder) {
    static QtMessageBoxes boxes;
    static QtShell shell;
    static QtCursor cursor;
    static FontconfigFontSystem fonts;
    static QtTaskPoster poster;
    static QtProcessRunner processes;
    static QtTray tray;
    // Never destroyed: where the toolkit ends the process from inside its loop (the display's
    // connection broken) the sound module's own statics go before this one, and its player's
    // objects could no longer be destroyed.
    static QtSoundPlayer& sounds = *new QtSoundPlayer(moduleFolder);
    setTrayService(&tray);
    setSoundPlayer(&sounds);
    setProcessRunner(&processes);
    setMessageBoxService(&boxes);
    setShellService(&shell);
    setCursorService(&cursor);
    setFontSystem(&fonts);
    setTaskPoster(&poster);
}

} // namespace kv::platform
