// Ends a test that brought the typing side up as the program's exit ends a run: the typing main
// window closes for good (closing exits whatever the close button's setting says) and every other
// window is unloaded, so the next test of the same program starts with none loaded.
#pragma once

#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

#include <vector>

namespace kv::test {

inline void closeTypingWindows() {
    if (forms::isLoaded<typing::BelovedMirel>())
        forms::instance<typing::BelovedMirel>().exitCalledFromTray = true;
    forms::unload<typing::BelovedMirel>();
    for (QWidget* w : std::vector<QWidget*>(forms::loadedWindows()))
        delete w;
}

} // namespace kv::test
