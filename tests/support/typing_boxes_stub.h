// The typing main window's boxes as an auto transliteration run reads them when the typing side is
// not up: none ticked, so the run unticks nothing. Installed for the stub's lifetime.
#pragma once

#include "base/service_slot.h"
#include "translit_tools/auto_transliteration.h"

namespace kv::test {

struct TypingBoxesStub : translit::TypingBoxes {
    int value(translit::TypingBox) override { return 0; }
    void setValue(translit::TypingBox, int) override {}

  private:
    ScopedService<translit::TypingBoxes> installed_{translit::setTypingBoxes, this};
};

} // namespace kv::test
