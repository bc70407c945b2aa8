// Opening the maker's web pages and local files with the desktop's handler.
#pragma once

#include "base/text.h"

namespace kv {

// Opens a web address. Only http and https addresses are opened (anything else gives the shell's
// "no association" result, 31). Greater than 32 on success; a failure of the call reports "b-Hj"
// and gives 0.
long OpenUrl(TextView url);

// Opens a local file given as a path; the shell's result goes to `result`. Reports "DD1" on failure.
void OpenFileWithShell(TextView path, long& result);

// The site address followed by a page path.
Text sitePage(TextView pagePath);

} // namespace kv
