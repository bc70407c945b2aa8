// What the automation objects of one run of the document host share: whether that Word is still
// open, its document, selection and screen updating. Objects made while it ran fail once it ends.
#pragma once

#include "word/docx/docx_document.h"
#include "word/docx/word_errors.h"
#include "word/word_automation.h"

namespace kv::word {

class WordHostView;

struct WordSession {
    bool alive = true;
    std::shared_ptr<DocxDocument> document;
    std::shared_ptr<Span> selection;
    bool screenUpdating = true;
    long long windowId = 0;
    WordHostView* view = nullptr;

    void check() const {
        if (!alive)
            throwWordError(word_error::Disconnected, u"The Word this link was made to has been closed.");
    }
    // The open document (failing without one), and that it is still the one doc was; its held
    // replace-alls made, so that its text and every span are up to date.
    DocxDocument& checkDocument(const DocxDocument* doc = nullptr) const {
        DocxDocument& d = checkHeldDocument(doc);
        d.settle();
        return d;
    }
    // checkDocument leaving the held replace-alls held: for the search that holds them.
    DocxDocument& checkHeldDocument(const DocxDocument* doc) const {
        check();
        if (!document)
            throwWordError(word_error::NoDocument,
                           u"This command is not available because no document is open.");
        if (doc && doc != document.get())
            throwWordError(word_error::ObjectDeleted, u"The document of this object has been closed.");
        return *document;
    }
    void changed() const;
};

RangePtr makeRange(const std::shared_ptr<WordSession>& session, const std::shared_ptr<DocxDocument>& doc,
                   std::size_t start, std::size_t end);

// Text units: where a character before pos begins (with its combining marks), and word moves.
std::size_t characterStartBefore(const Text& text, std::size_t pos);
std::size_t wordStartBefore(const Text& text, std::size_t pos);
std::size_t wordEndAfter(const Text& text, std::size_t pos);

} // namespace kv::word
