// The finalizer's changes reach the keyboard hook's LFK-number table through the program's links.
#include "app/program_links.h"
#include "base/service_slot.h"
#include "core/data_folders.h"
#include "lfk/ui/finalizer_window.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "settings/ui/general_settings_window.h"
#include "support/build_paths.h"
#include "support/close_typing_windows.h"
#include "support/temp_program_folder.h"
#include "typing/typing_state.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::typing {
namespace {

TEST(TypingLfkViews, FinalizingTheListRebuildsTheHooksNumberTable) {
    test::TempProgramFolder folder;
    std::filesystem::copy(kv::test::sourceDir() / "data/Rizu", folder.rizu(),
                          std::filesystem::copy_options::recursive);
    SetTypingDataFolders();
    platform::ScriptedMessageBoxes boxes;
    // Refreshing the list's copies creates the typing main window, which registers its hotkey.
    platform::sim::SimDesktop desk;
    TypingState state;
    ScopedService<TypingState> useState{setTypingState, &state};
    {
        ProgramLinks links;
        lfk::koAllXmls& finalizer = forms::instance<lfk::koAllXmls>();
        finalizer.editing().pause = nullptr;
        // Row 1 takes the digit 3, row 3 the digit 1.
        ASSERT_TRUE(finalizer.editing().BeforeEdit(1, lfk::HotkeyDigitColumn));
        finalizer.flx1->setTextMatrix(1, lfk::HotkeyDigitColumn, u"3");
        finalizer.editing().AfterEdit(1, lfk::HotkeyDigitColumn);
        finalizer.cmdFinalize_Click();
        EXPECT_EQ(state.lfkNumbers.rowOfDigit()[1], 3);
        EXPECT_EQ(state.lfkNumbers.rowOfDigit()[3], 1);
        EXPECT_EQ(state.lfkNumbers.rowOfDigit()[2], 2);
        EXPECT_EQ(state.lfkNumbers.maxNumber(), 16);
        test::closeTypingWindows();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace kv::typing
