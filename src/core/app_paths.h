// Where the program file lives; the data folder "Rizu" stands beside it.
#pragma once

#include "base/text.h"

namespace kv {

// The folder of the program file, without a trailing "/". Found from the running executable on
// first use; tests point it at a temporary folder.
Text programFolder();
void setProgramFolder(TextView folder);

// programFolder() + "/Rizu/".
Text rizuFolder();

} // namespace kv
