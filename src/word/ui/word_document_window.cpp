#include "word/ui/word_document_window.h"

#include "base/failure.h"
#include "platform/message_box.h"
#include "winkit/rich_text_helpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <new>

#include <unistd.h>

namespace kv::word {

namespace {

WordDocumentWindow* theWindow = nullptr;
WordDocumentWindow::FileNameChooser fileNameChooser;

constexpr char16_t CellEndMark = 0x00A4;     // "¤", as word processors show an end-of-cell mark
constexpr char16_t ObjectMarkShown = 0x25A1; // a white square where a drawing, field or symbol stands

QString qt(const Text& t) {
    return QString::fromStdU16String(t);
}

// The families that draw complex-script text named `family`: where the family is not installed or
// has no Tamil, an installed Tamil font leads, so that a syllable is not drawn glyph by glyph from
// whatever fonts the system falls back to (which leaves some of them without their bold).
const QStringList& complexScriptFamilies(const Text& family) {
    static QHash<QString, QStringList> known;
    const QString name = qt(family);
    auto it = known.find(name);
    if (it == known.end()) it = known.insert(name, tamilBoxFamilies(family));
    return *it;
}

// Text drawn as Word draws it: in the font, bold and italic of its script's set (Tamil in the run's
// complex-script set), the run's other fonts behind it for what the font lacks.
QTextCharFormat charFormat(const CharacterFormat& f, bool complex, bool ascii) {
    QTextCharFormat out;
    QStringList families;
    if (complex) families = complexScriptFamilies(f.nameBi);
    const Text& own = complex ? f.nameBi : ascii ? f.name : f.nameHAnsi;
    for (const Text* name : {&own, &f.name, &f.nameHAnsi, &f.nameBi})
        if (!name->empty() && !families.contains(qt(*name))) families << qt(*name);
    families.removeAll(QString());
    if (!families.isEmpty()) out.setFontFamilies(families);
    out.setFontWeight((complex ? f.boldBi : f.bold) ? QFont::Bold : QFont::Normal);
    out.setFontItalic(complex ? f.italicBi : f.italic);
    if (f.color != ColorAutomatic)
        out.setForeground(
            QColor(int(f.color & 0xFF), int((f.color >> 8) & 0xFF), int((f.color >> 16) & 0xFF)));
    return out;
}

constexpr char16_t MemoryRanOut[] =
    u"There is not enough memory to finish this. The document is as it was before it.";
constexpr char MemoryRanOutLine[] =
    "Word: there is not enough memory to finish this; the document is as it was before it.\n";

// Says a failure in a box (text: nullptr for memory that ran out). Should the box not be shown for
// want of memory, the line goes to the standard error, with nothing allocated.
void sayFailure(const Text* text) noexcept {
    try {
        platform::showMessageBox(text ? *text : Text(MemoryRanOut), u"Word", platform::MsgButtons::Ok,
                                 platform::MsgIcon::Critical);
        return;
    } catch (const std::bad_alloc&) {
    } catch (const FailureError&) {
    }
    [[maybe_unused]] const auto said = ::write(STDERR_FILENO, MemoryRanOutLine, sizeof MemoryRanOutLine - 1);
}

// Runs a step of the window's own on the document (opening, saving, undo, showing it): a Word
// failure or memory that ran out is said in a box, and the window goes on with the document as
// the step left it. No failure leaves an event handler. Returns whether the step was made.
template <class Step> bool sayingFailures(Step step) noexcept {
    try {
        step();
        return true;
    } catch (const FailureError& e) {
        sayFailure(&e.failure().description);
    } catch (const std::bad_alloc&) {
        sayFailure(nullptr);
    }
    return false;
}

QTextCharFormat markFormat() {
    QTextCharFormat out;
    out.setForeground(QColor(128, 128, 128));
    return out;
}

} // namespace

WordDocumentWindow::WordDocumentWindow(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new QTextEdit(this);
    view_->setReadOnly(true);
    view_->setTextInteractionFlags(Qt::NoTextInteraction);
    view_->setUndoRedoEnabled(false);
    view_->setLineWrapMode(QTextEdit::WidgetWidth);
    // An empty window says how to open a document; there is nothing to select or type into.
    view_->setPlaceholderText(tr("No document is open. To open one, choose File > Open... (Ctrl+O)."));
    setCentralWidget(view_);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_);
    buildMenus();
    connect(view_, &QTextEdit::selectionChanged, this, &WordDocumentWindow::takeSelectionFromView);
    connect(view_, &QTextEdit::cursorPositionChanged, this, &WordDocumentWindow::takeSelectionFromView);
    host_.setView(this);
    host_.setWindowId(static_cast<long long>(winId()));
    setRunningWord(&host_);
    theWindow = this;
    resize(900, 640);
    updateCaption();
}

WordDocumentWindow::~WordDocumentWindow() {
    host_.setView(nullptr);
    if (theWindow == this) theWindow = nullptr;
    // The host closes with the window: the running-Word lookup fails again, and links made to
    // this Word fail from now on.
}

WordDocumentWindow& WordDocumentWindow::showHost() {
    showHostBehind();
    theWindow->raise();
    theWindow->activateWindow();
    return *theWindow;
}

WordDocumentWindow& WordDocumentWindow::showHostBehind() {
    if (!theWindow) new WordDocumentWindow();
    theWindow->show();
    return *theWindow;
}

WordDocumentWindow* WordDocumentWindow::current() {
    return theWindow;
}

void WordDocumentWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &WordDocumentWindow::chooseAndOpen);
    file->addAction(tr("&Save As..."), QKeySequence::Save, this, &WordDocumentWindow::chooseAndSave);
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undoAction_ = edit->addAction(tr("&Undo"), QKeySequence::Undo, this, &WordDocumentWindow::undo);
    edit->addAction(tr("&Copy"), QKeySequence::Copy, view_, &QTextEdit::copy);
    edit->addAction(tr("Select &All"), QKeySequence::SelectAll, view_, &QTextEdit::selectAll);
    undoAction_->setEnabled(false);
}

bool WordDocumentWindow::openFile(const QString& path) {
    if (!sayingFailures([&] { host_.open(path.toStdString()); })) return false;
    savedDocument_ = host_.document().get();
    savedRevision_ = host_.document()->revision();
    sayingFailures([&] { repaintDocument(); });
    return true;
}

bool WordDocumentWindow::saveAs(const QString& path, bool replaceExisting) {
    auto doc = host_.document();
    if (!doc) return false;
    if (!sayingFailures([&] { doc->saveAs(path.toStdString(), replaceExisting); })) return false;
    savedDocument_ = doc.get();
    savedRevision_ = doc->revision();
    sayingFailures([&] { updateCaption(); });
    return true;
}

bool WordDocumentWindow::hasUnsavedChanges() const {
    const auto doc = host_.document();
    if (!doc) return false;
    doc->settle(); // replace-alls held back are changes too
    // A document the window did not open itself (handed to the host) is unchanged as it was read.
    return doc->revision() != (doc.get() == savedDocument_ ? savedRevision_ : 0);
}

bool WordDocumentWindow::mayLetDocumentGo() {
    if (!hasUnsavedChanges()) return true;
    QString name = QFileInfo(QString::fromStdString(host_.document()->path())).fileName();
    if (name.isEmpty()) name = tr("the document");
    const platform::MsgResult answer =
        platform::showMessageBox(tr("Save changes to %1?").arg(name).toStdU16String(), u"Word",
                                 platform::MsgButtons::SaveDontSaveCancel, platform::MsgIcon::Exclamation);
    if (answer == platform::MsgResult::No) return true;
    return answer == platform::MsgResult::Yes && chooseAndSave();
}

void WordDocumentWindow::closeEvent(QCloseEvent* event) {
    // A failure before the question is answered (memory for the held changes) keeps the window.
    bool mayGo = false;
    sayingFailures([&] { mayGo = mayLetDocumentGo(); });
    if (mayGo)
        event->accept();
    else
        event->ignore();
}

QString WordDocumentWindow::proposedSaveName() const {
    const auto doc = host_.document();
    if (!doc) return {};
    const QFileInfo info(QString::fromStdString(doc->path()));
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-converted.docx"));
}

WordDocumentWindow::FileNameChooser WordDocumentWindow::setFileNameChooser(FileNameChooser chooser) {
    std::swap(chooser, fileNameChooser);
    return chooser;
}

void WordDocumentWindow::chooseAndOpen() {
    const QString path = fileNameChooser ? fileNameChooser(false, QString())
                                         : QFileDialog::getOpenFileName(this, tr("Open"), QString(),
                                                                        tr("Word documents (*.docx)"));
    bool mayGo = false;
    sayingFailures([&] { mayGo = !path.isEmpty() && mayLetDocumentGo(); });
    if (mayGo) openFile(path);
}

bool WordDocumentWindow::chooseAndSave() {
    if (!host_.document()) return false;
    // Nobody to answer a dialog (the program is ending by a signal): the name the dialog proposes,
    // where that replaces no file.
    if (platform::boxesAnsweredAtOnce()) {
        const QString proposed = proposedSaveName();
        return !proposed.isEmpty() && saveAs(proposed, false);
    }
    // The dialog asks before it names an existing file, so a name it returns may be replaced.
    const QString path = fileNameChooser
                             ? fileNameChooser(true, proposedSaveName())
                             : QFileDialog::getSaveFileName(this, tr("Save As"), proposedSaveName(),
                                                            tr("Word documents (*.docx)"));
    return !path.isEmpty() && saveAs(path, true);
}

void WordDocumentWindow::undo() {
    auto doc = host_.document();
    sayingFailures([&] {
        if (doc && doc->undo()) repaintDocument();
    });
}

void WordDocumentWindow::documentChanged() {
    if (!host_.screenUpdating() || refreshQueued_) return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, &WordDocumentWindow::refresh);
}

void WordDocumentWindow::screenUpdatingChanged(bool on) {
    // A tool that turns screen updating off starts a long run of changes (a conversion): what came
    // before is one step of undo, so that the run is a step of its own, the one put back should it
    // fail half-way.
    if (!on) {
        if (auto doc = host_.document(); doc && !doc->closed()) doc->closeUndoBatch();
        return;
    }
    documentChanged();
}

// Back in the event loop: what was edited since is one step of undo, and the view shows it.
void WordDocumentWindow::refresh() {
    refreshQueued_ = false;
    if (!host_.screenUpdating()) return;
    if (auto doc = host_.document()) doc->closeUndoBatch();
    sayingFailures([&] { repaintDocument(); });
}

void WordDocumentWindow::repaintDocument() {
    settingView_ = true;
    const int scroll = view_->verticalScrollBar()->value();
    // Filled before the view takes it: the view then lays a long document out a step at a time
    // instead of all at once.
    const QPointer<QTextDocument> before = view_->document();
    auto* text = new QTextDocument(view_);
    text->setDefaultFont(before->defaultFont());
    text->setDefaultTextOption(before->defaultTextOption());
    text->setDocumentMargin(before->documentMargin());
    text->setTextWidth(before->textWidth());
    text->setUndoRedoEnabled(false);
    auto doc = host_.document();
    if (doc) {
        // One view position per document position, so the two selections map one to one.
        QTextCursor c(text);
        c.beginEditBlock();
        const DocxStory& story = doc->story();
        const QTextCharFormat marks = markFormat();
        bool complexBefore = false;
        for (std::size_t i = 0; i < story.pieces().size(); ++i) {
            const Piece& p = *story.pieces()[i];
            if (p.kind == PieceKind::ParagraphEnd || p.kind == PieceKind::CellEnd ||
                p.kind == PieceKind::RowEnd) {
                // A cell's mark shows before the break that ends its paragraph.
                if (p.text.size() > 1) c.insertText(QString(QChar(CellEndMark)), marks);
                c.insertBlock();
                continue;
            }
            if (p.kind == PieceKind::Object) {
                c.insertText(QString(QChar(ObjectMarkShown)), marks);
                continue;
            }
            const CharacterFormat f = story.formatOf(i);
            std::size_t from = 0;
            while (from < p.text.size()) {
                // A stretch drawn alike. Spaces, digits and punctuation after complex-script text
                // are drawn with it: shaped apart, a syllable and its marker come out broken.
                const char16_t first = p.text[from];
                const bool complex =
                    characterTakesComplexScript(f, first) || (complexBefore && isNeutralCharacter(first));
                auto sameStretch = [&](char16_t next) {
                    if (complex) return characterTakesComplexScript(f, next) || isNeutralCharacter(next);
                    return !characterTakesComplexScript(f, next) &&
                           (f.name == f.nameHAnsi || (next < 0x80) == (first < 0x80));
                };
                std::size_t to = from + 1;
                while (to < p.text.size() && sameStretch(p.text[to]))
                    ++to;
                complexBefore = complex;
                QString shown = qt(p.text.substr(from, to - from));
                for (QChar& ch : shown) {
                    if (ch == QChar(u'\v') || ch == QChar(u'\f'))
                        ch = QChar::LineSeparator;
                    else if (ch == QChar(0x1E))
                        ch = QChar(u'-');
                    else if (ch == QChar(0x1F))
                        ch = QChar(0x00AD);
                }
                c.insertText(shown, charFormat(f, complex, first < 0x80));
                from = to;
            }
        }
        c.endEditBlock();
    }
    view_->setDocument(text);
    // A caret only where there is a document to select in.
    view_->setTextInteractionFlags(doc ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::NoTextInteraction);
    // The view deletes only the one it made itself.
    if (before && before->parent() == view_) delete before;
    view_->verticalScrollBar()->setValue(scroll);
    showSelection();
    settingView_ = false;
    undoAction_->setEnabled(doc && doc->undoCount() > 0);
    updateCaption();
}

void WordDocumentWindow::showSelection() {
    const Span s = host_.selection();
    QTextCursor c(view_->document());
    const int last = view_->document()->characterCount() - 1;
    c.setPosition(std::min(static_cast<int>(s.start), last));
    c.setPosition(std::min(static_cast<int>(s.end), last), QTextCursor::KeepAnchor);
    view_->setTextCursor(c);
}

void WordDocumentWindow::takeSelectionFromView() {
    if (settingView_) return;
    const QTextCursor c = view_->textCursor();
    host_.select(static_cast<std::size_t>(c.selectionStart()), static_cast<std::size_t>(c.selectionEnd()));
}

void WordDocumentWindow::updateCaption() {
    const auto doc = host_.document();
    if (!doc) {
        setWindowTitle(QStringLiteral("Word"));
        status_->clear();
        return;
    }
    const QFileInfo info(QString::fromStdString(doc->path()));
    setWindowTitle(info.fileName() + QStringLiteral(" - Word"));
    status_->setText(tr("%n characters", nullptr, static_cast<int>(doc->length())));
}

} // namespace kv::word
