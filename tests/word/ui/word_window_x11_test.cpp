// The document window on a real X display (a private Xvfb, Qt on its xcb platform, no window
// manager): a changed document is never let go unasked. File > Close (Ctrl+W), the window's close
// request, File > Open of another file and quitting the program ask "Save changes to NAME?";
// Cancel keeps the document, Don't Save lets it go, Save saves it through the Save As dialog. The
// keys are the X server's; the question and the file names picked in the dialogs are scripted.
#include "platform/message_box.h"
#include "platform/x11/qt_on_xvfb.h"
#include "word/docx/docx_fixture.h"
#include "word/ui/word_document_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace kv::word {
namespace {

bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

// The file names a person picks in the Open and Save As dialogs, in turn (an empty one cancels the
// dialog), and what each dialog proposed.
class PickedFiles {
  public:
    PickedFiles() {
        previous_ = WordDocumentWindow::setFileNameChooser([this](bool, const QString& proposal) {
            ++asked;
            proposed.push_back(proposal);
            return names_.isEmpty() ? QString() : names_.takeFirst();
        });
    }
    ~PickedFiles() { WordDocumentWindow::setFileNameChooser(previous_); }
    PickedFiles(const PickedFiles&) = delete;
    PickedFiles& operator=(const PickedFiles&) = delete;

    void pick(const QString& path) { names_.push_back(path); }
    std::vector<QString> proposed;
    int asked = 0;

  private:
    QStringList names_;
    WordDocumentWindow::FileNameChooser previous_;
};

class DocumentWindowOnX : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(::kv::test::x11::qtServer().display().empty()) << "Xvfb did not start";
        std::ofstream(path.toStdString(), std::ios::binary)
            << test::docxWithBody("<w:p>" + test::run("அம்மா text") + "</w:p>");
        std::ofstream(other.toStdString(), std::ios::binary)
            << test::docxWithBody("<w:p>" + test::run("other") + "</w:p>");
        user = std::make_unique<::kv::test::x11::XUser>(::kv::test::x11::qtServer().display());
    }
    void TearDown() override {
        if (WordDocumentWindow* w = WordDocumentWindow::current()) delete w;
    }

    // The document window with path open and changed through the automation, as a conversion
    // changes it, holding the input focus.
    WordDocumentWindow& changedWindow() {
        WordDocumentWindow& w = WordDocumentWindow::showHost();
        EXPECT_TRUE(w.openFile(path));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        auto r = GetRunningWordApplication()->ActiveDocument()->Content();
        r->SetEnd(5);
        r->SetText(u"அப்பா");
        QApplication::processEvents();
        EXPECT_TRUE(w.hasUnsavedChanges());
        return w;
    }
    void ctrl(unsigned long keysym) {
        user->press(XK_Control_L);
        user->tap(keysym);
        user->release(XK_Control_L);
    }
    // The window's close button: the window manager's request to close it.
    static void requestClose(QWidget& w) {
        Display* d = XOpenDisplay(::kv::test::x11::qtServer().display().c_str());
        ASSERT_NE(d, nullptr);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = static_cast<Window>(w.winId());
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
        XCloseDisplay(d);
    }
    static Text textOnDisk(const QString& file) { return DocxDocument::open(file.toStdString())->text(); }

    test::TempDir dir;
    const QString path = QString::fromStdString(dir.path() + "/tamil.docx");
    const QString other = QString::fromStdString(dir.path() + "/other.docx");
    platform::ScriptedMessageBoxes boxes;
    PickedFiles files;
    std::unique_ptr<::kv::test::x11::XUser> user;
};

TEST_F(DocumentWindowOnX, ClosingAChangedDocumentAsksAndCancelKeepsIt) {
    WordDocumentWindow& w = changedWindow();
    boxes.answer(platform::MsgResult::Cancel);
    ctrl(XK_w);
    ASSERT_TRUE(waitFor([&] { return boxes.shown.size() == 1; }));
    EXPECT_EQ(toUtf8(boxes.shown[0].text), "Save changes to tamil.docx?");
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::SaveDontSaveCancel);
    QTest::qWait(100);
    ASSERT_EQ(WordDocumentWindow::current(), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.host().document()->text().substr(0, 5), u"அப்பா");

    boxes.answer(platform::MsgResult::Cancel);
    requestClose(w);
    ASSERT_TRUE(waitFor([&] { return boxes.shown.size() == 2; }));
    QTest::qWait(100);
    ASSERT_EQ(WordDocumentWindow::current(), &w);

    boxes.answer(platform::MsgResult::No); // Don't Save
    requestClose(w);
    EXPECT_TRUE(waitFor([] { return WordDocumentWindow::current() == nullptr; }));
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(textOnDisk(path).substr(0, 5), u"அம்மா");

    // Unchanged, or saved since, a document goes without a question.
    WordDocumentWindow& again = WordDocumentWindow::showHost();
    ASSERT_TRUE(again.openFile(path));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    ctrl(XK_w);
    EXPECT_TRUE(waitFor([] { return WordDocumentWindow::current() == nullptr; }));
    EXPECT_EQ(boxes.shown.size(), 3u);
}

TEST_F(DocumentWindowOnX, SaveSavesThroughTheSaveAsDialogAndACancelledDialogKeepsTheWindow) {
    WordDocumentWindow& w = changedWindow();
    boxes.answer(platform::MsgResult::Yes); // Save
    files.pick(QString());                  // and then Cancel in the Save As dialog
    ctrl(XK_w);
    ASSERT_TRUE(waitFor([&] { return files.asked == 1; }));
    QTest::qWait(100);
    ASSERT_EQ(WordDocumentWindow::current(), &w);
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_EQ(QFileInfo(files.proposed[0]).fileName(), QStringLiteral("tamil-converted.docx"));

    const QString saved = QString::fromStdString(dir.path() + "/saved.docx");
    boxes.answer(platform::MsgResult::Yes);
    files.pick(saved);
    ctrl(XK_w);
    EXPECT_TRUE(waitFor([] { return WordDocumentWindow::current() == nullptr; }));
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(textOnDisk(saved).substr(0, 5), u"அப்பா");
    EXPECT_EQ(textOnDisk(path).substr(0, 5), u"அம்மா");
}

TEST_F(DocumentWindowOnX, OpeningAnotherFileAsksFirst) {
    WordDocumentWindow& w = changedWindow();
    boxes.answer(platform::MsgResult::Cancel);
    files.pick(other);
    ctrl(XK_o);
    ASSERT_TRUE(waitFor([&] { return boxes.shown.size() == 1; }));
    EXPECT_EQ(toUtf8(boxes.shown[0].text), "Save changes to tamil.docx?");
    QTest::qWait(100);
    EXPECT_EQ(w.host().document()->text().substr(0, 5), u"அப்பா");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("tamil.docx - Word"));

    boxes.answer(platform::MsgResult::No);
    files.pick(other);
    ctrl(XK_o);
    EXPECT_TRUE(waitFor([&] { return w.host().document()->text() == u"other\r"; }));
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_FALSE(w.hasUnsavedChanges());
    EXPECT_EQ(textOnDisk(path).substr(0, 5), u"அம்மா");
}

TEST_F(DocumentWindowOnX, QuittingTheProgramAsksAndCancelGoesOnRunning) {
    changedWindow();
    boxes.answer(platform::MsgResult::Cancel);
    boxes.answer(platform::MsgResult::No);
    bool openAfterCancel = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [] { QCoreApplication::quit(); });
    QTimer::singleShot(300, &scope, [&] {
        openAfterCancel = WordDocumentWindow::current() != nullptr;
        QCoreApplication::quit();
    });
    QTimer::singleShot(10000, &scope, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(boxes.shown.size(), 2u);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WordDocumentWindow::current(), nullptr);
}

} // namespace
} // namespace kv::word
