// Basic value types of the user-interface toolkit: four-character codes, status codes, control
// IDs, geometry, colours and keyboard modifiers.
//
// Four-character codes are written as "AUid"_4cc (checked at compile time), never as
// multi-character literals. Status codes keep the platform's numbers so ported code can compare
// them as it did.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/four_char_code.h"

namespace platform::ui {

using platform::FourCharCode;
using platform::fourCharCode;
using platform::fourCharCodeText;
using platform::operator""_4cc;
using Status = std::int32_t;

// Status codes, with the platform's numbers.
inline constexpr Status noErr = 0;
inline constexpr Status paramErr = -50;
inline constexpr Status memFullErr = -108;
inline constexpr Status userCanceledErr = -128;
inline constexpr Status eventNotHandledErr = -9874;
inline constexpr Status eventInternalErr = -9868;
inline constexpr Status errUnknownControl = -30584;
inline constexpr Status errDataNotSupported = -30581;
inline constexpr Status errDataSizeMismatch = -30591;
inline constexpr Status errWindowHasSheet = -5604;
inline constexpr Status errInvalidWindowRef = -5600;

// A control's identity inside a window: a signature and a number, both 32-bit.
struct ControlID {
    FourCharCode signature = 0;
    std::int32_t id = 0;
    friend constexpr bool operator==(const ControlID&, const ControlID&) = default;
};

std::string controlIDText(const ControlID& cid);  // "'AUid'/65005"

struct ControlIDHash {
    std::size_t operator()(const ControlID& c) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(c.signature) << 32) ^ std::uint32_t(c.id));
    }
};

using CommandID = std::uint32_t;

// A control kind: the signature of its maker and its kind code.
struct ControlKind {
    FourCharCode signature = 0;
    FourCharCode kind = 0;
    friend constexpr bool operator==(const ControlKind&, const ControlKind&) = default;
};

// Geometry in points; x to the right, y downward.
struct Point {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    static constexpr Rect make(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }
    constexpr double left() const { return origin.x; }
    constexpr double top() const { return origin.y; }
    constexpr double right() const { return origin.x + size.width; }
    constexpr double bottom() const { return origin.y + size.height; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    constexpr bool contains(Point p) const {
        return p.x >= left() && p.x < right() && p.y >= top() && p.y < bottom();
    }
    constexpr bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
    constexpr Rect offset(double dx, double dy) const {
        return {{origin.x + dx, origin.y + dy}, size};
    }
    constexpr Rect inset(double dx, double dy) const {
        return {{origin.x + dx, origin.y + dy}, {size.width - 2 * dx, size.height - 2 * dy}};
    }
    constexpr Point center() const {
        return {origin.x + size.width / 2, origin.y + size.height / 2};
    }
    // The smallest rectangle that holds both.
    constexpr Rect united(const Rect& o) const {
        const double l = std::min(left(), o.left()), t = std::min(top(), o.top());
        return make(l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t);
    }
    // What both cover; of no size where they do not meet.
    constexpr Rect intersected(const Rect& o) const {
        const double l = std::max(left(), o.left()), t = std::max(top(), o.top());
        return make(l, t, std::max(0.0, std::min(right(), o.right()) - l),
                    std::max(0.0, std::min(bottom(), o.bottom()) - t));
    }
};

// What a window manager puts around a window's content (its title bar and borders), in points.
struct FrameExtents {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    friend constexpr bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// Colour with components 0..1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The platform's 16-bit colour record (0..65535 per component).
struct RGBColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    friend constexpr bool operator==(const RGBColor&, const RGBColor&) = default;
    constexpr Color toColor() const { return {red / 65535.0, green / 65535.0, blue / 65535.0, 1}; }
};

// Keyboard modifiers, with the platform's bit values.
using Modifiers = std::uint32_t;
inline constexpr Modifiers cmdKey = 0x0100;
inline constexpr Modifiers shiftKey = 0x0200;
inline constexpr Modifiers alphaLock = 0x0400;
inline constexpr Modifiers optionKey = 0x0800;
inline constexpr Modifiers controlKey = 0x1000;

// Control part codes the toolkit reports.
using ControlPartCode = std::int16_t;
inline constexpr ControlPartCode kControlNoPart = 0;
inline constexpr ControlPartCode kControlLabelPart = 1;
inline constexpr ControlPartCode kControlMenuPart = 2;
inline constexpr ControlPartCode kControlEditTextPart = 5;
inline constexpr ControlPartCode kControlButtonPart = 10;
inline constexpr ControlPartCode kControlCheckBoxPart = 11;
inline constexpr ControlPartCode kControlIndicatorPart = 129;
inline constexpr ControlPartCode kControlInactivePart = 255;

}  // namespace platform::ui
