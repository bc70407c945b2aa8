// The search of the reverse transliteration window's output for the letters that stand for a
// dual-sounding Tamil consonant (k/g, ch/s, th/dh, t/d, p/b, f), and the swap of a found letter for
// its other spelling.
#pragma once

#include "base/text.h"

namespace kv::translit {

// The output pane as the search sees it: positions count a line break as one character.
class SearchPane {
  public:
    virtual ~SearchPane() = default;
    virtual Text text() const = 0;
    virtual long selectionStart() const = 0; // the caret when nothing is selected
    virtual long selectionLength() const = 0;
    virtual void select(long start, long length) = 0; // length 0: the caret alone
    // Puts `with` in place of the selection and selects it.
    virtual void replaceSelection(TextView with) = 0;
    virtual void focus() = 0;
};

class DualLetterSearch {
  public:
    long SearchPosition = 0; // 0-based; where the next search starts
    Text AlternateSpelling;  // the other spelling of the letters found last
    Text* SearchDirection;   // "a" after a forward search, "b" after a backward one

    explicit DualLetterSearch(Text& direction) : SearchDirection(&direction) {}

    // The first dual-sounding letters from SearchPosition on (letter case ignored except for "s"),
    // or, with none after it, the first from the top of the text; in a text without any the caret
    // goes to the start.
    void forward(SearchPane& pane);
    // The last dual-sounding letters that end at or before SearchPosition (letter case kept); with
    // nothing before it, the caret goes to the end.
    void backward(SearchPane& pane);
    // Searches forward from the selection's start and swaps the letters found for their alternate
    // spelling; nothing changes when no dual-sounding letter follows.
    void replace(SearchPane& pane);

  private:
    struct Found {
        std::size_t at; // the text's length: none
        std::size_t length;
        Text alternate;
    };
    static Found firstFrom(TextView text, std::size_t from);
    void forwardFrom(SearchPane& pane, bool wrap);
};

} // namespace kv::translit
