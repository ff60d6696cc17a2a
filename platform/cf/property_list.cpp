/*
 * Reads and writes the XML property-list form with pugixml. Parsing loads the whole text, requires
 * a <plist> root holding exactly one element, and hands that element to Reader, which walks it
 * recursively into a Value and keeps the first error it meets. Formatting goes the other way:
 * write appends one element per Value under a <plist> node, with string and key texts already
 * escaped by escapedText, and pugixml saves the tree without escaping again. The file functions
 * add only the size limit, the path in parse error messages and FileRef's one-step replacement
 * when writing.
 */
#include "platform/cf/property_list.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <sstream>

#include "platform/cf/file_ref.h"

namespace platform::cf {
namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of one base64 character in kBase64Alphabet order, or -1 for anything else, '=' included;
// decodeBase64 deals with padding itself.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Only the four XML white-space characters; trim uses them for numbers and decodeBase64 skips them
// anywhere in <data>.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Text content of an element that may hold only text (no child elements).
bool elementText(const pugi::xml_node& node, std::string& out) {
    // Starts empty so a reused buffer carries nothing over; text and CDATA pieces are joined in
    // order, so "a<![CDATA[b]]>c" gives "abc", and child nodes of other kinds are skipped.
    out.clear();
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element) {
            return false;
        }
    }
    return true;
}

// Builds an error message from pieces; string_view parts need no std::string made for each piece
// first.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}

// Text for element content, escaped here rather than by pugixml: markup characters and every
// control character but tab and line feed become character references, so the text reads back
// exactly (a parser folds a raw carriage return into a line feed). A string ends at its first NUL,
// which XML cannot carry.
std::string escapedText(std::string_view text) {
    // Everything from the first NUL on is dropped (find gives npos when there is none, which keeps
    // the whole text). Example: "a\rb<" becomes "a&#13;b&lt;"; tab and line feed stay raw, and
    // bytes from 0x80 up pass unchanged, so UTF-8 sequences come through whole.
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (byte < 0x20 && c != '\t' && c != '\n')
            out += "&#" + std::to_string(byte) + ";";
        else
            out += c;
    }
    return out;
}

// Turns one value element and everything under it into a Value; error holds the message of the
// first failure, and later failures do not replace it.
class Reader {
public:
    // Reads one value element into `out`; false (and `error` set) when it is not valid.
    bool read(const pugi::xml_node& node, int depth, Value& out) {
        // parsePropertyList starts at depth 1 and each array item or dict value adds 1, so with
        // the limit of 64 the 64th nested level still reads and the 65th fails; this also bounds
        // the recursion.
        if (depth > kMaxPropertyListDepth) return fail("nesting deeper than the limit");
        const std::string_view name = node.name();
        if (name == "dict") return readDict(node, depth, out);
        if (name == "array") {
            Array items;
            for (const pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                // The item is added first and read in place; on failure out is left untouched.
                items.emplace_back();
                if (!read(child, depth + 1, items.back())) return false;
            }
            out = Value(std::move(items));
            return true;
        }
        if (name == "true" || name == "false") {
            // Any child at all, even text, makes <true/> or <false/> invalid.
            if (node.first_child()) return fail(joined({"<", name, "> must be empty"}));
            out = Value(name == "true");
            return true;
        }
        std::string text;
        if (!elementText(node, text)) return fail(joined({"<", name, "> may hold text only"}));
        if (name == "string") {
            out = Value(std::move(text));
            return true;
        }
        if (name == "integer") {
            const std::string_view t = trim(text);
            std::int64_t v = 0;
            const char* first = t.data();
            const char* last = t.data() + t.size();
            // from_chars takes no leading '+', so one is stepped over here: "+42" reads as 42,
            // while "", "42x" or a value outside int64 fail, since ptr must reach the end and ec
            // must be clear.
            if (!t.empty() && *first == '+') ++first;
            const auto [ptr, ec] = std::from_chars(first, last, v);
            if (t.empty() || ec != std::errc{} || ptr != last)
                return fail(joined({"bad integer \"", t, "\""}));
            out = Value(v);
            return true;
        }
        if (name == "real") {
            const std::string_view t = trim(text);
            double v = 0;
            // The whole trimmed text must be one number: "1.5" gives 1.5, "1.5e" fails.
            const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (t.empty() || ec != std::errc{} || ptr != t.data() + t.size())
                return fail(joined({"bad real \"", t, "\""}));
            out = Value(v);
            return true;
        }
        if (name == "data") {
            // decodeBase64 skips white space itself, so the text is passed untrimmed.
            auto bytes = decodeBase64(text);
            if (!bytes) return fail("bad base64 in <data>");
            out = Value(std::move(*bytes));
            return true;
        }
        // A <key> outside a <dict> also ends here, as an unknown element.
        return fail(joined({"unknown element <", name, ">"}));
    }

    std::string error;

private:
    // Only the first message is kept; callers just return false after a nested failure, so the
    // innermost cause is what gets reported.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Keys and values must alternate: a <key> sets haveKey and the next element is its value,
    // while two keys in a row, a value with no key, a repeated key or a key left over at the end
    // fail. Key text is used untrimmed; values sit one level deeper than the dict.
    bool readDict(const pugi::xml_node& node, int depth, Value& out) {
        Dictionary entries;
        std::string key;
        bool haveKey = false;
        for (const pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "key") {
                if (haveKey) return fail(joined({"<key> \"", key, "\" has no value"}));
                if (!elementText(child, key)) return fail("<key> may hold text only");
                if (entries.count(key)) return fail(joined({"duplicate key \"", key, "\""}));
                haveKey = true;
                continue;
            }
            if (!haveKey) return fail("value without <key> in <dict>");
            Value item;
            if (!read(child, depth + 1, item)) return false;
            entries.emplace(std::move(key), std::move(item));
            // Cleared after the move so the next key starts from a known empty string.
            key.clear();
            haveKey = false;
        }
        if (haveKey) return fail(joined({"<key> \"", key, "\" has no value"}));
        out = Value(std::move(entries));
        return true;
    }
};

// Appends one element per Value under parent, recursing along the Value's nesting. Strings and
// keys are escaped here because formatPropertyList saves with format_no_escapes.
void write(pugi::xml_node parent, const Value& value) {
    switch (value.type()) {
        case Value::Type::string:
            parent.append_child("string").text().set(escapedText(*value.string()).c_str());
            break;
        case Value::Type::integer:
            parent.append_child("integer").text().set(std::to_string(*value.integer()).c_str());
            break;
        case Value::Type::real: {
            char buffer[64];
            const double v = *value.real();
            // Non-finite reals have no property-list form; they are written as 0.
            const auto [ptr, ec] =
                std::to_chars(buffer, buffer + sizeof buffer - 1, std::isfinite(v) ? v : 0.0);
            *(ec == std::errc{} ? ptr : buffer) = '\0';
            parent.append_child("real").text().set(buffer);
            break;
        }
        case Value::Type::boolean:
            // Booleans are written as empty elements, which is what Reader::read demands of them.
            parent.append_child(*value.boolean() ? "true" : "false");
            break;
        case Value::Type::data:
            parent.append_child("data").text().set(encodeBase64(*value.data()).c_str());
            break;
        case Value::Type::array: {
            pugi::xml_node node = parent.append_child("array");
            for (const Value& item : *value.array())
                write(node, item);
            break;
        }
        case Value::Type::dictionary: {
            pugi::xml_node node = parent.append_child("dict");
            for (const auto& [key, item] : *value.dictionary()) {
                node.append_child("key").text().set(escapedText(key).c_str());
                write(node, item);
            }
            break;
        }
    }
}

}  // namespace

std::string encodeBase64(const Data& bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Whole three-byte groups only; i + 2 < size keeps the third read in range.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    // One or two bytes remain: two give three characters and one '=', one gives two characters and
    // "==". Example: "Ma" (0x4D 0x61) makes n = 0x4D6100, digits 19, 22 and 4, so "TWE=".
    if (i < bytes.size()) {
        std::uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Each character adds 6 bits and a byte comes out whenever 8 are pending; at most 12 bits are ever
// pending, so high bits lost from the unsigned shift do not matter. "TWE=": T and W give 12 bits
// and emit 0x4D with 4 left, E brings 10 and emits 0x61, '=' adds nothing.
std::optional<Data> decodeBase64(std::string_view text) {
    Data out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    int padding = 0;
    int symbols = 0;
    for (const char c : text) {
        if (isSpace(c)) continue;
        // Padding counts as a symbol so the group of four still adds up, but no digit may come
        // after it.
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after the padding
        const int digit = base64Digit(c);
        if (digit < 0) return std::nullopt;
        ++symbols;
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    // Padding is required: "TWE" has 3 symbols and fails, as does anything with more than two '='.
    if (padding > 2 || symbols % 4 != 0) return std::nullopt;
    return out;
}

PropertyListResult parsePropertyList(std::string_view xml) {
    PropertyListResult result;
    // encoding_utf8 makes pugixml read the bytes as UTF-8 whatever the declaration says.
    pugi::xml_document doc;
    // No DOCTYPE handling and no entity expansion beyond the XML built-ins.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = std::string("not well-formed XML: ") + parsed.description() + " at offset " +
                       std::to_string(parsed.offset);
        return result;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "plist") {
        result.error = "the root element is not <plist>";
        return result;
    }
    pugi::xml_node top;
    // Exactly one element child is allowed; text and other nodes around it are ignored.
    for (const pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (top) {
            result.error = "<plist> holds more than one value";
            return result;
        }
        top = child;
    }
    if (!top) {
        result.error = "<plist> is empty";
        return result;
    }
    Reader reader;
    Value value;
    // Depth 1 for the top value, the start of the count Reader::read checks.
    if (reader.read(top, 1, value))
        result.value = std::move(value);
    else
        result.error = reader.error;
    return result;
}

PropertyListResult readPropertyListFile(const std::filesystem::path& path) {
    std::string error;
    // Files over kMaxPropertyListFileSize are refused before parsing; readData's message is passed
    // on unchanged, while parse errors get the path in front, as "path: message".
    const auto bytes = FileRef(path).readData(&error, kMaxPropertyListFileSize);
    if (!bytes) {
        PropertyListResult result;
        result.error = error;
        return result;
    }
    PropertyListResult result = parsePropertyList(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!result) result.error = joined({path.string(), ": ", result.error});
    return result;
}

// A declaration, then <plist version="1.0"> with the value inside; nested elements are indented
// with tabs.
std::string formatPropertyList(const Value& value) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    write(plist, value);
    std::ostringstream out;
    // Texts are escaped as they are added (escapedText); the rest is plain ASCII.
    doc.save(out, "\t", pugi::format_default | pugi::format_no_escapes, pugi::encoding_utf8);
    return out.str();
}

bool writePropertyListFile(const Value& value, const std::filesystem::path& path,
                           std::string* error) {
    // All text is built in memory first; writeData then replaces the file in one step, and its
    // message comes back through error.
    const std::string text = formatPropertyList(value);
    return FileRef(path).writeData(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

}  // namespace platform::cf
