#include "core/string_concat.h"

#include "base/failure.h"

#include <algorithm>
#include <limits>

namespace kv {

void StringConcat::Add(TextView s) {
    const auto n = static_cast<long long>(s.size());
    if (n == 0) return;
    if (lngUsed_ + n > std::numeric_limits<std::int32_t>::max())
        throw FailureError(failure_no::Overflow, u"Overflow");
    if (lngUsed_ + n > lngAllocated_) {
        const long long g = lngAllocSize_ * ((lngUsed_ + n - lngAllocated_) / lngAllocSize_ + 1);
        buffer_.append(std::size_t(g), u' ');
        lngAllocated_ += static_cast<std::int32_t>(g);
    }
    std::copy(s.begin(), s.end(), buffer_.begin() + lngUsed_);
    lngUsed_ += static_cast<std::int32_t>(n);
}

} // namespace kv
