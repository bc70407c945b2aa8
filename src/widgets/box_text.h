// How the text boxes give and take their text: exactly as held (no-break spaces stay), with every
// line break given back as CR LF and any line break taken.
#pragma once

#include "base/text.h"

#include <QString>

class QTextDocument;

namespace kv::widgets {

// The document's text with each paragraph or line separator as CR LF.
Text boxText(const QTextDocument& document);
// The text with its CR LF and lone CR line breaks as LF, as a box holds them.
QString boxInput(TextView text);

} // namespace kv::widgets
