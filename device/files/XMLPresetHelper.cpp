// The XML preset file: the writer (text built from the parameter objects) and the reader (pugixml
// tree walked into the preset name and the parameter entries).
#include "device/files/XMLPresetHelper.h"

#include <pugixml.hpp>

#include <charconv>
#include <climits>
#include <cstdint>
#include <span>
#include <system_error>

#include "device/params/XParamInfoBase.h"
#include "device/params/XParamVanta.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "platform/cf/file_ref.h"
#include "platform/cf/mac_roman.h"
#include "platform/cf/utf8.h"
#include "platform/trace/trace.h"

namespace {

// Positions a preset's entries may carry: global, processor 1, processor 2.
constexpr int kFirstPresetPosition = kPosition_Global;
constexpr int kLastPresetPosition = kPosition_Proc2;
// Upper bound of a device parameter ID read from a file; the reader also needs the ID above zero,
// so an entry written with ID 0 under writeUnmapped is dropped when read back.
constexpr int kMaxDeviceParamID = 0xFFFF;
// Deeper trees are not printed.
constexpr int kMaxShownDepth = 32;

// Covers the same six characters as std::isspace in the C locale, without depending on the locale
// or on the sign of char.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Narrows the view in place without copying, so the result points into the caller's text and must
// not outlive it; "  Lead \n" gives "Lead", and an all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name as element text: real UTF-8 (a byte that is not UTF-8 becomes '?'), markup characters
// escaped, and control characters, which XML cannot carry, left out.
std::string EscapeName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 16);
    while (!name.empty()) {
        const std::size_t n = platform::cf::utf8SequenceLength(name);
        // A length of 0 means the byte starts no valid sequence; only that one byte is replaced
        // and skipped, so the following bytes are examined afresh.
        if (n == 0) {
            out += '?';
            name.remove_prefix(1);
            continue;
        }
        // A one-byte sequence is ASCII; the five markup characters become entities, and bytes
        // below 0x20 other than tab are dropped, so "A\nB" becomes "AB".
        if (n == 1) {
            const char c = name[0];
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\'':
                    out += "&apos;";
                    break;
                default:
                    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
                    break;
            }
        } else {
            // A valid multi-byte sequence is copied unchanged.
            out.append(name.substr(0, n));
        }
        name.remove_prefix(n);
    }
    return out;
}

}  // namespace

XMLPresetHelper::XMLPresetHelper(device::PresetLibrary* library, FileFormat format)
    : mLibrary(library), mFormat(std::move(format)) {}

// --- writing ---

void XMLPresetHelper::AddXML_Int(int value, std::string& text) {
    // Sixteen characters hold any int of up to 32 bits, the longest being "-2147483648" at 11; if
    // the conversion fails, nothing is appended.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    if (ec == std::errc()) text.append(digits, end);
}

void XMLPresetHelper::AddXML_Parameter(int auIndex, std::string& text) {
    XParamVanta* param = mLibrary ? mLibrary->GetParamObj(auIndex) : nullptr;
    // Without a library or an object for the index the entry is traced and left out, so the file
    // is still written, one Param shorter.
    if (!param) {
        platform::trace("ERROR AddXML_Parameter NULL paramID=%d      \n", auIndex);
        return;
    }
    const int id = param->GetQELParamID();
    if (id == 0 && !mFormat.writeUnmapped) return;  // not mapped for the current effect
    const int value = param->GetValueOrID();
    // A type selector whose position has no type would put type 0 into the unit's program.
    if (param->GetKind() == kParamKind_TypeSelector && value == 0) {
        platform::trace("XMLPresetHelper::AddXML_Parameter  index=%d has no type; left out \n",
                        auIndex);
        return;
    }
    // ID, Position and Value are written in this order, but the reader matches children by name,
    // so their order in a file does not matter.
    text += "<Param> \n<ID>";
    AddXML_Int(id, text);
    text += "</ID> \n<Position>";
    AddXML_Int(param->GetPosition(), text);
    text += "</Position> \n<Value>";
    AddXML_Int(value, text);
    text += "</Value> \n</Param> \n";
}

// Each condition bit is tested on its own, and the entry is stored only if every set bit's
// condition holds; an entry with no bits is stored whenever a library exists, and kStoreIfMapped
// stores the entry when the slot has no object.
bool XMLPresetHelper::Stores(const PresetFileEntry& entry) {
    if (!mLibrary) return false;
    const unsigned c = entry.conditions;
    if ((c & kStoreIfTempo1) && !mLibrary->GetTempoFlag(0)) return false;
    if ((c & kStoreIfTempo2) && !mLibrary->GetTempoFlag(1)) return false;
    if ((c & kStoreIfTwoEngines) && mLibrary->IsRoutingWholeDNA()) return false;
    if (c & kStoreIfMapped) {
        const XParamVanta* param = mLibrary->GetParamObj(entry.slot);
        if (param && param->GetQELParamID() == 0) return false;
    }
    return true;
}

// The document is built by string concatenation; only the name goes through EscapeName, while the
// root name and schema version from the format are inserted as they are and must already be valid
// XML.
std::string XMLPresetHelper::BuildPresetXML() {
    std::string text;
    text.reserve(2048);
    text += "<?xml version=\"1.0\" encoding=\"utf-8\"?>  \n";
    text += '<';
    text += mFormat.rootName;
    text += " SchemaVersion=\"";
    text += mFormat.schemaVersion;
    text += "\" xmlns=\"";
    text += kPresetXMLNamespace;
    text += "\">   \n";

    std::string name;
    // With no library the name stays empty and an empty Name element is written.
    if (mLibrary) mLibrary->FillInToneNameForFile(name);
    text += "<Name>";
    // Trimming comes before escaping, so only literal blanks at the ends are removed; tabs inside
    // the name survive escaping.
    text += EscapeName(mFormat.trimName ? Trim(name) : std::string_view(name));
    text += "</Name>  \n";

    text += "<Params>  \n";
    AddXML_Params(text);
    text += "</Params>  \n";

    text += "</";
    text += mFormat.rootName;
    text += ">  \n";
    return text;
}

void XMLPresetHelper::AddXML_Params(std::string& text) {
    if (mLibrary) {
        // Entries are written in the format table's order, and ApplyToLibrary hands them back in
        // file order, so this table also sets the order in which a read preset reaches the
        // library.
        for (const PresetFileEntry& entry : mFormat.entries)
            if (Stores(entry)) AddXML_Parameter(entry.slot, text);
    }
}

void XMLPresetHelper::ApplyToLibrary() {
    if (!mLibrary) return;
    // Every kept entry is passed on, duplicates included, so a later entry for the same ID and
    // position is applied after the earlier one.
    for (const ParamTriple& p : mParams)
        mLibrary->SetParamFromPreset(p.id, p.position, p.value);
}

bool XMLPresetHelper::WritePresetFileXML(const platform::cf::FileRef& file) {
    // Without a library nothing is built or written, and the file stays as it was.
    if (!mLibrary) return false;
    const std::string text = BuildPresetXML();
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The span views the string's bytes, so the text must stay alive for the call; on failure
    // error holds the reason that is traced.
    if (!file.writeData(std::span<const std::uint8_t>(bytes, text.size()), &error)) {
        platform::trace("ERROR XMLPresetHelper::WritePresetFileXML   FSWriteFork = %d  \n", -1);
        platform::trace("ERROR XMLPresetHelper::WritePresetFileXML   %s \n", error.c_str());
        return false;
    }
    return true;
}

// --- reading ---

void XMLPresetHelper::Reset() {
    // Clears all state from the previous read, so a refused or new read cannot carry over a name
    // or entries from an earlier file.
    mPresetName.clear();
    mNameRead = false;
    mParams.clear();
    mDroppedParams = 0;
}

device::Result XMLPresetHelper::OpenPresetFileXML(const platform::cf::FileRef& file) {
    Reset();
    // A known size over the limit is refused before reading; when the size is unknown, reading
    // goes ahead with kMaxFileSize passed as the limit, and ReadPresetXML checks the length again.
    if (const auto size = file.size(); size && *size > kMaxFileSize) {
        return Refuse(device::Status::tooLarge,
                      file.path().string() + ": " + std::to_string(*size) + " bytes");
    }
    std::string error;
    const auto bytes = file.readData(&error, kMaxFileSize);
    if (!bytes) {
        platform::trace("ERROR   OpenPresetFileXML   url == NULL   \n");
        return Refuse(device::Status::cannotRead, error);
    }
    return ReadPresetXML(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Every refusal passes through here, so the state is cleared and the status text and detail are
// traced before the Result is returned.
device::Result XMLPresetHelper::Refuse(device::Status status, std::string text) {
    Reset();
    platform::trace("ERROR   OpenPresetFileXML   %s: %s   \n", device::StatusText(status),
                    text.c_str());
    return device::Result::Refuse(status, std::move(text));
}

device::Result XMLPresetHelper::ReadPresetXML(std::string_view xml) {
    // Reset again because this is also called directly with text in memory, not only from
    // OpenPresetFileXML.
    Reset();
    if (xml.size() > kMaxFileSize) {
        return Refuse(device::Status::tooLarge, std::to_string(xml.size()) + " bytes");
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        platform::trace("ERROR   OpenPresetFileXML   xmlTree == NULL   \n");
        return Refuse(device::Status::notXml, std::string(parsed.description()) + " at offset " +
                                                  std::to_string(parsed.offset));
    }
    bool found = false;
    // Only top-level elements are examined, and the name test is a prefix match; every matching
    // element is read into the same state, so a later Name replaces an earlier one and entries
    // accumulate.
    for (const pugi::xml_node node : doc.children()) {
        if (node.type() != pugi::node_element) continue;
        if (!std::string_view(node.name()).starts_with(mFormat.rootName)) continue;
        found = true;
        ProcessTree_BrevoPreset(node);
    }
    if (!found) {
        // Another build's preset, or some other XML file: nothing of it may reach the unit.
        return Refuse(device::Status::notThisEditorsPreset, "no " + mFormat.rootName + " element");
    }
    // Dropped entries do not refuse the file; the read succeeds with the entries that passed.
    if (mDroppedParams > 0) {
        platform::trace("ERROR   OpenPresetFileXML   %d Param entries dropped   \n",
                        mDroppedParams);
    }
    return {};
}

void XMLPresetHelper::ProcessTree_BrevoPreset(const pugi::xml_node& root) {
    for (const pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        // Prefix tests here too: "Names" counts as Name, while a singular "Param" directly under
        // the root fails both tests and is skipped.
        if (name.starts_with("Name")) {
            std::optional<std::string> text = ProcessTree_String(child);
            if (!text && mFormat.emptyNameIsName) text.emplace();
            if (!text) continue;  // an empty Name leaves the name as it is
            // Files of older writers carry the name in Mac Roman despite their declaration.
            std::string utf8 = platform::cf::isValidUtf8(*text)
                                   ? std::move(*text)
                                   : platform::cf::macRomanToUtf8(*text);
            mPresetName = platform::cf::cutUtf8(std::move(utf8), kMaxNameBytes);
            mNameRead = true;
            // The library receives the name as soon as it is read, so a later Name element in the
            // file overrides it there as well.
            if (mLibrary) mLibrary->SetToneName(mPresetName);
        } else if (name.starts_with("Params")) {
            ProcessTree_Params(child);
        } else {
            platform::trace("XMLPresetHelper::ProcessTree_BrevoPreset  skipped <%s> \n",
                            std::string(name).c_str());
        }
    }
}

void XMLPresetHelper::ProcessTree_Params(const pugi::xml_node& params) {
    for (const pugi::xml_node child : params.children()) {
        const std::string_view name = child.name();
        // The prefix "Param" also matches a nested "Params" element; non-element children such as
        // comments and text are skipped.
        if (child.type() != pugi::node_element || !name.starts_with("Param")) continue;
        // Only kept entries count toward the cap, so invalid entries take no slot; a file with 600
        // valid entries keeps 500 and counts 100 as dropped.
        if (GetParamCount() >= kMaxParams) {
            ++mDroppedParams;
            continue;
        }
        ProcessTree_Param(child);
    }
}

void XMLPresetHelper::ProcessTree_Param(const pugi::xml_node& param) {
    // Every entry starts empty: a field the file does not give is missing, never an earlier one.
    std::optional<int> id;
    std::optional<int> position;
    std::optional<int> value;
    for (const pugi::xml_node child : param.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (name.starts_with("ID")) {
            // A repeated field replaces the earlier one, and one whose text does not parse resets
            // it to empty, which then drops the entry.
            id = ProcessTree_IntValue(child);
        } else if (name.starts_with("Position")) {
            position = ProcessTree_IntValue(child);
        } else if (name.starts_with("Value")) {
            value = ProcessTree_IntValue(child);
        } else if (name.starts_with("Name") || name.starts_with("Text")) {
            ProcessTree_String(child);  // read, not used
        }
    }
    // An ID must lie in 1..kMaxDeviceParamID and a position between global and processor 2
    // inclusive; an entry outside either is dropped.
    const bool idOk = id && *id > 0 && *id <= kMaxDeviceParamID;
    const bool positionOk =
        position && *position >= kFirstPresetPosition && *position <= kLastPresetPosition;
    // A value must be one the parameter takes: inside its row's range, or a type ID of its list.
    XParamInfoBase* info = mLibrary ? mLibrary->GetXParamInfo() : nullptr;
    // The value is checked against the table only when a parameter table exists and the ID passed;
    // with no library any integer value is accepted.
    const bool valueOk = value && (!info || !idOk || info->IsValidDeviceValue(*id, *value));
    if (!idOk || !positionOk || !valueOk) {
        platform::trace(
            "ERROR XMLPresetHelper::ProcessTree_Param   entry dropped: ID %s, Position %s, Value "
            "%s \n",
            id ? (idOk ? "ok" : "out of range") : "missing",
            position ? (positionOk ? "ok" : "out of range") : "missing",
            value ? (valueOk ? "ok" : "out of range") : "missing");
        ++mDroppedParams;
        return;
    }
    mParams.push_back(ParamTriple{*id, *position, *value});
}

// Only the first child is read, so text split by a comment yields just its first piece, and an
// element whose first child is an element yields nothing.
std::optional<std::string> XMLPresetHelper::ProcessTree_String(const pugi::xml_node& element) {
    const pugi::xml_node first = element.first_child();
    if (!first || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)) {
        return std::nullopt;
    }
    std::string text = first.value();
    // An empty text node, for example an empty CDATA section, counts as no text.
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<int> XMLPresetHelper::ProcessTree_IntValue(const pugi::xml_node& element) {
    const std::optional<std::string> text = ProcessTree_String(element);
    if (!text) return std::nullopt;
    std::string_view digits = Trim(*text);
    // std::from_chars rejects a leading '+', so one is removed here; "+-5" is refused so a sign
    // cannot be doubled, " +42 " gives 42 and "-7" gives -7.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    // Parsing into long long and then range-checking refuses values beyond int such as
    // "3000000000"; trailing characters, as in "12abc" or "0x10", fail the end check.
    long long number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (number < INT_MIN || number > INT_MAX) return std::nullopt;
    return static_cast<int>(number);
}

void XMLPresetHelper::ShowEntireTree(const pugi::xml_node& node, int depth) {
    // The depth limit stops recursion on deeply nested files; each level is indented by two spaces
    // through the %*s width.
    if (depth > kMaxShownDepth) return;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            platform::trace("%*s<%s> \n", depth * 2, "", child.name());
            ShowEntireTree(child, depth + 1);
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            platform::trace("%*s%s \n", depth * 2, "", child.value());
        }
    }
}
