// One open .docx: its package, its parsed parts, the main story and the live spans over it, the
// undo list, and saving. Every other part of the package is written back exactly as it was read.
#pragma once

#include "word/docx/docx_package.h"
#include "word/docx/docx_story.h"
#include "word/docx/find_pattern.h"
#include "word/docx/held_replace_alls.h"
#include "word/docx/xml_part.h"

#include <pugixml.hpp>

#include <cstdint>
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

// The uniform formatting of a stretch; a member is empty where the stretch differs. Name, bold and
// italic are those each character reports by its script (fontNameOf, boldOf, italicOf).
struct StretchFormat {
    std::optional<Text> name, nameBi;
    std::optional<bool> bold, boldBi, italic, italicBi;
    std::optional<long> color;
};

// One replacement of a replace-all: [start, end) becomes text (formatOnly: keeps its text and
// only takes the replace-all's change).
struct Edit {
    std::size_t start = 0;
    std::size_t end = 0;
    Text text;
    bool formatOnly = false;
};

class DocxDocument {
  public:
    // Throw a Word failure (FileNotOpened) naming what is wrong; nothing is kept of a refused file.
    static std::shared_ptr<DocxDocument> open(const std::string& path, const PackageLimits& limits = {});
    static std::shared_ptr<DocxDocument> fromBytes(const std::string& bytes, const std::string& path = {},
                                                   const PackageLimits& limits = {});

    const std::string& path() const { return path_; }
    const Text& text() const { return settled().story_.text(); }
    std::size_t length() const { return settled().story_.length(); }
    const DocxStory& story() const { return settled().story_; }

    std::shared_ptr<Span> track(std::size_t start, std::size_t end);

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
    void settle();
    // On by default; off, each replace-all is made when it is asked for (for comparing the two).
    void setHoldingReplaceAlls(bool on) { holding_ = on, settle(); }

    // Writes the document to path (never over an existing file unless replaceExisting).
    void saveAs(const std::string& path, bool replaceExisting);
    std::string toBytes();

    // Undo: the first edit after closeUndoBatch() keeps the state before it.
    void closeUndoBatch() { settle(), batchOpen_ = false; }
    bool undo();
    void clearUndo();
    std::size_t undoCount() const { return undo_.size(); }

    // Bumped by every change, so a view knows when to repaint.
    std::uint64_t revision() const { return revision_; }
    bool closed() const { return closed_; }
    void close() { settle(), closed_ = true; }

  private:
    DocxDocument() = default;
    const DocxDocument& settled() const {
        // Held edits are made where the document is first read, const or not.
        if (held_) const_cast<DocxDocument*>(this)->settle();
        return *this;
    }
    void load(DocxPackage package);
    void parseMain(const std::string& xml);
    void beforeChange();
    void shiftSpans(std::size_t a, std::size_t b, std::size_t newLength);
    void moveSpansPast(const HeldReplaceAlls& held);
    std::vector<std::pair<std::size_t, std::size_t>> gaps(std::size_t start, std::size_t end) const;
    FormatChange keepingLook(const FormatChange& change, std::size_t start, std::size_t end,
                             TextView text) const;
    void replaceChecked(std::size_t start, std::size_t end, TextView text, const FormatChange& change);
    Text workingText(const FormatChange& criteria) const;
    // Writes the main part as it is to be saved.
    PartWriter mainWriter();
    // The main part as it is now, deflated, for undo.
    std::string undoCopy();

    DocxPackage package_;
    std::string path_;
    std::string mainPart_;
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
    bool holding_ = true;
    std::unique_ptr<HeldReplaceAlls> held_;
};

} // namespace kv::word
