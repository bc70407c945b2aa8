// A screen made of one text: carries out the engine's edits ("erase n, then type this") on it.
// Serves the developer tools and the tests, where no desktop takes the keystrokes.
#pragma once

#include "engine/key_edits.h"

namespace kv::engine {

class TextScreen {
  public:
    Text text;
    // A spreadsheet cell erases a consonant together with its sign or virama in one backspace.
    bool clusterBackspace = false;
    // Set when a backspace found nothing left to erase.
    bool erasedPastStart = false;

    void apply(const Edit& edit);
    void apply(const KeyEdits& edits);

  private:
    void backspace();
};

} // namespace kv::engine
