// A simulated desktop with an editor in front, a fresh typing state and engine (the built-in Tamil
// LFK, Print Screen as the select key), the key tables prepared, and test doubles for typing on
// and off, the floater's list and the cluster dictionary. Typing is switched on or off by
// installing the hooks as typing on and off does.
#pragma once

#include "base/failure.h"
#include "engine/fixed_engine_settings.h"
#include "engine/the_engine.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "settings/general_settings.h"
#include "support/reported_tags.h"
#include "typing/cluster_context.h"
#include "typing/hook_procedures.h"
#include "typing/key_dispatcher.h"
#include "typing/output_primitive.h"
#include "typing/typing_state.h"
#include "typing/typing_switch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kv::typing::test {

using platform::KeyEvent;
namespace vk = platform::vk;

// Records the rows chosen; the floater's list is a set of hidden rows and the row in use.
class FakeTypingSwitch : public TypingSwitch {
  public:
    void ToggleTypingForRow(long row, long fromFloater) override {
        chosen.push_back(row);
        EXPECT_EQ(fromFloater, 0);
    }
    long currentlySelectedRow() override { return selectedRow; }
    bool isFloaterRowHidden(long row) override { return hidden.count(row) > 0; }

    std::vector<long> chosen;
    long selectedRow = 2;
    std::set<long> hidden;

  private:
    ScopedService<TypingSwitch> installed_{setTypingSwitch, this};
};

// A cluster dictionary of a few entries, as the shipped one spells them.
class FakeClusterContext : public ClusterContext {
  public:
    Text GetRT(TextView cluster) override {
        const auto it = keys.find(Text(cluster));
        return it == keys.end() ? Text() : it->second;
    }
    Text ReverseTransliterateContext() override {
        ++tailCalls;
        return tailKeys;
    }

    std::map<Text, Text> keys{{u"\u0B95", u"ka"}, {u"\u0B95\u0BCD", u"k"}, {u"\u0B95\u0BBF", u"ki"},
                              {u"\u0B85", u"a"},  {u"\u0B8A", u"U"},       {u"\u0B95\u0BC2", u"kU"}};
    Text tailKeys;
    int tailCalls = 0;

  private:
    ScopedService<ClusterContext> installed_{setClusterContext, this};
};

class TypingDesk : public ::testing::Test {
  protected:
    TypingDesk() {
        engine.options.setEngineSettings(&settings);
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
        state.SetCurrentLfk(engine::BuiltInTamilLfk);
        SetLfkSelectKey(1, 44);
        PrepareInjectedInputs();
    }
    ~TypingDesk() override {
        for (platform::HookHandle h :
             {state.hooks.TypingHookHandle, state.hooks.MouseHookHandle, state.hooks.FocalHookHandle})
            if (h != 0) desk.unhook(h);
    }

    void typingOn() {
        state.hooks.TypingHookHandle = desk.installKeyboardHook(KeyboardHookProc);
        state.hooks.MouseHookHandle = desk.installMouseHook(MouseHookProc);
    }
    void typingOff() { state.hooks.FocalHookHandle = desk.installKeyboardHook(FocalHookProc); }

    // Types keys as the user does ("A" with Shift).
    void type(std::string_view keys) { desk.typeText(keys); }
    // A key handed over straight to the dispatcher.
    void hand(long key, long shift = 0, char32_t character = 0) {
        TypingMessage(0, TypingMessageNumber, shift, key, character);
    }
    void handText(std::string_view keys) {
        for (char c : keys) {
            if (c >= 'a' && c <= 'z')
                hand(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z')
                hand(c, 1);
            else if (c == ' ')
                hand(32);
        }
    }

    // The Word context as the main window's timer reads it from the editor: the character before
    // the caret (a consonant with its sign counts as one), its code, and up to six units before
    // the caret; the caret counts as moved (an arrow key).
    void serveWordContext() {
        const TextView before = TextView(editor.text).substr(0, editor.caret);
        std::size_t units = before.empty() ? 0 : 1;
        if (before.size() >= 2 && before.back() >= u'\u0BBE' && before.back() <= u'\u0BCD') units = 2;
        state.word.WordActiveFlag = true;
        state.word.read(Text(before.substr(before.size() - units)));
        state.word.tail() = Text(before.substr(before.size() > 6 ? before.size() - 6 : 0));
        state.hooks.noteKey(KeyKind::Reset);
    }

    std::vector<Text> reported() const { return kv::test::reportedTags(boxes); }

    platform::ScriptedMessageBoxes boxes;
    TypingState state;
    ScopedService<TypingState> installedState{setTypingState, &state};
    engine::FixedEngineSettings settings;
    engine::TransliterationEngine engine;
    ScopedService<engine::TransliterationEngine> installedEngine{engine::setTheEngine, &engine};
    platform::sim::SimDesktop desk;
    platform::sim::SimApplication& editor = desk.addApplication(u"Notepad", u"Untitled - Notepad");
    FakeTypingSwitch lfkSwitch;
    FakeClusterContext clusters;
};

} // namespace kv::typing::test
