// One open .docx as its users see it: the document (settled_document.h) and the replace-alls held
// back over it. Whatever reads or edits the document goes through joined() (readJoined() to read)
// or parted(), which make the held replace-alls first, so that no entry sees the story without
// them; they differ in whether the pieces a whole-story change joined (Piece::joinedSpaces) are
// parted first. Only the holding itself (holdReplaceAll, the search answered while they are held,
// settle) reaches the document as it stands before them.
#pragma once

#include "word/docx/find_pattern.h"
#include "word/docx/held_replace_alls.h"
#include "word/docx/settled_document.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv::word {

class DocxDocument {
  public:
    // Throw a Word failure (FileNotOpened) naming what is wrong; nothing is kept of a refused file.
    static std::shared_ptr<DocxDocument> open(const std::string& path, const PackageLimits& limits = {});
    static std::shared_ptr<DocxDocument> fromBytes(const std::string& bytes, const std::string& path = {},
                                                   const PackageLimits& limits = {});

    // The document with the held replace-alls made, to read (until the next one is held), the
    // pieces they joined left joined: its text, its spans, its formats and the search
    // (document_search.h), which read a joined piece's formats as RunFormats::formatRefAt does.
    // What reads a piece's format by other ways goes through story(), which parts them.
    const SettledDocument& readJoined() { return joined(); }

    const Text& text() { return joined().text(); }
    std::size_t length() { return joined().length(); }
    const DocxStory& story() { return parted().story(); }
    StretchFormat formatOf(std::size_t start, std::size_t end) { return joined().formatOf(start, end); }
    CharacterFormat formatAt(std::size_t pos) { return joined().formatAt(pos); }

    std::shared_ptr<Span> track(std::size_t start, std::size_t end) { return joined().track(start, end); }
    // As SettledDocument's.
    std::size_t setText(std::size_t start, std::size_t end, TextView text) {
        return parted().setText(start, end, text);
    }
    void applyEdits(std::vector<Edit> edits, const FormatChange& change) {
        parted().applyEdits(std::move(edits), change);
    }
    void applyFormat(std::size_t start, std::size_t end, const FormatChange& change) {
        parted().applyFormat(start, end, change);
    }
    void saveAs(const std::string& path, bool replaceExisting) { joined().saveAs(path, replaceExisting); }
    std::string toBytes() { return joined().toBytes(); }
    void closeUndoBatch() { joined().closeUndoBatch(); }
    // As SettledDocument's; the replace-alls held are let go unmade.
    bool putBackOpenChange() {
        held_.reset();
        return doc_.putBackOpenChange();
    }
    bool undo() { return joined().undo(); }
    void clearUndo() { joined().clearUndo(); }
    void close() { joined().close(); }
    // Closes the document as its Word closes: the replace-alls still held are let go unmade, and
    // the document is not to be read after. It allocates nothing and never throws: it runs as its
    // Word is taken apart, also while a failure (memory that ran out) unwinds past it.
    void closeUnmade() noexcept {
        held_.reset();
        doc_.close();
    }

    // What holding changes not: a held replace-all counts as a change (undo, revision) when it is
    // held, and leaves the path and whether the document is open as they are.
    const std::string& path() const { return doc_.path(); }
    std::size_t undoCount() const { return doc_.undoCount(); }
    std::uint64_t revision() const { return doc_.revision(); }
    bool closed() const { return doc_.closed(); }

    // A whole-story replace-all that can wait (held_replace_alls.h: a literal find text, font
    // criteria, new text that is never empty and that the criteria never find) is held back, with
    // the ones after it that share its criteria and change, and they are made as one batch at the
    // first other use of the document: reading its text, formats or spans, editing, saving, undo.
    // Returns whether it found anything, or nothing when it cannot wait (the caller makes it now).
    std::optional<bool> holdReplaceAll(const FindPattern& pattern, const std::vector<ReplacementPart>& parts,
                                       const FormatChange& criteria, const FormatChange& change);
    // Whether a forward search with wrapping can be answered while replace-alls are held (they are
    // held, with these criteria, and the pattern is a literal); then findWhileHeld answers it: the
    // first match that starts at or after from, else the first that ends by from, in the positions
    // of the story before the held replace-alls (the spans' positions while they are held).
    bool answersWhileHeld(const FindPattern& pattern, const FormatChange& criteria) const;
    std::optional<Match> findWhileHeld(const FindPattern& pattern, std::size_t from) const;
    // Makes the held replace-alls. A span that moved while they were held is in the positions before
    // them until then.
    void settle() {
        if (held_) makeHeld();
    }
    // On by default; off, each replace-all is made when it is asked for (for comparing the two).
    void setHoldingReplaceAlls(bool on) { holding_ = on, settle(); }

  private:
    DocxDocument(DocxPackage package, std::string path) : doc_(std::move(package), std::move(path)) {}
    // The document with the held replace-alls made and the pieces they joined parted again, so that
    // every piece has one format: to edit, and to hand out the story.
    SettledDocument& parted() {
        settle();
        doc_.partSpaces();
        return doc_;
    }
    // The document with the held replace-alls made, the pieces they joined left joined: to read
    // (readJoined()), to write, to track a span and to undo.
    SettledDocument& joined() {
        settle();
        return doc_;
    }
    // Makes the held replace-alls; out of memory, puts the document back and says so.
    void makeHeld();
    void makeHeldEdits();
    // The story's text (its buffer lent by the story) with HeldReplaceAlls::Taken where the criteria
    // do not find the character.
    Text workingText(const FormatChange& criteria);

    SettledDocument doc_;
    bool holding_ = true;
    std::unique_ptr<HeldReplaceAlls> held_;
};

} // namespace kv::word
