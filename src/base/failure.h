// How routines fail: a failure carries a number, a source and a description, and a routine
// either skips the failing step and goes on (`skipOnFailure`) or ends in ReportProblem(tag) and
// returns its neutral value (`reportOnFailure`). No exception leaves an event handler.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <exception>
#include <functional>
#include <string>
#include <type_traits>

namespace kv {

struct Failure {
    long number = 0;
    Text source;
    Text description;
};

// The one exception type our routines throw for a failure with a number of its own.
class FailureError : public std::exception {
  public:
    explicit FailureError(Failure f) : failure_(std::move(f)), what_(toUtf8(failure_.description)) {}
    FailureError(long number, Text description, Text source = u"Korvel++")
        : FailureError(Failure{number, std::move(source), std::move(description)}) {}
    const Failure& failure() const noexcept { return failure_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    Failure failure_;
    std::string what_;
};

// Failure numbers the program reports, in the classic runtime numbering users may quote.
namespace failure_no {
inline constexpr long InvalidCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long OutOfMemory = 7;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long DivisionByZero = 11;
inline constexpr long TypeMismatch = 13;
inline constexpr long FileNotFound = 53;
inline constexpr long FileAlreadyOpen = 55;
inline constexpr long DeviceIO = 57;
inline constexpr long FileAlreadyExists = 58;
inline constexpr long DiskFull = 61;
inline constexpr long PermissionDenied = 70;
inline constexpr long PathNotFound = 76;
inline constexpr long ObjectRequired = 424;
inline constexpr long ResourceNotFound = 326;
} // namespace failure_no

// The one error reporter is core's (it composes the program's message and shows it), so base only
// holds its slot: the program's start-up and the test mains install it (installProblemReporter in
// core/report_problem.h). With none installed a report is dropped.
class ProblemReporter {
  public:
    virtual ~ProblemReporter() = default;
    virtual void report(TextView tag, const Failure& failure) = 0;
    // Reports the failure being handled (called only inside a catch block).
    virtual void reportCurrentFailure(TextView tag) = 0;
};

inline ServiceSlot<ProblemReporter>& problemReporterSlot() {
    static ServiceSlot<ProblemReporter> slot{u"problem reporter", SlotUse::Optional};
    return slot;
}
inline ProblemReporter* setProblemReporter(ProblemReporter* reporter) {
    return problemReporterSlot().install(reporter);
}

// Reports through the installed reporter; a reporter never fails its caller.
inline void ReportProblem(TextView tag, const Failure& failure) noexcept {
    try {
        if (ProblemReporter* reporter = problemReporterSlot().get()) reporter->report(tag, failure);
    } catch (...) {
    }
}
// Reports the failure currently being handled (call only inside a catch block).
inline void ReportProblem(TextView tag) noexcept {
    try {
        if (ProblemReporter* reporter = problemReporterSlot().get()) reporter->reportCurrentFailure(tag);
    } catch (...) {
    }
}

// The object `p` points at; with none, the "Object required" failure.
template <class T> T& required(T* p) {
    if (!p) throw FailureError(failure_no::ObjectRequired, u"Object required");
    return *p;
}

// Runs `step`; a failure is swallowed and the caller goes on with its next step.
template <class F> bool skipOnFailure(F&& step) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// Runs `body`; on failure reports `tag` and returns `neutral`.
template <class T, class F> T reportOnFailure(TextView tag, T neutral, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        ReportProblem(tag);
        return neutral;
    }
}

// Same for routines without a result; returns false when it reported.
template <class F> bool reportOnFailure(TextView tag, F&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        ReportProblem(tag);
        return false;
    }
}

// Same, with the tag made only when there is a failure to report (for a tag that costs a string).
template <class MakeTag, class F>
requires std::is_invocable_r_v<Text, MakeTag>
bool reportOnFailure(MakeTag&& makeTag, F&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        ReportProblem(makeTag());
        return false;
    }
}

} // namespace kv
