// The one error reporter: composes the program's informational message and shows it.
#pragma once

#include "base/failure.h"

namespace kv {

// The text ReportProblem shows for `tag` and `failure` (lines separated by a lone CR).
Text composeProblemText(TextView tag, const Failure& failure);

} // namespace kv
