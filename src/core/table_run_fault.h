// Lets a test make the fast table runs fail, to show that their faults reach the caller instead of
// being covered by the plain run.
#pragma once

#include <exception>

namespace kv {

// Every fast run throws `fault` from now on; a null pointer ends that.
void setFastTableRunFault(std::exception_ptr fault);

} // namespace kv
