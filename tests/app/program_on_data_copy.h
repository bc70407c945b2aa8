// The typing application as the program puts it together, on a copy of the shipped data folder:
// the program's links, a simulated desktop, a fresh typing state and engine and scripted message
// boxes. The typing windows are closed after it.
#pragma once

#include "app/program_links.h"
#include "base/service_slot.h"
#include "core/unreadable_files.h"
#include "engine/the_engine.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "support/build_paths.h"
#include "support/close_typing_windows.h"
#include "support/temp_program_folder.h"
#include "typing/typing_state.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::test {

class ProgramOnDataCopy : public ::testing::Test {
  protected:
    ProgramOnDataCopy() {
        std::filesystem::copy(sourceDir() / "data/Rizu", folder.rizu(),
                              std::filesystem::copy_options::recursive);
        // A new run: files noted by earlier tests are not this one's to say.
        forgetUnreadableFiles();
    }
    ~ProgramOnDataCopy() override { closeTypingWindows(); }

    TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::sim::SimDesktop desk;
    typing::TypingState state;
    ScopedService<typing::TypingState> useState{typing::setTypingState, &state};
    engine::TransliterationEngine freshEngine;
    ScopedService<engine::TransliterationEngine> useEngine{engine::setTheEngine, &freshEngine};
    ProgramLinks links;
};

} // namespace kv::test
