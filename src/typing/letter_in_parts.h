// The letter at the caret typed with its two-part character in parts, so that every application's
// Backspace takes back the same text.
//
// A two-part character is one with a canonical decomposition: the vowel signs Tamil கொ கோ கௌ,
// Malayalam കൊ കോ കൌ, Bengali কো কৌ, Oriya, Kannada ಕೀ ಕೇ ಕೊ, Telugu కై, Sinhala, and a few letters
// (Tamil ஔ, the nukta letters). After one, Tk, Qt and a terminal erase it with one Backspace, but
// GTK's text boxes erase the whole letter, consonant and sign (கொ is gone; ಕೀ, ஔ and ऩ lose only
// their second part), and do the same when a mark typed after the sign is erased. So no count of
// Backspaces erases the same text in both once it reaches such a character. After the character
// typed in its parts, every one of them erases one part a Backspace.
//
// The engine changes a sign only where it is the last of the word: its next edit erases and
// retypes the letter at the caret. So that letter's two-part character is typed in parts while
// only its marks follow it and a next key may still erase it (Tamil கொ, which "o" makes கூ; not
// கோ, which no key changes); once a character that begins another letter is typed after it, the
// parts are erased and the letter is typed again composed, as the engine typed it, before that
// character. The text the engine typed is what stays, in every toolkit alike.
//
// What the letter at the caret holds is known only while the caret stays where the last output
// left it, as the engine's word is. Enter, Tab, Backspace, Delete, Insert and the caret keys find it
// composed: the hooks compose it and type the key again behind it, so the application's own
// Backspace takes what it takes of a whole letter. A click, a shortcut (a Ctrl, Alt or Windows key
// held) or typing switched off forgets it, and a letter then left in parts stays so (the same
// text, decomposed; the application's Backspace then erases its second part): those reach the
// application before the hooks have seen them.
#pragma once

#include "base/text.h"

#include <limits>

#include <string>
#include <string_view>

namespace kv::typing {

// The parts a two-part character is typed as (its full canonical decomposition); empty for any
// other character.
TextView partsOf(char16_t c);
// The characters, then the parts of the two-part ones among them that are not there already: what
// typing may send for them.
std::u32string withParts(std::u32string_view characters);
// Whether a text ends with a two-part character and nothing but its marks after it.
bool endsWithTwoPartLetter(TextView text);
// Whether a character belongs to the letter before it: a sign or mark of the Indian scripts, a
// zero-width joiner or non-joiner.
bool joinsLetter(char16_t c);

// An edit as the screen gets it: erase `erase` characters before the caret, then type `text`.
struct ScreenEdit {
    int erase = 0;
    Text text;
    bool operator==(const ScreenEdit&) const = default;
};

class LetterInParts {
  public:
    // The screen's edit for the engine's edit "erase `erase`, type `text`" (counted in the text the
    // engine typed); keeps what the letter at the caret holds after it. `nextReach`: how many of the
    // characters before the caret the engine's next edit may erase at most (its next key's, when
    // this is a key's last edit); a letter it cannot reach is typed composed.
    ScreenEdit rewrite(int erase, TextView text, int nextReach = std::numeric_limits<int>::max());
    // Before a character typed outside the engine's edits: the edit that types the letter at the
    // caret composed (none when it holds no parts).
    ScreenEdit compose();
    // The caret may have moved: what the screen holds there is no longer known.
    void forget();
    bool holdsParts() const { return !typed_.empty(); }

  private:
    Text typed_; // the two-part character and the marks after it, as the engine typed them
    Text shown_; // the same on screen: the character in its parts
};

} // namespace kv::typing
