// The members of Word's automation object model that the program drives, as small interfaces.
// The in-process document host implements them (hosted_word.h); tests may put recorders in their
// place. Every member may throw a FailureError, as a Word call may fail.
#pragma once

#include "word/docx/character_format.h"

#include <memory>

namespace kv::word {

inline constexpr int wdReplaceNone = 0;
inline constexpr int wdReplaceAll = 2;
inline constexpr int wdFindStop = 0;
inline constexpr int wdFindContinue = 1;
inline constexpr int wdCollapseEnd = 0;
inline constexpr int wdCollapseStart = 1;
inline constexpr int wdCharacter = 1;
inline constexpr int wdWord = 2;
inline constexpr long True = -1; // what an on/off property reads when on
inline constexpr long False = 0;

class WordRange;
using RangePtr = std::shared_ptr<WordRange>;

// A range's character formatting, or a criterion of a search or its replacement. Reading a
// range whose characters differ gives "" for a name and Undefined for the others. Name, Bold and
// Italic are each character's by its script: a Tamil character reports its run's complex-script
// font, bold and italic. Setting Bold or Italic sets both sets; setting Name sets every font.
class WordFont {
  public:
    virtual ~WordFont() = default;
    virtual kv::Text Name() const = 0;
    virtual void SetName(TextView name) = 0;
    virtual kv::Text NameBi() const = 0;
    virtual void SetNameBi(TextView name) = 0;
    virtual long Bold() const = 0;
    virtual void SetBold(bool on) = 0;
    virtual long BoldBi() const = 0;
    virtual void SetBoldBi(bool on) = 0;
    virtual long Italic() const = 0;
    virtual void SetItalic(bool on) = 0;
    virtual long Color() const = 0; // red + 256 * green + 65536 * blue
    virtual void SetColor(long color) = 0;
};

class WordReplacement {
  public:
    virtual ~WordReplacement() = default;
    virtual void ClearFormatting() = 0;
    virtual kv::Text Text() const = 0;
    virtual void SetText(TextView text) = 0;
    virtual WordFont& Font() = 0;
    virtual long LanguageID() const = 0;
    virtual void SetLanguageID(long id) = 0;
};

class WordFind {
  public:
    virtual ~WordFind() = default;
    virtual void ClearFormatting() = 0;
    virtual kv::Text Text() const = 0;
    virtual void SetText(TextView text) = 0;
    virtual WordFont& Font() = 0;
    virtual WordReplacement& Replacement() = 0;
    virtual bool Forward() const = 0;
    virtual void SetForward(bool on) = 0;
    virtual int Wrap() const = 0;
    virtual void SetWrap(int wrap) = 0;
    virtual bool MatchCase() const = 0;
    virtual void SetMatchCase(bool on) = 0;
    virtual bool MatchWholeWord() const = 0;
    virtual void SetMatchWholeWord(bool on) = 0;
    virtual bool MatchWildcards() const = 0;
    virtual void SetMatchWildcards(bool on) = 0;
    virtual bool MatchSoundsLike() const = 0;
    virtual void SetMatchSoundsLike(bool on) = 0;
    virtual bool MatchAllWordForms() const = 0;
    virtual void SetMatchAllWordForms(bool on) = 0;
    virtual bool Format() const = 0;
    virtual void SetFormat(bool on) = 0;
    // Not Word's: the program's own Word serves them for its converter. Text in a font whose name
    // begins with one of the ", "-separated prefixes is not searched (a criterion, as a font name
    // is: ClearFormatting lifts it, an empty text too); and the font criteria may bind only a
    // match's last character, its others in any font (ClearFormatting turns that off).
    virtual void SetSkippedFonts(TextView prefixes) = 0;
    // Not Word's either: text in any of these fonts is searched (a criterion beside the font name,
    // which ClearFormatting lifts, and so does nullptr), in one search however many they are.
    virtual void SetFontsAmong(std::shared_ptr<const FontNames> fonts) = 0;
    virtual void SetCriteriaOnLastCharacter(bool on) = 0;
    // With wdReplaceNone a search: true when found, and the range becomes the match. With
    // wdReplaceAll every match in the scope is replaced: true when one was.
    virtual bool Execute(int replace = wdReplaceNone) = 0;
};

class WordCharacters {
  public:
    virtual ~WordCharacters() = default;
    virtual long Count() const = 0;
    virtual RangePtr Item(long index) = 0; // from 1
};

class WordRange {
  public:
    virtual ~WordRange() = default;
    virtual kv::Text Text() const = 0;
    virtual void SetText(TextView text) = 0;
    virtual long Start() const = 0;
    virtual void SetStart(long position) = 0;
    virtual long End() const = 0;
    virtual void SetEnd(long position) = 0;
    // Moves the start by count units (characters or words; negative: back); returns how far.
    virtual long MoveStart(int unit = wdCharacter, long count = 1) = 0;
    virtual void Collapse(int direction = wdCollapseStart) = 0;
    virtual RangePtr Duplicate() const = 0;
    virtual WordFind& Find() = 0;
    virtual WordFont& Font() = 0;
    virtual WordCharacters& Characters() = 0;
};

class WordSelection {
  public:
    virtual ~WordSelection() = default;
    virtual RangePtr Range() const = 0;
    // The unit before the selection (a character takes its combining marks along); empty at the
    // start of the document.
    virtual RangePtr Previous(int unit = wdCharacter, long count = 1) const = 0;
};

class WordWindow {
  public:
    virtual ~WordWindow() = default;
    virtual std::shared_ptr<WordSelection> Selection() = 0;
    virtual long long Hwnd() const = 0;
};

class WordDocument {
  public:
    virtual ~WordDocument() = default;
    virtual RangePtr Range() = 0; // the whole main story
    virtual RangePtr Content() = 0;
    virtual void UndoClear() = 0;
    virtual std::shared_ptr<WordWindow> ActiveWindow() = 0;
};

class WordDocuments {
  public:
    virtual ~WordDocuments() = default;
    virtual long Count() const = 0;
};

class WordApplication {
  public:
    virtual ~WordApplication() = default;
    virtual std::shared_ptr<WordApplication> Application() = 0;
    virtual std::shared_ptr<WordDocuments> Documents() = 0;
    virtual std::shared_ptr<WordDocument> ActiveDocument() = 0;
    virtual std::shared_ptr<WordWindow> ActiveWindow() = 0;
    virtual bool ScreenUpdating() const = 0;
    virtual void SetScreenUpdating(bool on) = 0;
};

} // namespace kv::word
