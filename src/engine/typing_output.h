// Where the engine's answers go. The engine never types by itself: every emitter hands
// "erase count characters before the caret, then type text" to the installed output. The program
// installs the desktop's output primitive; tests install a screen model.
#pragma once

#include "base/text.h"

namespace kv::engine {

class TypingOutput {
  public:
    virtual ~TypingOutput() = default;
    virtual void sendBackspacesAndText(int count, const Text& text) = 0;
};

// Installs the output (nullptr: answers are dropped). Returns the previous one.
TypingOutput* setTypingOutput(TypingOutput* output);

// Erases count characters, then types text, through the installed output.
void SendBackspacesAndText(int count, const Text& text);

} // namespace kv::engine
