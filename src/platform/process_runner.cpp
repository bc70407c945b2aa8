#include "platform/process_runner.h"

namespace kv::platform {

namespace {
ServiceSlot<ProcessRunner> g_runner{u"process runner"};
}

ProcessRunner* setProcessRunner(ProcessRunner* runner) {
    return g_runner.install(runner);
}

RunOutcome runHidden(TextView program, const std::vector<Text>& arguments, TextView workingFolder,
                     int timeoutMs) {
    ProcessRunner* runner = g_runner.getOrReport();
    return runner ? runner->runHidden(program, arguments, workingFolder, timeoutMs) : RunOutcome::NotStarted;
}

} // namespace kv::platform
