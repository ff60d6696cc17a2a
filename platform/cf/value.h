// Property-list values: strings, integers, reals, booleans, data, arrays and dictionaries as one
// value type. Copies are deep; nothing is reference counted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::cf {

class Value;
using Data = std::vector<std::uint8_t>;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;

class Value {
public:
    enum class Type { string, integer, real, boolean, data, array, dictionary };

    Value() : mValue(std::string{}) {}
    Value(std::string text) : mValue(std::move(text)) {}
    Value(const char* text) : mValue(std::string(text ? text : "")) {}
    Value(std::string_view text) : mValue(std::string(text)) {}
    Value(std::int64_t number) : mValue(number) {}
    Value(std::int32_t number) : mValue(static_cast<std::int64_t>(number)) {}
    Value(std::uint32_t number) : mValue(static_cast<std::int64_t>(number)) {}
    Value(double number) : mValue(number) {}
    Value(bool flag) : mValue(flag) {}
    Value(Data bytes) : mValue(std::move(bytes)) {}
    Value(Array items) : mValue(std::move(items)) {}
    Value(Dictionary entries) : mValue(std::move(entries)) {}

    Type type() const { return static_cast<Type>(mValue.index()); }

    // Each accessor answers null when the value holds another type.
    const std::string* string() const { return std::get_if<std::string>(&mValue); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&mValue); }
    const double* real() const { return std::get_if<double>(&mValue); }
    const bool* boolean() const { return std::get_if<bool>(&mValue); }
    const Data* data() const { return std::get_if<Data>(&mValue); }
    const Array* array() const { return std::get_if<Array>(&mValue); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&mValue); }
    Array* array() { return std::get_if<Array>(&mValue); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&mValue); }

    // An integer or a real as a double.
    std::optional<double> number() const;
    // An integer (or a real without fraction) that fits 32 bits.
    std::optional<std::int32_t> int32() const;

    friend bool operator==(const Value& a, const Value& b) { return a.mValue == b.mValue; }

private:
    std::variant<std::string, std::int64_t, double, bool, Data, Array, Dictionary> mValue;
};

const char* typeName(Value::Type type);

// Dictionary look-ups by key; null when the key is missing or holds another type.
const Value* find(const Dictionary& dict, std::string_view key);
const std::string* findString(const Dictionary& dict, std::string_view key);
const Data* findData(const Dictionary& dict, std::string_view key);
const Dictionary* findDictionary(const Dictionary& dict, std::string_view key);
const Array* findArray(const Dictionary& dict, std::string_view key);
std::optional<std::int32_t> findInt32(const Dictionary& dict, std::string_view key);

}  // namespace platform::cf
