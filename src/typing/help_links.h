// Where the typing main window's links lead: the link labels' pages on the site and the address a
// click on a link of a rich-text page stands for.
#pragma once

#include "base/text.h"

#include <vector>

namespace kv::typing {

// The site's pages a link label (1 to 22) opens, in order; none for another index.
std::vector<Text> labelPages(long index);

// The address of a link reported by its text's first position s and the position e after it (both
// from 0) in the box's text: the link's text when it starts with its scheme, else the text found
// 8 characters before it (or 7 after it, for a scheme inside the link), as the rich-text box's
// link reports ran; the link's text when that start would fall before the text.
Text richTextLinkAddress(TextView boxText, long s, long e);

} // namespace kv::typing
