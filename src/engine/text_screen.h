// A screen made of one text: applies the engine's "erase n, then type this" answers to it. Serves
// the developer tools and the tests, where no desktop takes the keystrokes.
#pragma once

#include "engine/typing_output.h"

namespace kv::engine {

class TextScreen : public TypingOutput {
  public:
    Text text;
    // A spreadsheet cell erases a consonant together with its sign or virama in one backspace.
    bool clusterBackspace = false;
    // Set when a backspace found nothing left to erase.
    bool erasedPastStart = false;

    void sendBackspacesAndText(int count, const Text& typed) override;

  private:
    void backspace();
};

} // namespace kv::engine
