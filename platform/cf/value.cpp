/*
 * Implements the numeric conversions of Value, a name for each Value::Type, and typed look-ups
 * into a Dictionary. Every findX helper goes through find and then Value's typed accessor. So a
 * missing key and a key holding another type both give null, or nothing for findInt32.
 */
#include "platform/cf/value.h"

#include <cmath>
#include <limits>

namespace platform::cf {

std::optional<double> Value::number() const {
    // Integers beyond 2^53 round to the nearest double, e.g. 9007199254740993 comes back as
    // 9007199254740992.
    if (const auto* i = integer()) return static_cast<double>(*i);
    if (const auto* r = real()) return *r;
    return std::nullopt;
}

std::optional<std::int32_t> Value::int32() const {
    if (const auto* i = integer()) {
        if (*i < std::numeric_limits<std::int32_t>::min() ||
            *i > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(*i);
    }
    if (const auto* r = real()) {
        // A real is accepted only when it is finite and whole: 3.0 gives 3, while 3.5, infinity
        // and NaN give nothing.
        if (!std::isfinite(*r) || std::trunc(*r) != *r) return std::nullopt;
        // The range check follows the whole-number check, so 2147483648.0 is refused here instead
        // of reaching a cast whose result would be undefined.
        if (*r < std::numeric_limits<std::int32_t>::min() ||
            *r > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(*r);
    }
    return std::nullopt;
}

const char* typeName(Value::Type type) {
    switch (type) {
        case Value::Type::string:
            return "string";
        case Value::Type::integer:
            return "integer";
        case Value::Type::real:
            return "real";
        case Value::Type::boolean:
            return "boolean";
        case Value::Type::data:
            return "data";
        case Value::Type::array:
            return "array";
        case Value::Type::dictionary:
            return "dictionary";
    }
    // Reached only for a Type value outside the seven enumerators, such as one made by a cast,
    // since the switch names all seven.
    return "unknown";
}

const Value* find(const Dictionary& dict, std::string_view key) {
    // The map's std::less<> comparator lets find take the string_view directly without building a
    // std::string key.
    const auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

const std::string* findString(const Dictionary& dict, std::string_view key) {
    const Value* v = find(dict, key);
    return v ? v->string() : nullptr;
}

const Data* findData(const Dictionary& dict, std::string_view key) {
    const Value* v = find(dict, key);
    return v ? v->data() : nullptr;
}

const Dictionary* findDictionary(const Dictionary& dict, std::string_view key) {
    const Value* v = find(dict, key);
    return v ? v->dictionary() : nullptr;
}

const Array* findArray(const Dictionary& dict, std::string_view key) {
    const Value* v = find(dict, key);
    return v ? v->array() : nullptr;
}

std::optional<std::int32_t> findInt32(const Dictionary& dict, std::string_view key) {
    const Value* v = find(dict, key);
    // An integer outside 32-bit range or a fractional real gives nothing, the same answer as a
    // missing key.
    return v ? v->int32() : std::nullopt;
}

}  // namespace platform::cf
