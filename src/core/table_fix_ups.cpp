#include "core/table_fix_ups.h"

namespace kv {

bool leadingCToS(Text& t, bool atStart) {
    bool changed = replaceAllInPlace(t, u" c", u" s");
    changed |= replaceAllInPlace(t, u"'c", u"'s");
    changed |= replaceAllInPlace(t, u"\"c", u"\"s");
    if (atStart && !t.empty() && t[0] == u'c') {
        t[0] = u's';
        changed = true;
    }
    return changed;
}

bool leadingCToS(char16_t* t, std::size_t n, bool atStart) {
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] != u'c') continue;
        if (i == 0 ? atStart : t[i - 1] == u' ' || t[i - 1] == u'\'' || t[i - 1] == u'"') {
            t[i] = u's';
            changed = true;
        }
    }
    return changed;
}

} // namespace kv
