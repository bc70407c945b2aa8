/*
 * Holds one process-wide output pointer. setTypingOutput swaps it and returns the old one, and
 * SendBackspacesAndText forwards to it, or does nothing when it is null.
 */
#include "engine/typing_output.h"

namespace kv::engine {

namespace {
TypingOutput* installedOutput = nullptr;
}

TypingOutput* setTypingOutput(TypingOutput* output) {
    TypingOutput* previous = installedOutput;
    installedOutput = output;
    return previous;
}

void SendBackspacesAndText(int count, const Text& text) {
    if (installedOutput) installedOutput->sendBackspacesAndText(count, text);
}

} // namespace kv::engine
