// Rich-text files into Qt's text boxes: the model of platform/rich_text.h becomes a QTextDocument,
// and the boxes' links open through the shell layer, web addresses only.
#pragma once

#include "base/text.h"
#include "platform/rich_text.h"

class QTextBrowser;
class QTextDocument;
class QTextEdit;

namespace kv::platform {

// Replaces the document's content with the model. Sizes and colours are the runs' own; the font
// family stays the document's default.
void fillTextDocument(QTextDocument& doc, const RichTextDocument& model);

// Loads an RTF file into the box (its text replaced); false, leaving the box as it was, when the
// file cannot be read.
bool loadRichTextFile(QTextEdit& box, TextView path);

// Opens a link's target when it is an http or https address; anything else (files, scripts,
// other schemes) is refused. True when the shell opened it.
bool openRichTextLink(TextView target);

// The browser keeps its page on a click and hands the link to openRichTextLink instead.
void routeLinksToShell(QTextBrowser& browser);

} // namespace kv::platform
