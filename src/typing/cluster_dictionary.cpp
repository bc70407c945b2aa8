#include "typing/cluster_dictionary.h"

#include "base/failure.h"
#include "core/embedded_table.h"
#include "typing/typing_state.h"

namespace kv::typing {

namespace {

constexpr char16_t Virama = u'\u0BCD';
constexpr char16_t Zwnj = u'\u200C';

bool isTamilRunUnit(char16_t c) {
    return (c >= u'\u0B81' && c <= u'\u0BCD') || c == Zwnj;
}

bool isSign(char16_t c) {
    return c >= u'\u0BBE' && c <= Virama;
}

Text dashed(TextView cluster) {
    Text t(cluster);
    for (char16_t& c : t)
        if (c == Zwnj) c = u'-';
    return t;
}

// 1-based position of the first virama at or after `from` (1-based), 0 when none.
std::size_t viramaAt(TextView t, std::size_t from = 1) {
    const auto at = t.find(Virama, from - 1);
    return at == TextView::npos ? 0 : at + 1;
}

} // namespace

void ClusterDictionary::load(TextView tableText) {
    keys_.clear();
    const std::vector<Text> lines = split(tableText, u"\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<Text> fields = split(lines[i], u" ");
        const Text key = toLowerAscii(dashed(fields[0]));
        if (fields.size() < 2 || keys_.count(key) != 0) {
            try {
                if (fields.size() < 2) throw FailureError(9, u"Subscript out of range");
                throw FailureError(457, u"This key is already associated with an element of this collection");
            } catch (...) {
                ReportProblem(u"RT2-Srt " + numberText(long(i)));
            }
            return;
        }
        keys_.emplace(key, fields[1]);
    }
}

Text ClusterDictionary::GetRT(TextView cluster) const {
    const auto it = keys_.find(toLowerAscii(Text(cluster)));
    return it == keys_.end() ? Text() : it->second;
}

Text ReverseTransliterateContext(Text& tail, const ClusterDictionary& d) {
    auto keys = [&](TextView units) { return d.GetRT(units); };
    if (tail.size() > 6) tail.erase(0, tail.size() - 6);
    std::size_t start = tail.size();
    while (start > 0 && isTamilRunUnit(tail[start - 1]))
        --start;
    if (start == tail.size()) return {};
    tail.erase(0, start);
    const TextView t = tail;
    const std::size_t n = t.size();
    // Units from..to, 1-based and inclusive.
    auto units = [&](std::size_t from, std::size_t to) { return t.substr(from - 1, to - from + 1); };
    if (n == 1) return keys(t);
    if (n == 2) return isSign(t[1]) ? keys(t) : keys(units(1, 1)) + keys(units(2, 2));
    auto keep = [&](std::size_t from) {
        Text kept(t.substr(from - 1));
        tail = kept;
    };
    const TextView kssh = KsshCluster, kssha = KsshaCluster;
    const bool last5Kssh = n == 6 && units(2, 6) == kssh;
    const bool first5Kssh = n == 6 && units(1, 5) == kssh;
    if (n == 5 && t == kssh) return u"csh";
    if (n == 6 && t == NhtrCluster) return u"nHTr";
    if (last5Kssh) {
        tail = Text(kssh);
        return u"csh";
    }
    if (first5Kssh) {
        const Text k = keys(units(6, 6));
        keep(6);
        return k;
    }
    if (n == 4 && t == kssha) return u"csha";
    if (n == 5) {
        if (units(2, 5) == kssha) {
            tail = Text(kssha);
            return u"csha";
        }
        if (units(1, 4) == kssha) {
            if (isSign(t[4])) return keys(dashed(units(1, 4)) + Text(units(5, 5)));
            const Text k = keys(units(5, 5));
            keep(5);
            return k;
        }
    }
    if (n == 6) {
        if (units(3, 6) == kssha) {
            tail = Text(kssha);
            return u"csha";
        }
        if (units(1, 4) == kssha) {
            Text k;
            if (isSign(t[4]))
                k = keys(units(6, 6));
            else if (isSign(t[5]))
                k = keys(units(5, 6));
            else
                k = keys(units(5, 5)) + keys(units(6, 6));
            if (isSign(t[4]))
                keep(6);
            else
                keep(5);
            return k;
        }
        if (units(2, 5) == kssha) {
            Text k;
            if (isSign(t[5])) {
                k = keys(dashed(units(2, 5)) + Text(units(6, 6)));
                keep(2);
            } else {
                k = keys(units(6, 6));
                keep(6);
            }
            return k;
        }
    }
    // The general rule.
    if (viramaAt(t) == 0) return keys(units(n - 1, n - 1)) + keys(units(n, n));
    keep(n > 4 ? n - 3 : 1);
    const TextView s = tail;
    const auto part = [&](std::size_t from, std::size_t to) {
        return keys(s.substr(from - 1, to - from + 1));
    };
    const std::size_t p = viramaAt(s);
    if (s.size() >= 4) {
        const std::size_t q = p == 0 ? 0 : viramaAt(s, p + 1);
        if (p == 2 && (q == 4 || q == 0)) return part(1, 2) + part(3, 4);
        if (p == 3) {
            const Text k = part(2, 3) + part(4, 4);
            tail = Text(s.substr(1));
            return k;
        }
        if (p == 4) return part(1, 2) + part(3, 4);
        return {};
    }
    if (p == 3) return part(1, 1) + part(2, 3);
    if (p == 2) return part(1, 2) + part(3, 3);
    return {};
}

Text EmbeddedClusterContext::GetRT(TextView cluster) {
    return dictionary().GetRT(cluster);
}

Text EmbeddedClusterContext::ReverseTransliterateContext() {
    return typing::ReverseTransliterateContext(typingState().word.tail(), dictionary());
}

const ClusterDictionary& EmbeddedClusterContext::dictionary() {
    if (!loaded_) {
        loaded_ = true;
        Text table;
        if (LoadResourceText(105, u"ROVASH", table)) dictionary_.load(table);
    }
    return dictionary_;
}

} // namespace kv::typing
