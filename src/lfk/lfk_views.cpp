#include "lfk/lfk_views.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {

ServiceSlot<TypingLfkViews>& typingSlot() {
    // Optional: the LFK windows refresh their own copies while the typing side is not linked.
    static ServiceSlot<TypingLfkViews> slot{u"typing LFK views", SlotUse::Optional};
    return slot;
}

ServiceSlot<FloaterLfkView>& floaterSlot() {
    static ServiceSlot<FloaterLfkView> slot{u"floater LFK view", SlotUse::Optional};
    return slot;
}

} // namespace

TypingLfkViews* setTypingLfkViews(TypingLfkViews* views) {
    return typingSlot().install(views);
}

FloaterLfkView* setFloaterLfkView(FloaterLfkView* view) {
    return floaterSlot().install(view);
}

void RefreshLfkCopies() {
    skipOnFailure([] { typingSlot().ifInstalled([](TypingLfkViews& v) { v.SetUpGrid(); }); });
    skipOnFailure([] { floaterSlot().ifInstalled([](FloaterLfkView& v) { v.SetUpGrid(); }); });
    skipOnFailure([] { typingSlot().ifInstalled([](TypingLfkViews& v) { v.RefreshLfkNumberKeys(1); }); });
}

void RefreshLfkViews() {
    RefreshLfkCopies();
    skipOnFailure(
        [] { typingSlot().ifInstalled([](TypingLfkViews& v) { v.SetTheStartingRowForLFKs(1, 0); }); });
}

} // namespace kv::lfk
