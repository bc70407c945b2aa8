// The document host window: the program's "Word". It opens a .docx, shows its characters (a
// visible mark for cell ends and objects) in a read-only view whose selection is Word's
// selection, repaints only while screen updating is on, keeps an undo list, and saves to a new
// name by default. While it is open it is the running Word the Word tools find.
#pragma once

#include "word/hosted_word.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTextEdit;

namespace kv::word {

class WordDocumentWindow : public QMainWindow, public WordHostView {
    Q_OBJECT

  public:
    explicit WordDocumentWindow(QWidget* parent = nullptr);
    ~WordDocumentWindow() override;

    // The one document window, made on first use and shown.
    static WordDocumentWindow& showHost();
    // The open document window, or nullptr.
    static WordDocumentWindow* current();

    // Open a .docx in place of the open one; a refused file is reported and changes nothing.
    bool openFile(const QString& path);
    // Save under path; an existing file is replaced only when replaceExisting is set.
    bool saveAs(const QString& path, bool replaceExisting);

    HostedWord& host() { return host_; }
    QTextEdit* textView() const { return view_; }
    // The name a save proposes: the document's name with "-converted" before ".docx".
    QString proposedSaveName() const;

    void documentChanged() override;
    void screenUpdatingChanged(bool on) override;

  private:
    void buildMenus();
    void chooseAndOpen();
    void chooseAndSave();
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
    bool refreshQueued_ = false;
    bool settingView_ = false;
};

} // namespace kv::word
