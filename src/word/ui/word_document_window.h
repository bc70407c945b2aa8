// The document host window: the program's "Word". It opens a .docx, shows its characters (a
// visible mark for cell ends and objects) in a read-only view whose selection is Word's
// selection, repaints only while screen updating is on, keeps an undo list, and saves to a new
// name by default. While it is open it is the running Word the Word tools find. A changed document
// is never let go unasked: closing the window (or quitting) and opening another file ask first.
#pragma once

#include "word/hosted_word.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QTextEdit;

namespace kv::word {

class WordDocumentWindow : public QMainWindow, public WordHostView {
    Q_OBJECT

  public:
    explicit WordDocumentWindow(QWidget* parent = nullptr);
    ~WordDocumentWindow() override;

    // The one document window, made on first use and shown in front with the keys.
    static WordDocumentWindow& showHost();
    // The same, shown without taking the keys: for a tool window that opens with it and comes in
    // front of it (an activation of its own, arriving once the desktop has shown it, could come
    // after the tool's and leave the document window in front).
    static WordDocumentWindow& showHostBehind();
    // The open document window, or nullptr.
    static WordDocumentWindow* current();

    // Open a .docx in place of the open one; a refused file is reported and changes nothing.
    bool openFile(const QString& path);
    // Save under path; an existing file is replaced only when replaceExisting is set.
    bool saveAs(const QString& path, bool replaceExisting);

    // Whether the open document changed since it was opened or last saved.
    bool hasUnsavedChanges() const;

    HostedWord& host() { return host_; }
    QTextEdit* textView() const { return view_; }
    // The name a save proposes: the document's name with "-converted" before ".docx".
    QString proposedSaveName() const;

    // How File > Open and Save As ask for a file: the file dialogs, or a test's answers. Returns
    // the previous way (an empty function stands for the dialogs).
    using FileNameChooser = std::function<QString(bool forSaving, const QString& proposed)>;
    static FileNameChooser setFileNameChooser(FileNameChooser chooser);

    void documentChanged() override;
    void screenUpdatingChanged(bool on) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void chooseAndOpen();
    // Returns whether the document was saved.
    bool chooseAndSave();
    // Before a person's close or open lets the document go: "Save changes to NAME?" when it has
    // changes not saved. False when they cancelled, or chose to save and then did not.
    bool mayLetDocumentGo();
    void undo();
    void refresh();
    void repaintDocument();
    void showSelection();
    void takeSelectionFromView();
    void updateCaption();

    HostedWord host_;
    QTextEdit* view_ = nullptr;
    QLabel* status_ = nullptr;
    QAction* undoAction_ = nullptr;
    // The document as it was opened or last saved: changed when its revision has moved since.
    const DocxDocument* savedDocument_ = nullptr;
    std::uint64_t savedRevision_ = 0;
    bool refreshQueued_ = false;
    bool settingView_ = false;
};

} // namespace kv::word
