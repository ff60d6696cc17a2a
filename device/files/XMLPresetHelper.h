// The XML preset file: one preset (its name and its parameter entries) as a small XML document.
//
// Writing builds the text from the device library's parameter objects and replaces the file in one
// step (a temporary file renamed over it), so a failed write never damages an earlier file.
// Reading parses a file with pugixml into the preset name and a list of (device parameter ID,
// position, value) entries, which the protocol layer then sends to the unit as one program.
//
// A preset file is outside input: it may be damaged, hand-edited or not a preset file at all. A
// file whose root element is not this build's is refused; a Param entry that lacks its ID,
// Position or Value, whose number is not an integer in range, or whose value the parameter does
// not take (outside its row's range, or not a type of its list), is dropped with a trace; no more
// than kMaxParams entries are kept.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/base/DeviceStatus.h"
#include "device/files/preset_file_layout.h"
#include "device/files/preset_library.h"
#include "device/protocol/preset_program.h"

namespace platform::cf {
class FileRef;
}

namespace pugi {
class xml_node;
}

// The maker's namespace of preset files; writer and reader use the same one.
inline constexpr const char* kPresetXMLNamespace = "http://www.norvane.example/xml/preset";

// What a build's preset file calls itself and what it holds.
struct PresetFileFormat {
    std::string rootName = "PelkoPreset";
    std::string schemaVersion = "1.2";
    std::span<const PresetFileEntry> entries = s_PelkoPresetFileEntries;
    // The name is written with its surrounding blanks trimmed.
    bool trimName = true;
    // A parameter without a device parameter at the moment is written too (with ID 0).
    bool writeUnmapped = false;
    // An empty Name element names the preset "" (else it leaves the name as it was).
    bool emptyNameIsName = false;
};

class XMLPresetHelper : public device::PresetProgram {
public:
    using FileFormat = PresetFileFormat;

    // One parameter entry of a file.
    using ParamTriple = device::PresetParam;

    static constexpr int kMaxParams = 500;
    // A name read from a file keeps at most this many bytes of UTF-8 (whole characters): names
    // elsewhere in the library are C strings of at most 100 bytes.
    static constexpr std::size_t kMaxNameBytes = 99;
    // A preset file is a few kilobytes; anything far larger is not one.
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

    // `library` may be null for reading only: the tone name is then not set, and values are not
    // checked against the parameter table.
    explicit XMLPresetHelper(device::PresetLibrary* library, FileFormat format = {});
    ~XMLPresetHelper() override = default;
    XMLPresetHelper(const XMLPresetHelper&) = delete;
    XMLPresetHelper& operator=(const XMLPresetHelper&) = delete;

    // --- writing ---
    // Writes the edit buffer's preset file; false (and the file as it was) on failure.
    bool WritePresetFileXML(const platform::cf::FileRef& file);
    // The file's text (UTF-8).
    std::string BuildPresetXML();
    // Appends the Param element of Audio Unit parameter `auIndex` (nothing when it has no object,
    // or when it is an effect type with no type at its position).
    void AddXML_Parameter(int auIndex, std::string& text);
    // Whether the file stores the entry now (its conditions hold).
    bool Stores(const PresetFileEntry& entry);
    static void AddXML_Int(int value, std::string& text);

    // --- reading ---
    // Parses a preset file; refused (nothing kept) when it cannot be read, is too large, is not
    // XML or is not this build's.
    device::Result OpenPresetFileXML(const platform::cf::FileRef& file);
    // The same from text in memory.
    device::Result ReadPresetXML(std::string_view xml);

    void ProcessTree_BrevoPreset(const pugi::xml_node& root);
    void ProcessTree_Params(const pugi::xml_node& params);
    void ProcessTree_Param(const pugi::xml_node& param);
    // The text of an element's first child; nothing when it has none (an empty element).
    static std::optional<std::string> ProcessTree_String(const pugi::xml_node& element);
    // The element's text as a decimal integer; nothing when it is empty, not an integer or out
    // of range.
    static std::optional<int> ProcessTree_IntValue(const pugi::xml_node& element);
    // Prints a parsed tree (diagnostics).
    static void ShowEntireTree(const pugi::xml_node& node, int depth = 0);

    // What the last read gave.
    const std::string& GetPresetName() const override { return mPresetName; }
    // Whether the last file read named its preset (with a Name element the reader took).
    bool HasPresetName() const { return mNameRead; }
    int GetParamCount() const { return static_cast<int>(mParams.size()); }
    const std::vector<ParamTriple>& GetParams() const override { return mParams; }
    // Hands every entry of the last file read to the library (SetParamFromPreset), in file order
    // (the routing and the effect types before the controls that depend on them).
    void ApplyToLibrary();
    const FileFormat& GetFileFormat() const { return mFormat; }

protected:
    device::PresetLibrary* Library() const { return mLibrary; }

private:
    // Appends the Param elements of the edit buffer, in the build's order.
    void AddXML_Params(std::string& text);
    void Reset();
    device::Result Refuse(device::Status status, std::string text);

    device::PresetLibrary* mLibrary;
    FileFormat mFormat;
    std::string mPresetName;
    bool mNameRead = false;
    std::vector<ParamTriple> mParams;
    int mDroppedParams = 0;
};
