// A value as the samples pass it around: a field of a record, a job's operand or result. Empty is
// a value nothing has set (a field of an appended record); Null is SQL's NULL.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <variant>

namespace kv::samples {

struct Empty {
    bool operator==(const Empty&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

using Variant = std::variant<Empty, Null, std::int64_t, double, Text>;

inline bool isEmpty(const Variant& v) {
    return std::holds_alternative<Empty>(v);
}
inline bool isNull(const Variant& v) {
    return std::holds_alternative<Null>(v);
}
inline bool isNumber(const Variant& v) {
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
}

// The value as text: Empty and Null give "", a whole number its digits, a real number the shortest
// text that reads back the same.
Text variantText(const Variant& v);

// SQL's order of values: Empty and Null first, then numbers by size, then texts by code point.
int compareVariants(const Variant& a, const Variant& b);
// The order of two texts by code point (<0, 0, >0), as SQLite orders UTF-8 texts.
int compareTexts(TextView a, TextView b);
// The order of two numbers: whole numbers exactly, otherwise as reals.
int compareNumbers(std::int64_t a, std::int64_t b);
int compareNumbers(double a, double b);

} // namespace kv::samples
