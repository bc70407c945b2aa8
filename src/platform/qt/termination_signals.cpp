/*
 * Installs handlers for SIGTERM, SIGINT and SIGHUP that write the signal's number into a
 * process-wide non-blocking pipe. A socket notifier on the pipe's read end empties it on the event
 * loop and then calls the stored ending. Only the first live instance sets up the pipe: while
 * g_pipe is open, a second one keeps no notifier, and its destructor does nothing.
 */
#include "platform/qt/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kv::platform {

namespace {

constexpr std::array<int, 3> Signals = {SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls are made here, and errno is saved and restored so the interrupted
// code sees its own value.
extern "C" void noteSignal(int number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    (void)!::write(g_pipe[1], &byte, 1);
    // The next one is not waited for.
    ::signal(number, SIG_DFL);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> end) : end_(std::move(end)) {
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char bytes[16];
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        // Further signals while ending end the program at once.
        for (int s : Signals)
            ::signal(s, SIG_DFL);
        if (end_) end_();
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts slow system calls that the signal interrupts instead of failing them
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : Signals) {
        // A signal ignored from the start (nohup) stays ignored.
        struct sigaction before {};
        if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    for (int s : Signals)
        ::signal(s, SIG_DFL);
    notifier_.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace kv::platform
