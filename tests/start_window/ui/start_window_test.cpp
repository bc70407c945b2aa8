#include "app/program_main.h"
#include "base/service_slot.h"
#include "core/embedded_table.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/single_instance.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "start_window/ui/start_window.h"
#include "support/reachable_folder.h"
#include "support/scoped_environment.h"
#include "support/temp_program_folder.h"
#include "winkit/forms.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLocalSocket>
#include <QMenu>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
using platform::fromQ;
using test::ScopedEnvironment;

namespace {

// The members are built in declaration order, so resources exists before useResources points the
// resource source at it, and it is destroyed after that scope ends.
class StartWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Table 100 holds the forward pair and table 1000 the reverse pair; toggler.txt makes "~"
        // the toggler the tests type.
        resources.put(u"GGG", 100, packTableText(u"thamiz\t\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD"));
        resources.put(u"GGG", 1000, packTableText(u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD\tthamiz"));
        folder.writeBytes("inps/toggler.txt", "~");
    }
    // Unloading here means text, focus and fields changed by one test cannot reach the next test
    // through forms::instance.
    void TearDown() override { forms::unload<BelovedMirelCosmic>(); }
    BelovedMirelCosmic& window() { return forms::instance<BelovedMirelCosmic>(); }

    test::TempProgramFolder folder;
    platform::MemoryResources resources;
    ScopedService<const platform::ResourceSource> useResources{platform::setResourceSource, &resources};
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;
};

TEST_F(StartWindowTest, CaptionAndMotto) {
    auto& w = window();
    const Text caption = u"Kavirel(\u0B95\u0BB5\u0BBF\u0BB0\u0BC7\u0BB2\u0BCD) Converter | 5.0.0, April 2024";
    EXPECT_EQ(fromQ(w.windowTitle()), caption);
    EXPECT_EQ(StartWindowCaption, caption);
    const Text motto =
        u"\u0B85\u0BA9\u0BCD\u0BAA\u0BC7 \u0B9A\u0BBF\u0BB5\u0BAE\u0BCD . \u0BAA\u0BA3\u0BBF\u0BB5\u0BC7 "
        u"\u0B9A\u0B95\u0BCD\u0BA4\u0BBF     (\u0BE8)     \u0BAA\u0BA3\u0BBF\u0BB5\u0BC7 "
        u"\u0B9A\u0BBF\u0BB5\u0BAE\u0BCD . \u0B85\u0BA9\u0BCD\u0BAA\u0BC7 \u0B9A\u0B95\u0BCD\u0BA4\u0BBF";
    EXPECT_EQ(fromQ(w.lblwAnbeSivam->text()), motto);
    // A QRect is x, y, width, height: the button's bottom edge is at 192 + 41 = 233, seven pixels
    // above the output box, whose top is at 240.
    EXPECT_EQ(w.btnConvert->geometry(), QRect(176, 192, 103, 41));
    EXPECT_EQ(w.rtbDnv->geometry(), QRect(8, 240, 727, 249));
}

TEST_F(StartWindowTest, ButtonsConvertAndKeepTextExactly) {
    auto& w = window();
    // The text between the two togglers comes out with the togglers dropped, while the
    // non-breaking space and the CR LF are kept as they are.
    w.rtb1->setText(u"thamiz ~keep\u00A0this~ thamiz\r\nthamiz");
    QTest::mouseClick(w.btnConvert, Qt::LeftButton);
    const Text tamil = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD";
    EXPECT_EQ(w.rtbDnv->text(), tamil + u" keep\u00A0this " + tamil + u"\r\n" + tamil);

    w.rtb1->setText(tamil + u" ok\u00A0" + tamil);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(w.rtbDnv->text(), u"thamiz ok\u00A0thamiz");
    QTest::mouseClick(w.Command3, Qt::LeftButton);
    // Command3 keeps the English word and wraps it in togglers as "~ok~ ", with the non-breaking
    // space still after it.
    EXPECT_EQ(w.rtbDnv->text(), u"thamiz ~ok~ \u00A0thamiz");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartWindowTest, EveryLinkOpensItsPage) {
    auto& w = window();
    const Text site = u"https://kavirel.example/";
    const Text home = site + u"innovative-fonts-unique-and-special.php";
    QTest::mouseClick(w.btnTekoHome, Qt::LeftButton);
    QTest::mouseClick(w.picKorvel, Qt::LeftButton);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    w.mniFeats->trigger();
    w.mniDownloads->trigger();
    w.mniDownload->trigger();
    w.mniContacts->trigger();
    QTest::mouseClick(w.lblLove1, Qt::LeftButton);
    QTest::mouseClick(w.lblLove2, Qt::LeftButton);
    QTest::mouseClick(w.lblwAnbeSivam, Qt::LeftButton);
    // There is one entry for each click or trigger above, in the same order, so any change to the
    // actions must change this list too.
    const std::vector<Text> expected = {home,
                                        home,
                                        home + u"#feats",
                                        home + u"#feats",
                                        home + u"#downloads",
                                        site + u"all-free-apps.php",
                                        site + u"contacts.php#annou",
                                        site + u"motto.php",
                                        site + u"motto.php",
                                        site + u"motto.php"};
    EXPECT_EQ(shell.addresses, expected);
    // The license is opened as a file, so it is recorded in shell.files and not among the
    // addresses.
    w.mniLicense->trigger();
    ASSERT_EQ(shell.files.size(), 1u);
    EXPECT_EQ(shell.files[0], folder.rizuPath("License/License.txt"));
}

TEST_F(StartWindowTest, AboutMessage) {
    auto& w = window();
    w.tamilName.clear(); // rebuilt when empty
    w.mnuAbout->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const auto& box = boxes.shown[0];
    EXPECT_EQ(box.title, u"Kavirel Converter");
    EXPECT_EQ(box.icon, platform::MsgIcon::None);
    EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
    EXPECT_TRUE(startsWith(
        box.text, u"Kavirel(\u0B95\u0BB5\u0BBF\u0BB0\u0BC7\u0BB2\u0BCD) Converter\r\n\r\nVersion 5.0\r\n"));
    EXPECT_TRUE(endsWith(box.text, u"innovative-fonts-unique-and-special.php "));
}

TEST_F(StartWindowTest, EnglishSentenceAtTheStart) {
    auto& w = window();
    w.rtb1->setText(u"Hello there. \u0BA4");
    w.ShowEnglishSentences();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Positions count from 1: "Hello" takes characters 1 to 5 of the input.
    EXPECT_EQ(boxes.shown[0].text, u"English sentence 'Hello' starts at position 1 and ends at position 5");
    w.rtb1->setText(u"\u0BA4 Hello");
    // With Tamil before the English word, no further box appears, so the count stays at 1.
    w.ShowEnglishSentences();
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(StartWindowTest, SetUnicodeCaptionRenamesOnlyItsOwnWindow) {
    QWidget other;
    other.setWindowTitle(QStringLiteral("Same"));
    QWidget mine;
    // Both widgets share one title, so the test fails if the caption is applied by looking a
    // window up by its title rather than through the pointer.
    mine.setWindowTitle(QStringLiteral("Same"));
    SetUnicodeCaption(&mine, u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
    EXPECT_EQ(fromQ(mine.windowTitle()), u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Same"));
}

// A shown, active start window (keyboard events go to its focus widget).
BelovedMirelCosmic& activeWindow(BelovedMirelCosmic& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // With a null widget, QTest delivers the key to the application's focus widget, which is why
    // the window must be active first.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(key), modifiers);
}

TEST_F(StartWindowTest, FocusReturnsToInputWhenTheWindowComesBack) {
    auto& w = activeWindow(window());
    const std::vector<std::pair<const char*, std::function<void()>>> comebacks = {
        {"activated",
         [&] {
             QEvent activate(QEvent::WindowActivate);
             QApplication::sendEvent(&w, &activate);
         }},
        {"uncovered",
         [&] {
             QExposeEvent expose(QRegion(0, 0, 100, 100));
             QApplication::sendEvent(w.windowHandle(), &expose);
         }},
        {"restored",
         [&] {
             // The event carries the old state, minimized, so it reports a window leaving the
             // minimized state.
             QWindowStateChangeEvent restored(Qt::WindowMinimized);
             QApplication::sendEvent(&w, &restored);
         }},
    };
    for (const auto& [what, comeback] : comebacks) {
        // Each comeback starts with the focus in the output box, so a move to rtb1 can only come
        // from that event.
        w.rtbDnv->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.rtbDnv) << what;
        comeback();
        EXPECT_EQ(QApplication::focusWidget(), w.rtb1) << what;
    }
}

// Redraws and paint events must not count as the window coming back; otherwise every repaint would
// take the focus away from the output box.
TEST_F(StartWindowTest, InternalRedrawsLeaveTheFocusAlone) {
    auto& w = activeWindow(window());
    QTest::mouseClick(w.rtbDnv->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.rtbDnv);
    w.rtbDnv->setText(u"thamiz");
    w.repaint();
    w.centralWidget()->update();
    QPaintEvent paint(w.centralWidget()->rect());
    QApplication::sendEvent(w.centralWidget(), &paint);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.rtbDnv);
}

TEST_F(StartWindowTest, TabWalksTheControlsAndKeysPressButtons) {
    auto& w = activeWindow(window());
    w.rtb1->setText(u"thamiz");
    w.rtb1->setFocus();
    std::vector<QWidget*> order = {w.btnTekoHome, w.btnConvert, w.Command2, w.Command3, w.Command1, w.rtbDnv};
    // The labels that open pages are stops too.
    for (QWidget* label :
         std::initializer_list<QWidget*>{w.lblLove1, w.picKorvel, w.lblLove2, w.lblwAnbeSivam})
        if (label->isVisible()) order.push_back(label);
    // rtb1 closes the list, so the last Tab checks that the cycle wraps back to the input box.
    order.push_back(w.rtb1);
    for (QWidget* next : order) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // The focus is already on rtb1, the last entry, so Shift+Tab walks back from the entry before
    // it; for example, with no labels visible the first expected stop is rtbDnv.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), *it) << (*it)->objectName().toStdString();
    }
    EXPECT_EQ(w.rtb1->text(), u"thamiz"); // no Tab typed into either box
    EXPECT_EQ(w.rtbDnv->text(), u"");

    const Text tamil = u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD";
    // The output is cleared before each key, so the Tamil text can only come from that key
    // pressing the focused button.
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        w.rtbDnv->clear();
        w.btnConvert->setFocus();
        press(key);
        EXPECT_EQ(w.rtbDnv->text(), tamil) << key;
    }
    w.Command2->setFocus();
    w.rtb1->setText(tamil);
    press(Qt::Key_Space);
    EXPECT_EQ(w.rtbDnv->text(), u"thamiz");
}

TEST_F(StartWindowTest, SelectAllAndCopyInTheOutputBox) {
    auto& w = activeWindow(window());
    w.rtb1->setText(u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD ok\u00A0\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD\r\nok");
    w.Command2_Click();
    // The click puts the focus in the output box, so Ctrl+A and Ctrl+C act on it and not on the
    // input.
    QTest::mouseClick(w.rtbDnv->viewport(), Qt::LeftButton);
    w.repaint();
    QApplication::processEvents();
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    // The CR LF of the input comes out on the clipboard as a single LF.
    EXPECT_EQ(fromQ(QGuiApplication::clipboard()->text()), u"thamiz ok\u00A0thamiz\nok");
}

TEST_F(StartWindowTest, UncoveringBetweenPressAndReleaseKeepsTheClick) {
    auto& w = activeWindow(window());
    w.rtb1->setText(u"thamiz");
    QTest::mousePress(w.btnConvert, Qt::LeftButton);
    // The expose event arrives between press and release; the converted text shows that the click
    // still counted.
    QExposeEvent expose(QRegion(w.rect()));
    QApplication::sendEvent(w.windowHandle(), &expose);
    QTest::mouseRelease(w.btnConvert, Qt::LeftButton);
    EXPECT_EQ(w.rtbDnv->text(), u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
}

TEST_F(StartWindowTest, TamilAndLatinLinesShareOneLineHeight) {
    // Line heights depend on the installed fonts, so without a Tamil font there is nothing to
    // compare.
    if (QFontDatabase::families(QFontDatabase::Tamil).isEmpty()) GTEST_SKIP() << "no Tamil font installed";
    auto& w = window();
    for (widgets::RichTextBox* box : {w.rtb1, w.rtbDnv}) {
        box->setText(u"Latin only\r\n\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD\r\nBoth \u0B95\u0BB5\u0BBF 12\r\n");
        // The last paragraph also holds the document's bottom margin: the three measured are not last.
        QAbstractTextDocumentLayout* layout = box->document()->documentLayout();
        const QTextBlock latin = box->document()->firstBlock();
        const qreal height = layout->blockBoundingRect(latin).height();
        // The paragraphs hold Latin only, Tamil only and both; all three must be the same height
        // as the first.
        EXPECT_EQ(layout->blockBoundingRect(latin.next()).height(), height);
        EXPECT_EQ(layout->blockBoundingRect(latin.next().next()).height(), height);
    }
}

QString uniqueServerName() {
    static int counter = 0;
    // The process id keeps parallel test runs apart, and the counter keeps the tests within one
    // run apart; the first name gets counter 1.
    return QStringLiteral("kavirel-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

TEST(SingleInstanceTest, SecondStartHandsOverAndEnds) {
    const QString name = uniqueServerName();
    platform::SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy restored(&first, &platform::SingleInstance::restoreRequested);

    platform::ScriptedMessageBoxes boxes;
    // A second start finds the first, asks it to restore, and ends without a window or a message.
    EXPECT_EQ(Main(name), 0);
    EXPECT_FALSE(forms::isLoaded<BelovedMirelCosmic>());
    // wait returns false if the signal arrived before waiting began, so an earlier arrival is
    // accepted through the count.
    EXPECT_TRUE(restored.wait(2000) || restored.count() == 1);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

// The server lets a client go once it has read what the client sent: by then it has reacted, or
// never will. The restore request, sent the same way, shows that the reaction would be seen.
TEST(SingleInstanceTest, OtherMessagesAreIgnored) {
    const QString name = uniqueServerName();
    platform::SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    QSignalSpy restored(&first, &platform::SingleInstance::restoreRequested);
    // The count is cumulative: it must stay 0 after the unknown message and become 1 only after
    // "restore\n".
    for (const auto& [message, restores] : {std::pair{"open /etc/passwd\n", 0}, std::pair{"restore\n", 1}}) {
        SCOPED_TRACE(message);
        QLocalSocket socket;
        QSignalSpy letGo(&socket, &QLocalSocket::disconnected);
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.flush();
        // The disconnect marks the point where the server has read the message, so the restore
        // count can be checked right after it.
        EXPECT_TRUE(letGo.wait(10000) || letGo.count() == 1);
        EXPECT_EQ(restored.count(), restores);
    }
}

TEST(SingleInstanceTest, AStaleSocketIsReplacedAndALiveOneKept) {
    const QString name = uniqueServerName();
    // A plain server name is taken as a file in the temporary folder, which is where the stale
    // file has to be made.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + name);
    {
        // What a crashed instance leaves: a socket file nobody listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy adds no terminating zero; the zeroed address supplies it, as long as the path
        // is shorter than sun_path.
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        // bind creates the socket file; closing it without listening leaves a file that nobody
        // answers on.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    platform::SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    struct stat info {};
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u); // only this user may talk to the running program

    platform::SingleInstance second(name);
    // The second cannot listen while the first is live, but it can still hand over to it.
    EXPECT_FALSE(second.listen());
    QSignalSpy restored(&first, &platform::SingleInstance::restoreRequested);
    EXPECT_TRUE(second.handOverToRunning(1000));
    EXPECT_TRUE(restored.wait(2000) || restored.count() == 1);
}

TEST(SingleInstanceTest, NoRunningInstanceMeansNoHandOver) {
    platform::SingleInstance probe(uniqueServerName());
    // With no server under a fresh name, the hand-over fails within the 200 ms limit.
    EXPECT_FALSE(probe.handOverToRunning(200));
}

// The socket lives in the user's runtime folder, one per display; without a runtime folder in a
// folder of the user's own under the temporary folder, never in one another user made: then in one
// under the user's cache folder.
TEST(SingleInstanceTest, TheSocketIsTheUsersAndTheDisplays) {
    QTemporaryDir runtime, temp, home;
    ScopedEnvironment env;
    env.set("HOME", QFile::encodeName(home.path()));
    env.unset("XDG_CACHE_HOME");
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    env.set("DISPLAY", ":5");
    const QString name = platform::SingleInstance::defaultServerName();
    EXPECT_TRUE(name.startsWith(runtime.path() + QLatin1Char('/'))) << name.toStdString();
    // ":5.0" names a screen of display 5, so it must give the same socket as ":5", while ":6" must
    // give a different one.
    env.set("DISPLAY", ":5.0");
    EXPECT_EQ(platform::SingleInstance::defaultServerName(), name);
    env.set("DISPLAY", ":6");
    EXPECT_NE(platform::SingleInstance::defaultServerName(), name);

    env.unset("XDG_RUNTIME_DIR");
    env.set("TMPDIR", QFile::encodeName(temp.path()));
    // Without a runtime folder, the socket goes in a folder named after the user id under TMPDIR,
    // created with mode 0700.
    const QString own = temp.path() + QStringLiteral("/kavirel-%1").arg(::getuid());
    EXPECT_TRUE(platform::SingleInstance::defaultServerName().startsWith(own + QLatin1Char('/')));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    platform::SingleInstance first(platform::SingleInstance::defaultServerName());
    ASSERT_TRUE(first.listen());
    QSignalSpy restored(&first, &platform::SingleInstance::restoreRequested);
    EXPECT_TRUE(
        platform::SingleInstance(platform::SingleInstance::defaultServerName()).handOverToRunning(1000));
    EXPECT_TRUE(restored.wait(2000) || restored.count() == 1);

    // A folder others may write to is no one's own: the name is no file in it.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
    const QString cache = home.path() + QStringLiteral("/.cache/kavirel");
    EXPECT_TRUE(platform::SingleInstance::defaultServerName().startsWith(cache + QLatin1Char('/')));
    ASSERT_EQ(::stat(QFile::encodeName(cache).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Nor is a cache folder open to others: with no folder of its own, an abstract name.
    ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 0755), 0);
    EXPECT_TRUE(platform::SingleInstance::defaultServerName().startsWith(QLatin1Char('@')));
    // An empty name never reaches a running server.
    EXPECT_FALSE(platform::SingleInstance(QString()).handOverToRunning(200));
}

// A server that another user started under the name is not handed over to.
TEST(SingleInstanceTest, NoHandOverToAnotherUsersServer) {
    // Changing to user 65534 in the child is only allowed to the superuser.
    if (::getuid() != 0) GTEST_SKIP() << "only the superuser can start a server as another user";
    // Where "nobody" can reach it, also when TMPDIR is a private folder.
    const kv::test::FolderOthersReach reach("kavirel-instance");
    ASSERT_FALSE(reach.path().empty()) << "no folder another user can reach: TMPDIR and /tmp are private";
    const QString folder = QString::fromStdString(reach.path().string());
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/other"));
    int ready[2];
    // The child writes one byte to the pipe once it is listening, so the parent does not try the
    // hand-over before a server exists; poll waits at most 5 s.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As "nobody": listen and hold the connections that come until ended.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 4) != 0)
            ::_exit(1);
        const char ok = 1;
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        // The server accepts connections and never reads from them, until the parent kills it.
        for (;;)
            ::accept(fd, nullptr, nullptr);
    }
    ::close(ready[1]);
    char ok = 0;
    pollfd p{ready[0], POLLIN, 0};
    const bool listening = ::poll(&p, 1, 5000) == 1 && ::read(ready[0], &ok, 1) == 1;
    ::close(ready[0]);
    EXPECT_TRUE(listening);
    if (listening) {
        // The server is alive and accepts connections, yet the hand-over must fail because it
        // belongs to another user.
        EXPECT_FALSE(platform::SingleInstance(QFile::decodeName(path)).handOverToRunning(500));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(StartWindowTest, RestoreBringsTheWindowBackFromMinimized) {
    auto& w = window();
    w.showMinimized();
    // restoreToFront must undo the minimizing, not just raise the window.
    w.restoreToFront();
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isVisible());
}

} // namespace
