// build/tools/typing-main: the program as it is, but with the typing main window as its first
// window, for trying the typing application by hand and for end-to-end runs. It reads the data
// folder beside the program file (build/Rizu), one folder up from this tool.
#include "app/program_main.h"
#include "platform/qt/single_instance.h"
#include "tool_support/tool_support.h"

#include <string>

namespace {
constexpr char Usage[] = "usage: typing-main\n"
                         "The program with the typing main window as its first window, on the data folder\n"
                         "beside the program file (build/Rizu). A start on a display where the program\n"
                         "already runs hands over to it and ends.\n";
} // namespace

int main(int argc, char** argv) {
    if (kv::tools::printUsageIfAsked(argc, argv, Usage)) return 0;
    if (argc > 1)
        return kv::tools::usageError("typing-main", std::string("unknown argument ") + argv[1], Usage);
    kv::tools::useProgramFolderOfTool();
    kv::ProgramApplication app(argc, argv);
    return kv::Main(kv::platform::SingleInstance::defaultServerName(), kv::FirstWindow::TypingMainWindow);
}
