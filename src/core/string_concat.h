// Builds a long text from many short pieces: the buffer grows in whole steps, so a run of short
// appends reallocates at most once per step.
#pragma once

#include "base/text.h"

#include <cstdint>

namespace kv {

class StringConcat {
  public:
    void Add(TextView strAddString);
    Text GetStr() const { return buffer_.substr(0, std::size_t(lngUsed_)); }

    std::int32_t lngAllocated() const { return lngAllocated_; }
    std::int32_t lngUsed() const { return lngUsed_; }
    std::int32_t lngAllocSize() const { return lngAllocSize_; }

  private:
    Text buffer_;
    std::int32_t lngAllocated_ = 0;
    std::int32_t lngUsed_ = 0;
    std::int32_t lngAllocSize_ = 1000;
};

} // namespace kv
