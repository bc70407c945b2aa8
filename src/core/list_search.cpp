/*
 * Matches list items against typed text without regard to letter case and removes case-only
 * duplicates from a list of font family names. foldCase maps capitals to small letters for ASCII,
 * Latin-1, Latin Extended-A, basic Greek and Cyrillic, and leaves every other unit as it is; the
 * other functions compare texts unit by unit through it.
 */
#include "core/list_search.h"

#include <unordered_set>

namespace kv {

char16_t foldCase(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 32);
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x178 &&
        c != 0x17F) {
        // Latin Extended-A pairs capitals and small letters on alternate code points; the run
        // from U+0139 to U+0148 and from U+0179 pairs on the odd ones.
        const bool oddRun = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // For example, U+0100 is even outside the odd run and becomes U+0101, while U+0139 is odd
        // inside it and becomes U+013A.
        if (oddRun ? (c % 2 == 1) : (c % 2 == 0)) return char16_t(c + 1);
        return c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 32);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    // This range maps 80 up rather than 32, so U+0400 becomes U+0450.
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return c;
}

bool equalsFolded(TextView a, TextView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

bool startsWithFolded(TextView text, TextView prefix) {
    return text.size() >= prefix.size() && equalsFolded(text.substr(0, prefix.size()), prefix);
}

// Gives the first matching index; an empty text matches index 0 of any non-empty list, and -1
// means none.
int findItemPrefix(const std::vector<Text>& items, TextView text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (startsWithFolded(items[i], text)) return int(i);
    return -1;
}

int findItemExact(const std::vector<Text>& items, TextView text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (equalsFolded(items[i], text)) return int(i);
    return -1;
}

std::vector<Text> fontListEntries(const std::vector<Text>& families) {
    std::vector<Text> out;
    std::unordered_set<Text> seen;
    for (const Text& name : families) {
        // Empty names and names beginning with '@' are dropped; for names that fold alike, only
        // the first spelling is kept, in input order.
        if (name.empty() || name[0] == u'@') continue;
        Text key;
        key.reserve(name.size());
        for (char16_t c : name)
            key.push_back(foldCase(c));
        if (seen.insert(key).second) out.push_back(name);
    }
    return out;
}

} // namespace kv
