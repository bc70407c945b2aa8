#include "lfk/lfk_names.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {

constexpr TextView MapFilePrefix = u"KorvelPlus-";
constexpr TextView BuiltInTamilKey = u"Tamil-Unicode-PhoneticTransliteration";

} // namespace

Text lfkLanguagePart(TextView key) {
    const auto first = key.find(u'-');
    return Text(first == TextView::npos ? key : key.substr(0, first));
}

Text lfkKeyboardLayoutPart(TextView key) {
    const auto last = key.rfind(u'-');
    return last == TextView::npos ? Text() : Text(key.substr(last + 1));
}

Text lfkFontEncodingPart(TextView key) {
    const auto first = key.find(u'-');
    const auto last = key.rfind(u'-');
    if (first == TextView::npos || last == first) return Text();
    return Text(key.substr(first + 1, last - first - 1));
}

bool IsValidLfkMapFileName(TextView name) {
    bool valid = true;
    try {
        const std::vector<Text> parts = split(name, u"-");
        if (parts.size() != 4) return valid = false;
        if (name.size() < 4) return valid = false;
        const Text extension = toLowerAscii(name.substr(name.size() - 4));
        if (extension != u".txt" && extension != u".xml") return valid = false;
        if (extension == u".xml" && contains(name, BuiltInTamilKey)) return valid = false;
        // Legacy-font data is Tamil only: the language part must be exactly "Tamil".
        if (extension == u".txt" && name.find(u"-Tamil-") != 10) return valid = false;
        for (int i = 0; i < 3; ++i)
            if (trimSpaces(parts[i]) != parts[i]) return valid = false;
        const auto first = name.find(u'-');
        const auto second = name.find(u'-', 11);
        const auto last = name.rfind(u'-');
        if (first != 10 || second == TextView::npos || second <= first + 1 || last <= second + 1)
            return valid = false;
        return valid;
    } catch (...) {
        ReportProblem(u"LFFNI-Order");
        return valid;
    }
}

bool isListableLfkKey(TextView key) {
    if (key.empty() || key.find(u'/') != TextView::npos || key.find(u'\\') != TextView::npos ||
        key.find(u'\0') != TextView::npos)
        return false;
    const Text name = Text(MapFilePrefix) + Text(key);
    return IsValidLfkMapFileName(name + u".xml") || IsValidLfkMapFileName(name + u".txt");
}

} // namespace kv::lfk
