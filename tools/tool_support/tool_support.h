// What every developer tool does alike: it answers --help and -h with its usage on standard output
// and does nothing else, refuses what it does not know with its usage on standard error (exit 2),
// and finds the program's data folder from where the tool file stands.
#pragma once

#include "base/text.h"

#include <string_view>

namespace kv::tools {

// True when an argument is --help or -h; the usage has then been printed on standard output.
bool printUsageIfAsked(int argc, char** argv, std::string_view usage);

// Prints "TOOL: why" and the usage on standard error and gives 2, a usage error's exit status.
int usageError(std::string_view tool, std::string_view why, std::string_view usage);

// True for an argument that reads as an option: a "-" and more.
bool isOption(std::string_view argument);

// Makes the program folder the one the data folder "Rizu" stands in: the tool's own folder, or the
// folder above it (build/ for build/tools/NAME, where the program file is build/Korvel++).
void useProgramFolderOfTool();

// Says in one line on standard error that the tool cannot read a data file it needs, and why
// ("TOOL: cannot read PATH: it is missing"); gives 1, the exit status of a tool that wrote nothing.
int cannotReadData(std::string_view tool, TextView path, TextView fault);

// From now on memory that runs out ends the tool at once: `line` (one line that names memory) on
// standard error and exit 1, with nothing more written. For a tool none of whose steps can go on
// without the memory it asks for: a step that fails and is reported would leave its output
// wrong (a word not converted), and the end is made without unwinding, which would allocate.
void endWhenMemoryRunsOut(const char* line);

} // namespace kv::tools
