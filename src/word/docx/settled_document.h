// One open .docx with every edit made as it was asked for: its package, its parsed parts, the main
// story and the live spans over it, the undo list, and saving. Every other part of the package is
// written back exactly as it was read. Replace-alls held back are not its business: the document's
// face (DocxDocument) holds them and hands them over as one change before anything else reaches it.
#pragma once

#include "word/docx/docx_package.h"
#include "word/docx/docx_story.h"
#include "word/docx/xml_part.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv::word {

// A stretch of the story that moves with every edit (a Range's or the selection's).
struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
};

// One replacement of a replace-all: [start, end) becomes text (formatOnly: keeps its text and
// only takes the replace-all's change).
struct Edit {
    std::size_t start = 0;
    std::size_t end = 0;
    Text text;
    bool formatOnly = false;
};

// The uniform formatting of a stretch; a member is empty where the stretch differs. Name, bold and
// italic are those each character reports by its script (fontNameOf, boldOf, italicOf).
struct StretchFormat {
    std::optional<Text> name, nameBi;
    std::optional<bool> bold, boldBi, italic, italicBi;
    std::optional<long> color;
};

class SettledDocument {
  public:
    // Throws a Word failure (FileNotOpened) naming what is wrong.
    SettledDocument(DocxPackage package, std::string path);
    // The story points into the style sheet: the document stays where it was made.
    SettledDocument(const SettledDocument&) = delete;
    SettledDocument& operator=(const SettledDocument&) = delete;

    const std::string& path() const { return path_; }
    const Text& text() const { return story_.text(); }
    std::size_t length() const { return story_.length(); }
    const DocxStory& story() const { return story_; }

    std::shared_ptr<Span> track(std::size_t start, std::size_t end);
    // The spans still tracked.
    std::vector<std::shared_ptr<Span>> liveSpans() const;

    // An edge inside a surrogate pair is moved out to take the whole character, an insertion's
    // before it, in setText, applyEdits and applyFormat: no half of a pair is ever left alone.
    void wholeCharacters(std::size_t& start, std::size_t& end) const;
    // The same for an edit, whose text widens with its range: where the new text goes on the half
    // of the character the edit leaves (a low half after a high one kept, or a high one before a
    // low one), that half is taken into the text, so that an edit of one half makes the character
    // the edit asks for; otherwise the text takes the whole character's place. (Two edits that
    // meet inside a pair are joined first, in applyEdits: one edit of the character.)
    void wholeCharacters(Edit& edit) const;

    // Replaces [start, end) by text. Refused (NotAvailable) unless the paragraph marks, cell marks
    // and objects of the stretch are exactly those of the new text, in order. Returns the new end.
    std::size_t setText(std::size_t start, std::size_t end, TextView text);
    // Applies several non-overlapping edits at once, the new texts formatted with change; each is
    // checked as setText checks before any is made.
    void applyEdits(std::vector<Edit> edits, const FormatChange& change);
    void applyFormat(std::size_t start, std::size_t end, const FormatChange& change);
    StretchFormat formatOf(std::size_t start, std::size_t end) const;
    // The formatting of every character, for the window and for the find criteria.
    CharacterFormat formatAt(std::size_t pos) const;

    // Refuses (an OutOfMemory failure, nothing changed) a change of [start, end) that would not
    // fit in what the process has left, by what converting it whole costs; only at the first change
    // of an undo step (the rest of the step is its own: a conversion is one step).
    void checkRoomFor(std::size_t start, std::size_t end) const;
    bool stepOpen() const { return batchOpen_; }

    // For the replace-alls held back, before they take their room: the story's text is lent
    // (DocxStory::lendText) until takeStoryTextBack() or the change that makes them.
    Text lendStoryText() { return story_.lendText(); }
    // Parts what a whole-story change joined (DocxStory::partSpaces): the edits and the story
    // handed out call it first; the text, the spans, the formats, the search and writing read the
    // joined pieces as they are. Out of memory, an OutOfMemory failure (the document stays whole).
    void partSpaces();
    void takeStoryTextBack() { story_.takeTextBack(); }

    // A change made later, as a held replace-all is, counts when it is asked for: the undo copy is
    // kept (the story is still as it was before it) and the revision moves. Refused (ObjectDeleted)
    // once the document is closed.
    void countChange();
    // Makes the edits of changes counted before: in order, not overlapping, plain text for plain
    // text, each new text with its look. The spans are left where they are (their owner moves
    // them as the edits were asked for).
    void makeCountedEdits(std::vector<CountedEdit> edits, const std::vector<FormatChange>& looks);
    // The same for a change over most of the story, whose edits (about `count`) make(replace)
    // works out and hands to replace(start, end, text, look) from the last to the first, as the
    // batch makes them (EditBatch::replaceOver): the list of them is never held.
    using ReplaceOne = std::function<void(std::size_t, std::size_t, TextView, const FormatChange&)>;
    void makeEditsFromTheEnd(std::size_t count, const std::function<void(const ReplaceOne&)>& make);

    // Writes the document to path (never over an existing file unless replaceExisting).
    void saveAs(const std::string& path, bool replaceExisting);
    std::string toBytes();

    // Undo: the first edit after closeUndoBatch() keeps the state before it.
    void closeUndoBatch() { batchOpen_ = false; }
    // Puts the document back as it was when the open undo step began (its copy is taken off the
    // list), for a long run of changes that failed half-way; false when no step is open. Should
    // even that fail, the document is closed: for want of memory a failure says so, any other
    // failure goes on as it is.
    bool putBackOpenChange();
    bool undo();
    void clearUndo();
    std::size_t undoCount() const { return undo_.size(); }

    // Bumped by every change, so a view knows when to repaint.
    std::uint64_t revision() const { return revision_; }
    bool closed() const { return closed_; }
    void close() noexcept { closed_ = true; }

  private:
    void load(DocxPackage package);
    // Makes the edits of one change through an edit batch (edit). One that fails half-way puts
    // the document back (putBackOpenChange); out of memory, a failure says so.
    template <class Edit> void changeOrPutBack(Edit edit);
    void parseMain(std::string xml);
    void shiftSpans(std::size_t a, std::size_t b, std::size_t newLength);
    std::vector<std::pair<std::size_t, std::size_t>> gaps(std::size_t start, std::size_t end) const;
    FormatChange keepingLook(const FormatChange& change, std::size_t start, std::size_t end,
                             TextView text) const;
    // Writes the main part as it is to be saved.
    PartWriter mainWriter();
    // The main part as it is now, deflated, for undo.
    std::string undoCopy();
    // Closes the document: what is left of it after a change that could not be put back.
    void closeBroken();
    // Whether pos falls between the two halves of a surrogate pair.
    bool insidePair(std::size_t pos) const;

    DocxPackage package_;
    std::string path_;
    std::string mainPart_;
    std::size_t mainPartBytes_ = 0; // as last read (at opening or undo)
    // Before the first change: the main part's bytes as read, deflated as an undo copy is (the
    // tree is parsed in the bytes themselves, mainBytes_).
    std::string readDeflated_;
    // The bytes the main part's tree was parsed in (its names and texts point into them): made
    // before it and gone after it.
    std::unique_ptr<std::string> mainBytes_;
    pugi::xml_document main_;
    pugi::xml_document styles_;
    pugi::xml_document theme_;
    StyleSheet styleSheet_;
    WordNames names_;
    DocxStory story_;
    std::vector<std::weak_ptr<Span>> spans_;
    std::vector<std::string> undo_; // the main part before each change, deflated
    bool batchOpen_ = false;
    bool modified_ = false;
    bool closed_ = false;
    std::uint64_t revision_ = 0;
};

} // namespace kv::word
