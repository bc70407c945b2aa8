#include "lfk/lfk_views.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {

ServiceSlot<TypingLfkViews>& typingSlot() {
    static ServiceSlot<TypingLfkViews> slot;
    return slot;
}

ServiceSlot<FloaterLfkView>& floaterSlot() {
    static ServiceSlot<FloaterLfkView> slot;
    return slot;
}

template <class Service> Service& installed(ServiceSlot<Service>& slot) {
    return required(slot.get());
}

} // namespace

TypingLfkViews* setTypingLfkViews(TypingLfkViews* views) {
    return typingSlot().install(views);
}

FloaterLfkView* setFloaterLfkView(FloaterLfkView* view) {
    return floaterSlot().install(view);
}

void RefreshLfkCopies() {
    skipOnFailure([] { installed(typingSlot()).SetUpGrid(); });
    skipOnFailure([] { installed(floaterSlot()).SetUpGrid(); });
    skipOnFailure([] { installed(typingSlot()).RefreshLfkNumberKeys(1); });
}

void RefreshLfkViews() {
    RefreshLfkCopies();
    skipOnFailure([] { installed(typingSlot()).SetTheStartingRowForLFKs(1, 0); });
}

} // namespace kv::lfk
