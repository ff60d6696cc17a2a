// Control data: values handed to a control under a four-character tag.
//
// The platform passed a pointer and a byte size; here a value travels as a typed ControlData, and a
// value of the wrong type plays the part of the wrong size (errDataSizeMismatch). The standard tags
// below are understood by the standard kinds; every other tag goes to the control's own class.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

using ControlDataTag = FourCharCode;

// Standard tags.
inline constexpr ControlDataTag kControlFontStyleTag = "font"_4cc;           // ControlFontStyleRec
inline constexpr ControlDataTag kControlPopupButtonMenuRefTag = "mhan"_4cc;  // MenuRef
inline constexpr ControlDataTag kControlStaticTextCFStringTag = "cfst"_4cc;  // std::string
inline constexpr ControlDataTag kControlEditTextCFStringTag = "cfst"_4cc;    // std::string
inline constexpr ControlDataTag kControlStaticTextTextTag = "text"_4cc;      // Bytes
inline constexpr ControlDataTag kControlEditTextTextTag = "text"_4cc;        // Bytes

using Bytes = std::vector<std::uint8_t>;

// Font ids of the control font style: the theme fonts are small negative numbers.
inline constexpr std::int16_t kControlFontBigSystemFont = -1;
inline constexpr std::int16_t kControlFontSmallSystemFont = -2;
inline constexpr std::int16_t kControlFontSmallBoldSystemFont = -3;
inline constexpr std::int16_t kControlFontViewSystemFont = -4;
inline constexpr std::int16_t kControlFontMiniSystemFont = -5;

// Which fields of the record apply.
inline constexpr std::int16_t kControlUseFontMask = 0x0001;
inline constexpr std::int16_t kControlUseFaceMask = 0x0002;
inline constexpr std::int16_t kControlUseSizeMask = 0x0004;
inline constexpr std::int16_t kControlUseForeColorMask = 0x0008;
inline constexpr std::int16_t kControlUseBackColorMask = 0x0010;
inline constexpr std::int16_t kControlUseModeMask = 0x0020;
inline constexpr std::int16_t kControlUseJustMask = 0x0040;

// Text justification.
inline constexpr std::int16_t teFlushDefault = 0;
inline constexpr std::int16_t teCenter = 1;
inline constexpr std::int16_t teFlushRight = -1;
inline constexpr std::int16_t teFlushLeft = -2;

// Style bits.
inline constexpr std::int16_t kStyleBold = 1;
inline constexpr std::int16_t kStyleItalic = 2;
inline constexpr std::int16_t kStyleUnderline = 4;

// The control font style record (the 24-byte 'font' data).
struct ControlFontStyleRec {
    std::int16_t flags = 0;
    std::int16_t font = 0;
    std::int16_t size = 0;
    std::int16_t style = 0;
    std::int16_t mode = 0;
    std::int16_t just = 0;
    RGBColor foreColor;
    RGBColor backColor;
    friend constexpr bool operator==(const ControlFontStyleRec&,
                                     const ControlFontStyleRec&) = default;
};

// One value of control data. Holds any type; the helpers read the common ones leniently.
class ControlData {
public:
    ControlData() = default;
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, ControlData>>>
    ControlData(T&& value) : mValue(std::forward<T>(value)) {}  // NOLINT: implicit on purpose

    bool empty() const { return !mValue.has_value(); }
    const std::type_info& type() const { return mValue.type(); }

    // Exactly this type, or nullptr.
    template <class T>
    const T* get() const {
        return std::any_cast<T>(&mValue);
    }

    // An integer value (any of the usual integer types, bool or char) as an unsigned 32-bit word
    // (the platform's UInt32 data).
    std::optional<std::uint32_t> asUInt32() const;
    std::optional<std::int32_t> asInt32() const {
        if (auto v = asUInt32()) return static_cast<std::int32_t>(*v);
        return std::nullopt;
    }
    // A string (std::string, a string literal or Bytes read as text).
    std::optional<std::string> asString() const;

private:
    std::any mValue;
};

}  // namespace platform::ui
