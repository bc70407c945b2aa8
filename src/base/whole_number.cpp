#include "base/whole_number.h"

#include "base/twips.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kv {

bool wholeNumberOf(TextView text, long& out) {
    const std::string s = toUtf8(trimSpaces(text));
    if (s.empty() || s.find_first_not_of("+-.0123456789") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return false;
    out = roundHalfEven(v);
    return true;
}

double leadingNumberOf(TextView text) {
    const std::string s = toUtf8(trimSpaces(text));
    std::size_t n = 0;
    while (n < s.size() && (std::isdigit(static_cast<unsigned char>(s[n])) || s[n] == '.' ||
                            (n == 0 && (s[n] == '-' || s[n] == '+'))))
        ++n;
    const double v = std::strtod(s.substr(0, n).c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

} // namespace kv
