// Reading the command lines of the stand-in tools: the walk over the arguments, an option's value,
// and the numbers the options take. Each tool keeps its own options and messages.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

// The arguments front to back: each option in turn, and the values that follow it.
class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

    // The next option, or nothing after the last.
    const std::string* next() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

    // The argument after the option just read, taken as its value; false when there is none.
    bool value(std::string* out) {
        if (next_ >= args_.size()) return false;
        *out = args_[next_++];
        return true;
    }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
};

// Whole text as a decimal int.
inline bool parseInt(std::string_view text, int* out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// Whole text as a finite number.
inline bool parseDouble(std::string_view text, double* out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc{} && ptr == text.data() + text.size() && std::isfinite(*out);
}

// Whole text as a number in decimal, or in hexadecimal after "0x".
inline std::optional<long> parseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// parseNumber's number when it lies within [low, high], else nothing.
inline std::optional<long> parseNumberIn(std::string_view text, long low, long high) {
    const auto n = parseNumber(text);
    if (!n || *n < low || *n > high) return std::nullopt;
    return n;
}

// Where a parse gives up: sets `error` (when asked for) and returns nothing.
template <typename Result>
std::optional<Result> fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return std::nullopt;
}

// A tool's command line as the tools take it: arguments not understood end the tool with 64 (a
// usage error), the reason and the usage on standard error; --help ends it with 0, the usage on
// standard output. Nothing then, and `exitCode` set; else the options. `Options` has `help`.
template <typename Options, typename Parse, typename Usage>
std::optional<Options> takeCommandLine(const char* tool, int argc, char** argv, Parse parse,
                                       Usage usage, int* exitCode) {
    std::string error;
    std::optional<Options> options = parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", tool, error.c_str(), std::string(usage()).c_str());
        *exitCode = 64;
        return std::nullopt;
    }
    if (options->help) {
        std::printf("%s", std::string(usage()).c_str());
        *exitCode = 0;
        return std::nullopt;
    }
    return options;
}

}  // namespace cmdline
