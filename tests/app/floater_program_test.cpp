// The floater in the program: with the program's links installed, a click in the floater switches
// typing through the typing side, and the hotkey toggles it through the floater's selection.
#include "app/program_links.h"
#include "core/data_folders.h"
#include "engine/the_engine.h"
#include "lfk/ui/floater_window.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "support/close_typing_windows.h"
#include "support/temp_program_folder.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "winkit/forms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::typing {
namespace {

class FloaterInTheProgram : public ::testing::Test {
  protected:
    FloaterInTheProgram() {
        std::filesystem::copy(KAVIREL_SOURCE_RIZU, folder.rizu(), std::filesystem::copy_options::recursive);
        SetTypingDataFolders();
        desk.addApplication(u"Edit", u"Notes - Editor");
    }
    // Typing on and off reads through the typing main window, which creates it.
    ~FloaterInTheProgram() override { test::closeTypingWindows(); }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::sim::SimDesktop desk;
    TypingState state;
    ScopedService<TypingState> useState{setTypingState, &state};
    engine::TransliterationEngine freshEngine;
    ScopedService<engine::TransliterationEngine> useEngine{engine::setTheEngine, &freshEngine};
    ProgramLinks links;
};

TEST_F(FloaterInTheProgram, AClickSwitchesTypingOnAndTheHotkeyOffThroughTheFloater) {
    lfk::BelovedMirelGrace& floater = forms::instance<lfk::BelovedMirelGrace>();
    EXPECT_NE(state.targets.FloaterWindowHandle, 0u);
    // The main window's start-up selection chooses the row without switching typing.
    state.busy.set(Busy::SelectingStartingRow, true);
    floater.flx1_CellClick(2, 1, 1);
    state.busy.set(Busy::SelectingStartingRow, false);
    EXPECT_EQ(state.CurrentLfk(), u"Tamil-TSCII-PhoneticTransliteration");
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    floater.flx1_CellClick(1, 1, 1);
    EXPECT_EQ(state.CurrentLfk(), engine::BuiltInTamilLfk);
    EXPECT_NE(state.hooks.TypingHookHandle, 0u);
    EXPECT_EQ(floater.look(1), lfk::RowLook::Chosen);
    // The typing side reads the floater's row and hidden rows.
    TypingOnOffSwitch typingSwitch;
    EXPECT_EQ(typingSwitch.currentlySelectedRow(), 1);
    EXPECT_FALSE(typingSwitch.isFloaterRowHidden(1));

    GlobalHotkeyPressed();
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    EXPECT_EQ(floater.look(1), lfk::RowLook::SwitchedOff);
    EXPECT_EQ(floater.flx1->CellCheckedAt(1, 5), 2);
    GlobalHotkeyPressed();
    EXPECT_NE(state.hooks.TypingHookHandle, 0u);
    EXPECT_EQ(floater.look(1), lfk::RowLook::Chosen);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace kv::typing
