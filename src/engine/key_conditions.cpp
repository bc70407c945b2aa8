#include "engine/key_conditions.h"

namespace kv::engine {

Text LastKeys(const TransliterationEngine& e, int n) {
    Text keys;
    for (int slot = e.word.PhoneticKeyCount - n; slot <= e.word.PhoneticKeyCount - 1; ++slot)
        keys += e.word.PhoneticKeys.at(slot);
    return keys;
}

bool PrecededByNH(const TransliterationEngine& e) {
    return keyAt(e, e.word.PhoneticKeyCount - 3) == u'n' && keyAt(e, e.word.PhoneticKeyCount - 2) == u'H';
}

bool lastKeysAre(const TransliterationEngine& e, int n, std::u16string_view alternatives) {
    const Text keys = LastKeys(e, n);
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = alternatives.find(u'|', start);
        if (alternatives.substr(start, bar - start) == keys) return true;
        if (bar == std::u16string_view::npos) return false;
        start = bar + 1;
    }
}

} // namespace kv::engine
