#include "widgets/box_text.h"

#include "platform/qt/qt_text.h"

#include <QTextDocument>

namespace kv::widgets {

Text boxText(const QTextDocument& document) {
    // toRawText keeps U+00A0 (toPlainText would turn it into a space); blocks end in U+2029.
    const Text t = platform::fromQ(document.toRawText());
    Text out;
    out.reserve(t.size() + t.size() / 16);
    for (char16_t c : t) {
        if (c == u'\u2029' || c == u'\u2028' || c == u'\n')
            out += u"\r\n";
        else
            out.push_back(c);
    }
    return out;
}

QString boxInput(TextView text) {
    return platform::toQ(replaceAll(replaceAll(text, u"\r\n", u"\n"), u"\r", u"\n"));
}

} // namespace kv::widgets
