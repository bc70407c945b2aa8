// The in-process Word: the document host that the program's Word tools drive. The document
// window owns one HostedWord while it is open and installs it as the running Word; the two ways in
// of the automation (the running-Word lookup and the program's one early-bound global) reach it.
#pragma once

#include "word/docx/docx_document.h"
#include "word/word_automation.h"

#include <memory>
#include <string>

namespace kv::word {

struct WordSession;

// What the host tells its window.
class WordHostView {
  public:
    virtual ~WordHostView() = default;
    virtual void documentChanged() = 0; // repaint when screen updating is on
    virtual void screenUpdatingChanged(bool on) = 0;
};

class HostedWord {
  public:
    HostedWord();
    // Word closes: every object reached through it fails from now on. Its document closes
    // unmade (DocxDocument::closeUnmade): nothing here allocates or throws.
    ~HostedWord();
    HostedWord(const HostedWord&) = delete;
    HostedWord& operator=(const HostedWord&) = delete;

    // Opens a .docx in place of the open document (throws a Word failure, changing nothing).
    void open(const std::string& path);
    void adopt(std::shared_ptr<DocxDocument> document);
    void closeDocument();
    std::shared_ptr<DocxDocument> document() const;

    void select(std::size_t start, std::size_t end);
    Span selection() const;
    bool screenUpdating() const;
    void setView(WordHostView* view);
    void setWindowId(long long id);

    std::shared_ptr<WordApplication> application() const;

  private:
    std::shared_ptr<WordSession> session_;
};

// The Word the running-Word lookup finds (nullptr: none runs). Returns the previous one.
HostedWord* setRunningWord(HostedWord* word);
HostedWord* runningWord();

// An automation object standing in for the running Word (a recorder in tests): while one is
// installed, the running-Word lookup and the global object's binding reach it in place of the
// hosted Word. Returns the previous one.
WordApplication* setRunningWordApplication(WordApplication* app);

// The running-Word lookup: fails (NotRunning) as Word's does when no Word runs.
std::shared_ptr<WordApplication> GetRunningWordApplication();

// Word's global object, early bound: it binds to the Word running at its first use and stays with
// that one, so once that Word has closed (or was reopened) every call through it fails.
class WordGlobalObject {
  public:
    std::shared_ptr<WordApplication> Application();
    std::shared_ptr<WordDocument> ActiveDocument();
    std::shared_ptr<WordWindow> ActiveWindow();
    // Lets go of the Word it was bound to, so that its next use binds to the Word running then:
    // for a caller that works on the program's document window open now, which the user may have
    // closed and opened again since the last use.
    void bindAfresh() { application_.reset(); }

  private:
    WordApplication& bound();
    std::shared_ptr<WordApplication> application_;
};

// The program's one global object.
WordGlobalObject& WordGlobal();

// Late binding: members reached by their names, as the fresh passes reach them.
class LateBoundObject {
  public:
    LateBoundObject() = default;
    explicit LateBoundObject(std::shared_ptr<WordApplication> app) : app_(std::move(app)) {}
    // "Application", "ActiveWindow", "ActiveDocument", "Selection", "Range", "Content", "Documents";
    // fails (438) for a name the object does not have.
    LateBoundObject Get(TextView name) const;
    // "Count" of Documents.
    long GetNumber(TextView name) const;
    // "ScreenUpdating" of the application.
    void Put(TextView name, bool value) const;
    // "UndoClear" of a document.
    void Call(TextView name) const;
    RangePtr range() const; // the Range this object is (fails when it is none)

  private:
    std::shared_ptr<WordApplication> app_;
    std::shared_ptr<WordDocument> document_;
    std::shared_ptr<WordWindow> window_;
    std::shared_ptr<WordSelection> selection_;
    std::shared_ptr<WordDocuments> documents_;
    RangePtr range_;
};

// GetObject for the class "Word.Application": the running Word, reached by name.
LateBoundObject GetRunningWordObject();

} // namespace kv::word
