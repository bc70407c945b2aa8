#include "word/hosted_word.h"

#include "base/service_slot.h"
#include "word/word_session.h"

namespace kv::word {

// The view is optional: with none set, changes go unreported.
void WordSession::changed() const {
    if (view) view->documentChanged();
}

namespace {

class HostWindow;

class HostSelection : public WordSelection {
  public:
    HostSelection(std::shared_ptr<WordSession> s, std::shared_ptr<DocxDocument> d)
        : session_(std::move(s)), doc_(std::move(d)) {}
    // The range is made on the selection's positions as they are now and does not follow later
    // changes to the selection.
    RangePtr Range() const override {
        session_->checkDocument(doc_.get());
        return makeRange(session_, doc_, session_->selection->start, session_->selection->end);
    }
    // The stretch of up to count characters or words that ends at the selection's start; null when
    // nothing lies before it, at start 0 or with a count below 1.
    RangePtr Previous(int unit, long count) const override {
        const SettledDocument& d = session_->checkDocument(doc_.get()).readJoined();
        if (unit != wdCharacter && unit != wdWord)
            throwWordError(word_error::BadValue, u"Previous takes a character or a word as its unit.");
        const std::size_t end = session_->selection->start;
        std::size_t start = end;
        for (long i = 0; i < count && start > 0; ++i)
            start = unit == wdCharacter ? characterStartBefore(d.text(), start)
                                        : wordStartBefore(d.text(), start);
        if (start == end) return nullptr;
        return makeRange(session_, doc_, start, end);
    }

  private:
    std::shared_ptr<WordSession> session_;
    std::shared_ptr<DocxDocument> doc_;
};

class HostWindow : public WordWindow {
  public:
    HostWindow(std::shared_ptr<WordSession> s, std::shared_ptr<DocxDocument> d)
        : session_(std::move(s)), doc_(std::move(d)) {}
    std::shared_ptr<WordSelection> Selection() override {
        session_->checkDocument(doc_.get());
        return std::make_shared<HostSelection>(session_, doc_);
    }
    // Checks the session, then returns the id given through setWindowId.
    long long Hwnd() const override { return session_->check(), session_->windowId; }

  private:
    std::shared_ptr<WordSession> session_;
    std::shared_ptr<DocxDocument> doc_;
};

class HostDocument : public WordDocument {
  public:
    HostDocument(std::shared_ptr<WordSession> s, std::shared_ptr<DocxDocument> d)
        : session_(std::move(s)), doc_(std::move(d)) {}
    RangePtr Range() override {
        return makeRange(session_, doc_, 0, session_->checkDocument(doc_.get()).length());
    }
    RangePtr Content() override { return Range(); }
    void UndoClear() override { session_->checkDocument(doc_.get()).clearUndo(); }
    std::shared_ptr<WordWindow> ActiveWindow() override {
        session_->checkDocument(doc_.get());
        return std::make_shared<HostWindow>(session_, doc_);
    }

  private:
    std::shared_ptr<WordSession> session_;
    std::shared_ptr<DocxDocument> doc_;
};

class HostDocuments : public WordDocuments {
  public:
    explicit HostDocuments(std::shared_ptr<WordSession> s) : session_(std::move(s)) {}
    // At most one document: 1 while a document is open, else 0.
    long Count() const override { return session_->check(), session_->document ? 1 : 0; }

  private:
    std::shared_ptr<WordSession> session_;
};

class HostApplication : public WordApplication, public std::enable_shared_from_this<HostApplication> {
  public:
    explicit HostApplication(std::shared_ptr<WordSession> s) : session_(std::move(s)) {}
    // Returns this same object, sharing ownership with its holders.
    std::shared_ptr<WordApplication> Application() override { return session_->check(), shared_from_this(); }
    std::shared_ptr<WordDocuments> Documents() override {
        return session_->check(), std::make_shared<HostDocuments>(session_);
    }
    std::shared_ptr<WordDocument> ActiveDocument() override {
        session_->checkDocument();
        return std::make_shared<HostDocument>(session_, session_->document);
    }
    std::shared_ptr<WordWindow> ActiveWindow() override {
        session_->checkDocument();
        return std::make_shared<HostWindow>(session_, session_->document);
    }
    bool ScreenUpdating() const override { return session_->check(), session_->screenUpdating; }
    // Stores the flag first, then tells the view when there is one.
    void SetScreenUpdating(bool on) override {
        session_->check();
        session_->screenUpdating = on;
        if (session_->view) session_->view->screenUpdatingChanged(on);
    }

  private:
    std::shared_ptr<WordSession> session_;
};

ServiceSlot<HostedWord>& runningSlot() {
    // Optional: no Word running is a state the Word tools answer.
    static ServiceSlot<HostedWord> slot{u"running Word", SlotUse::Optional};
    return slot;
}

} // namespace

HostedWord::HostedWord() : session_(std::make_shared<WordSession>()) {}

// Marks the session dead before anything else so every object still holding it fails. It then
// drops the view, closes the document unmade and uninstalls itself only if it is the running Word.
HostedWord::~HostedWord() {
    session_->alive = false;
    session_->view = nullptr;
    if (session_->document) session_->document->closeUnmade();
    if (runningWord() == this) setRunningWord(nullptr);
}

void HostedWord::open(const std::string& path) {
    adopt(DocxDocument::open(path));
}

// The old document closes before the new one is stored. The selection becomes an empty tracked
// span at 0, or null with no document, and the view is told.
void HostedWord::adopt(std::shared_ptr<DocxDocument> document) {
    if (session_->document) session_->document->close();
    session_->document = std::move(document);
    session_->selection = session_->document ? session_->document->track(0, 0) : nullptr;
    session_->changed();
}

void HostedWord::closeDocument() {
    adopt(nullptr);
}

std::shared_ptr<DocxDocument> HostedWord::document() const {
    return session_->document;
}

// Ignored with no document; start is clamped to the length and end to start through length, e.g.
// select(8, 3) on 10 units gives 8..8.
void HostedWord::select(std::size_t start, std::size_t end) {
    if (!session_->selection) return;
    const std::size_t len = session_->document->length();
    session_->selection->start = std::min(start, len);
    session_->selection->end = std::clamp(end, session_->selection->start, len);
}

Span HostedWord::selection() const {
    // Settling makes the held replace-alls, which move the tracked selection, before it is copied;
    // with no document an empty Span comes back.
    if (session_->document) session_->document->settle();
    return session_->selection ? *session_->selection : Span{};
}

bool HostedWord::screenUpdating() const {
    return session_->screenUpdating;
}

void HostedWord::setView(WordHostView* view) {
    session_->view = view;
}

void HostedWord::setWindowId(long long id) {
    session_->windowId = id;
}

// Each call makes a new application object over the same session.
std::shared_ptr<WordApplication> HostedWord::application() const {
    return std::make_shared<HostApplication>(session_);
}

HostedWord* setRunningWord(HostedWord* word) {
    return runningSlot().install(word);
}

HostedWord* runningWord() {
    return runningSlot().get();
}

namespace {
ServiceSlot<WordApplication>& standInSlot() {
    static ServiceSlot<WordApplication> slot{u"Word application stand-in", SlotUse::Optional};
    return slot;
}
// The stand-in is owned by whoever installed it: handles on it own nothing.
std::shared_ptr<WordApplication> standIn() {
    return std::shared_ptr<WordApplication>(std::shared_ptr<void>(), standInSlot().get());
}
} // namespace

WordApplication* setRunningWordApplication(WordApplication* app) {
    return standInSlot().install(app);
}

std::shared_ptr<WordApplication> GetRunningWordApplication() {
    if (standInSlot()) return standIn();
    if (!runningSlot()) throwWordError(word_error::NotRunning, u"Word is not running.");
    return runningSlot()->application();
}

// Once bound it is never looked up again, so a closed or replaced Word shows up as failures in the
// session's checks and not as a rebinding.
WordApplication& WordGlobalObject::bound() {
    // Made on first use, like the early-bound object it stands for; a failed making is tried again.
    if (!application_) {
        if (standInSlot()) return *(application_ = standIn());
        if (!runningSlot())
            throwWordError(word_error::NotRunning, u"Word cannot be reached: it is not running.");
        application_ = runningSlot()->application();
    }
    return *application_;
}

std::shared_ptr<WordApplication> WordGlobalObject::Application() {
    return bound().Application();
}

std::shared_ptr<WordDocument> WordGlobalObject::ActiveDocument() {
    return bound().ActiveDocument();
}

std::shared_ptr<WordWindow> WordGlobalObject::ActiveWindow() {
    return bound().ActiveWindow();
}

WordGlobalObject& WordGlobal() {
    static WordGlobalObject global;
    return global;
}

LateBoundObject GetRunningWordObject() {
    return LateBoundObject(GetRunningWordApplication());
}

namespace {
[[noreturn]] void noMember(TextView name) {
    throwWordError(word_error::NoSuchMember, u"The object has no member named \"" + Text(name) + u"\".");
}
} // namespace

// Each step yields a new object holding app_ plus the one deeper member reached, so the branch
// order finds the deepest level first. Names match ignoring case, and a range answers only to
// Application.
LateBoundObject LateBoundObject::Get(TextView name) const {
    LateBoundObject out(app_);
    const auto is = [&](const char16_t* n) { return equalsIgnoreCase(name, n); };
    if (is(u"Application")) return out;
    if (range_) noMember(name);
    if (selection_) {
        if (!is(u"Range")) noMember(name);
        out.range_ = selection_->Range();
    } else if (window_) {
        if (!is(u"Selection")) noMember(name);
        out.selection_ = window_->Selection();
    } else if (document_) {
        if (is(u"Range"))
            out.range_ = document_->Range();
        else if (is(u"Content"))
            out.range_ = document_->Content();
        else if (is(u"ActiveWindow"))
            out.window_ = document_->ActiveWindow();
        else
            noMember(name);
    } else if (documents_) {
        noMember(name);
    } else if (app_) {
        if (is(u"ActiveWindow"))
            out.window_ = app_->ActiveWindow();
        else if (is(u"ActiveDocument"))
            out.document_ = app_->ActiveDocument();
        else if (is(u"Documents"))
            out.documents_ = app_->Documents();
        else
            noMember(name);
    } else {
        throwWordError(word_error::NotRunning, u"Word is not running.");
    }
    return out;
}

long LateBoundObject::GetNumber(TextView name) const {
    // Only a Documents object has a number, and only Count.
    if (!documents_ || !equalsIgnoreCase(name, u"Count")) noMember(name);
    return documents_->Count();
}

void LateBoundObject::Put(TextView name, bool value) const {
    // Only the bare application object, with no deeper member set, takes ScreenUpdating.
    const bool isApp = app_ && !document_ && !window_ && !selection_ && !documents_ && !range_;
    if (!isApp || !equalsIgnoreCase(name, u"ScreenUpdating")) noMember(name);
    app_->SetScreenUpdating(value);
}

void LateBoundObject::Call(TextView name) const {
    if (!document_ || !equalsIgnoreCase(name, u"UndoClear")) noMember(name);
    document_->UndoClear();
}

RangePtr LateBoundObject::range() const {
    if (!range_) throwWordError(word_error::NoSuchMember, u"The object is no range.");
    return range_;
}

} // namespace kv::word
