// Reads and checks a nib file: XML through pugixml into the descriptions of nib_data.h.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/trace/trace.h"
#include "platform/ui/nib.h"
#include "platform/ui/nib_data.h"
#include "platform/ui/text_lines.h"

namespace platform::ui {

namespace nib_detail {
namespace {

// The limits are counted as follows. Top-level controls are depth 1, so 32 levels of nesting fit.
// kMaxControls counts every control in every window of one file. kMaxItems counts items per
// control. kMaxText is bytes per attribute. kMaxCoordinate bounds positions, sizes and drawer
// offsets.
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxControls = 20000;
constexpr std::size_t kMaxItems = 4096;
constexpr std::size_t kMaxText = 4096;
constexpr double kMaxCoordinate = 32767;

// Thrown only by Parser::fail and caught in parseNib; the message already starts with
// "source:line: ".
struct ParseFailure {
    std::string message;
};

// A word of the format and the value it names.
template <class T>
struct Choice {
    std::string_view name;
    T value;
};

constexpr Choice<StandardKind> kKinds[] = {
    {"user-pane", StandardKind::userPane},
    {"push-button", StandardKind::pushButton},
    {"check-box", StandardKind::checkBox},
    {"bevel-button", StandardKind::bevelButton},
    {"popup-button", StandardKind::popupButton},
    {"static-text", StandardKind::staticText},
    {"edit-text", StandardKind::editText},
    {"slider", StandardKind::slider},
    {"knob", StandardKind::knob},
    {"picture", StandardKind::picture},
    {"progress-bar", StandardKind::progressBar},
    {"tabs", StandardKind::tabs},
    {"multi-pane", StandardKind::multiPane},
};

// When the class attribute is absent, a window is a document window.
constexpr Choice<WindowClass> kWindowClasses[] = {
    {"document", WindowClass::document}, {"floating", WindowClass::floating},
    {"sheet", WindowClass::sheet},       {"drawer", WindowClass::drawer},
    {"overlay", WindowClass::overlay},
};
// A window's attributes are whitespace-separated words OR'd together, so a repeated word changes
// nothing.
constexpr Choice<WindowAttributes> kWindowAttributes[] = {
    {"close-box", kWindowCloseBoxAttribute},
    {"full-zoom", kWindowFullZoomAttribute},
    {"collapse-box", kWindowCollapseBoxAttribute},
    {"resizable", kWindowResizableAttribute},
    {"no-activates", kWindowNoActivatesAttribute},
    {"compositing", kWindowCompositingAttribute},
    {"no-shadow", kWindowNoShadowAttribute},
    {"standard-handler", kWindowStandardHandlerAttribute},
};
constexpr Choice<WindowEdge> kEdges[] = {
    {"top", WindowEdge::top},
    {"left", WindowEdge::left},
    {"bottom", WindowEdge::bottom},
    {"right", WindowEdge::right},
};
constexpr Choice<BevelButton::Behavior> kBehaviors[] = {
    {"momentary", BevelButton::Behavior::momentary},
    {"toggles", BevelButton::Behavior::toggles},
    {"sticky", BevelButton::Behavior::sticky},
};
constexpr Choice<BevelButton::Style> kStyles[] = {
    {"bevel", BevelButton::Style::bevel},
    {"led", BevelButton::Style::led},
};
// Unknown fonts and justifications list these words in the error message; the other tables do not.
constexpr Choice<std::int16_t> kFonts[] = {
    {"system", kControlFontBigSystemFont},
    {"small", kControlFontSmallSystemFont},
    {"small-bold", kControlFontSmallBoldSystemFont},
    {"views", kControlFontViewSystemFont},
    {"mini", kControlFontMiniSystemFont},
};
// "plain" adds 0, so "bold plain" is still bold.
constexpr Choice<std::int16_t> kFontStyles[] = {
    {"bold", kStyleBold},
    {"italic", kStyleItalic},
    {"underline", kStyleUnderline},
    {"plain", 0},
};
constexpr Choice<std::int16_t> kJustifications[] = {
    {"left", teFlushLeft},
    {"center", teCenter},
    {"right", teFlushRight},
};

// A range bound in an error message, in its shortest form ("32767", "1e+300"); a cast to an
// integer would be undefined for the wide bounds.
std::string boundText(double v) {
    // 32 characters hold the shortest form of any double, which is at most 24 characters.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

// Parses one text into NibData. It keeps a view of the text, which must outlive it, a line index
// for messages and the list of top-level element names owned by other readers. mControlCount is
// never reset, so it counts across calls to parse; parseNib creates a fresh Parser each time.
class Parser {
public:
    Parser(std::string_view text, std::string source,
           const std::vector<std::string_view>& othersElements)
        : mText(text), mLines(text), mSource(std::move(source)), mOthersElements(othersElements) {}

    NibData parse() {
        pugi::xml_document doc;
        const pugi::xml_parse_result r =
            doc.load_buffer(mText.data(), mText.size(), pugi::parse_default, pugi::encoding_utf8);
        // pugixml reports the byte offset of the error, which becomes a line number here.
        if (!r)
            fail(static_cast<std::ptrdiff_t>(r.offset),
                 std::string("malformed XML: ") + r.description());
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "nib")
            fail(root, std::string("the root element must be <nib>, not <") +
                           std::string(root.name()) + ">");
        checkAttributes(root, {"format"});
        // A missing format is accepted; only a value other than "1" fails.
        if (auto f = root.attribute("format"); f && std::string_view(f.value()) != "1")
            fail(root,
                 std::string("unsupported format \"") + std::string(f.value()) + "\" (expected 1)");
        NibData data;
        data.source = mSource;
        // The transparent comparator lets the set be searched by string_view. The duplicate check
        // runs after the whole window is parsed, so an error inside the second window is reported
        // before the duplicate name.
        std::set<std::string, std::less<>> names;
        for (pugi::xml_node child : root.children()) {
            // Text, comments and other non-element nodes are skipped.
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = child.name();
            // Elements named in mOthersElements are skipped without any check of their content.
            if (std::find(mOthersElements.begin(), mOthersElements.end(), name) !=
                mOthersElements.end())
                continue;
            if (name != "window")
                fail(child,
                     std::string("unknown element <") + std::string(child.name()) + "> in <nib>");
            WindowDesc w = parseWindow(child);
            if (!names.insert(w.name).second)
                fail(child, std::string("a second window named \"") + w.name + "\"");
            data.windows.push_back(std::move(w));
        }
        return data;
    }

private:
    // The line of a byte offset into the text (pugixml answers -1 when it has none); every window
    // and control asks.
    int lineAt(std::ptrdiff_t offset) const { return mLines.lineAt(offset); }
    // Used to record where each window and control starts; Builder::fail reports the control's
    // line from it.
    int lineOf(const pugi::xml_node& node) const { return lineAt(node.offset_debug()); }

    [[noreturn]] void fail(std::ptrdiff_t offset, const std::string& what) const {
        throw ParseFailure{mSource + ":" + std::to_string(lineAt(offset)) + ": " + what};
    }
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) const {
        fail(node.offset_debug(), what);
    }

    // Two lists let a caller pass the common attributes plus the kind-specific ones; the first
    // unknown attribute fails.
    void checkAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> a,
                         std::initializer_list<std::string_view> b = {}) const {
        for (pugi::xml_attribute attr : node.attributes()) {
            const std::string_view n = attr.name();
            if (std::find(a.begin(), a.end(), n) == a.end() &&
                std::find(b.begin(), b.end(), n) == b.end())
                fail(node, std::string("unknown attribute \"") + std::string(n) + "\" on <" +
                               std::string(node.name()) + ">");
        }
    }

    // An absent attribute and an empty one both give "", so callers cannot tell them apart. The
    // limit is in bytes: a 4097-byte title fails.
    std::string text(const pugi::xml_node& node, const char* name) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return {};
        const std::string_view v = a.value();
        if (v.size() > kMaxText) fail(node, std::string("attribute \"") + name + "\" is too long");
        return std::string(v);
    }

    // from_chars must consume the whole string and accepts no leading '+' or space: "12px" and "
    // 12" fail, while "1e3" passes. It parses "inf" and "nan", which isfinite then rejects. The
    // bounds are inclusive.
    double number(const pugi::xml_node& node, const char* name, double lo, double hi,
                  double fallback) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        const std::string_view s = a.value();
        double v = 0;
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
            fail(node, std::string("attribute \"") + name + "\" is not a number: \"" +
                           std::string(s) + "\"");
        if (v < lo || v > hi)
            fail(node, std::string("attribute \"") + name + "\" = " + std::string(s) +
                           " is out of range " + boundText(lo) + ".." + boundText(hi));
        return v;
    }

    // "1.5" fails because parsing stops at the dot, and a value beyond int64 fails as "not an
    // integer". Callers that dereference the result check first that the attribute is present.
    std::optional<std::int64_t> integer(const pugi::xml_node& node, const char* name,
                                        std::int64_t lo, std::int64_t hi) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return std::nullopt;
        const std::string_view s = a.value();
        std::int64_t v = 0;
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || p != s.data() + s.size())
            fail(node, std::string("attribute \"") + name + "\" is not an integer: \"" +
                           std::string(s) + "\"");
        if (v < lo || v > hi)
            fail(node, std::string("attribute \"") + name + "\" = " + std::string(s) +
                           " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }

    // Only lowercase "true" and "false" are accepted; "True" or "1" fails.
    bool boolean(const pugi::xml_node& node, const char* name, bool fallback) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        const std::string_view v = a.value();
        if (v == "true") return true;
        if (v == "false") return false;
        fail(node, std::string("attribute \"") + name + "\" must be true or false");
    }

    // The value `word` names; else an error "unknown <what> "<word>"", with the words allowed
    // when `listNames`.
    template <class T, std::size_t N>
    T choose(const pugi::xml_node& node, std::string_view word, const Choice<T> (&choices)[N],
             const char* what, bool listNames = false) const {
        // The first entry whose word matches wins.
        for (const auto& c : choices)
            if (c.name == word) return c.value;
        std::string message = std::string("unknown ") + what + " \"" + std::string(word) + "\"";
        if (listNames) {
            message += " (";
            for (std::size_t i = 0; i < N; ++i) {
                if (i) message += ", ";
                message += choices[i].name;
            }
            message += ")";
        }
        fail(node, message);
    }
    // The same for an optional attribute: nullopt when it is absent.
    template <class T, std::size_t N>
    std::optional<T> chosen(const pugi::xml_node& node, const char* name,
                            const Choice<T> (&choices)[N], const char* what,
                            bool listNames = false) const {
        // Absence is checked separately, so a present but empty attribute goes through choose and
        // fails as unknown "".
        if (!node.attribute(name)) return std::nullopt;
        return choose(node, text(node, name), choices, what, listNames);
    }

    FourCharCode code(const pugi::xml_node& node, std::string_view s, const char* what) const {
        // Bytes are checked one by one, so "abé" (four bytes in UTF-8) fails on the bytes above
        // 0x7e, and "abc" fails on length.
        if (s.size() != 4 || std::any_of(s.begin(), s.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e;
            }))
            fail(node, std::string(what) + " \"" + std::string(s) +
                           "\" must be four printable ASCII characters");
        return fourCharCode(s);
    }

    // For example, "abcd/12" gives signature "abcd" and id 12, and "abcd/-1" is allowed. "abcd/"
    // fails because a string of at least 6 characters leaves room for one character after the
    // slash. An absent attribute reads as "" and fails, so callers check presence first.
    ControlID controlID(const pugi::xml_node& node, const char* name) const {
        const std::string_view s = node.attribute(name).value();
        if (s.size() < 6 || s[4] != '/')
            fail(node, std::string("attribute \"") + name +
                           "\" must look like SIGN/number, not \"" + std::string(s) + "\"");
        ControlID id;
        id.signature = code(node, s.substr(0, 4), "the control signature");
        const std::string_view num = s.substr(5);
        std::int64_t v = 0;
        const auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
        if (ec != std::errc() || p != num.data() + num.size() || v < INT32_MIN || v > INT32_MAX)
            fail(node, std::string("the control number in \"") + std::string(s) +
                           "\" is not a 32-bit integer");
        id.id = static_cast<std::int32_t>(v);
        return id;
    }

    Color color(const pugi::xml_node& node, const char* name) const {
        const std::string_view s = node.attribute(name).value();
        // The lambda is called only after the length check below, so every two-character slice
        // lies inside `s`.
        auto hex = [&](std::size_t at) -> double {
            unsigned v = 0;
            const auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + 2, v, 16);
            if (ec != std::errc() || p != s.data() + at + 2)
                fail(node, std::string("attribute \"") + name + "\" is not a #rrggbb colour");
            return v / 255.0;
        };
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            fail(node, std::string("attribute \"") + name + "\" is not a #rrggbb colour");
        // For example, "#ff8000" gives red 1.0, green 128/255 ≈ 0.502, blue 0 and alpha 1.0;
        // "#ff800080" sets alpha to 128/255.
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0};
    }

    Rect frame(const pugi::xml_node& node) const {
        // An absent coordinate is 0, so a frame with no attributes is empty at the origin. Widths
        // and heights may not be negative.
        return Rect::make(number(node, "x", -kMaxCoordinate, kMaxCoordinate, 0),
                          number(node, "y", -kMaxCoordinate, kMaxCoordinate, 0),
                          number(node, "width", 0, kMaxCoordinate, 0),
                          number(node, "height", 0, kMaxCoordinate, 0));
    }

    WindowDesc parseWindow(const pugi::xml_node& node) {
        checkAttributes(node,
                        {"name", "class", "title", "x", "y", "width", "height", "attributes",
                         "background", "root-id", "edge", "leading-offset", "trailing-offset"});
        WindowDesc w;
        w.line = lineOf(node);
        w.name = text(node, "name");
        // An empty name fails the same way as a missing one.
        if (w.name.empty()) fail(node, "a <window> needs a name");
        w.windowClass =
            chosen(node, "class", kWindowClasses, "window class").value_or(WindowClass::document);
        w.title = text(node, "title");
        w.bounds = frame(node);
        // An absent width reads as 0 and fails here.
        if (w.bounds.width() < 1 || w.bounds.height() < 1)
            fail(node,
                 std::string("window \"") + w.name + "\" needs a width and a height of at least 1");
        std::istringstream attrs(text(node, "attributes"));
        for (std::string a; attrs >> a;)
            w.attributes |= choose(node, a, kWindowAttributes, "window attribute");
        if (node.attribute("background")) w.background = color(node, "background");
        if (node.attribute("root-id")) w.rootID = controlID(node, "root-id");
        if (auto edge = chosen(node, "edge", kEdges, "drawer edge")) w.edge = *edge;
        w.leadingOffset = number(node, "leading-offset", 0, kMaxCoordinate, 0);
        w.trailingOffset = number(node, "trailing-offset", 0, kMaxCoordinate, 0);
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "control")
                fail(child, std::string("unknown element <") + std::string(child.name()) +
                                "> in <window>");
            // Only control elements are allowed inside a window, and they start at depth 1.
            w.controls.push_back(parseControl(child, 1));
        }
        return w;
    }

    ControlDesc parseControl(const pugi::xml_node& node, int depth) {
        // Depth is checked before the count, so a control that is too deep never counts.
        if (depth > kMaxDepth) fail(node, "controls are nested too deeply");
        // Because of the pre-increment, the 20000th control passes and the 20001st fails.
        if (++mControlCount > kMaxControls) fail(node, "too many controls");
        ControlDesc c;
        c.line = lineOf(node);
        const bool hasKind = node.attribute("kind");
        const bool hasClass = node.attribute("class");
        // Exactly one of kind and class must be present; both or neither fails.
        if (hasKind == hasClass) fail(node, "a <control> needs either a kind or a class");
        // Both "kind" and "class" are listed, so the shared check passes either form.
        const std::initializer_list<std::string_view> kCommon = {
            "kind",      "class",      "id",      "command",      "x",
            "y",         "width",      "height",  "min",          "max",
            "value",     "title",      "visible", "enabled",      "font",
            "font-size", "font-style", "color",   "justification"};
        if (hasKind) {
            const std::string k = text(node, "kind");
            c.kind = choose(node, k, kKinds, "control kind");
            c.label = k;
            switch (*c.kind) {
                case StandardKind::userPane:
                    checkAttributes(node, kCommon, {"background"});
                    break;
                case StandardKind::bevelButton:
                    checkAttributes(node, kCommon, {"behavior", "style", "image"});
                    break;
                case StandardKind::picture:
                    checkAttributes(node, kCommon, {"image", "per-value"});
                    break;
                case StandardKind::staticText:
                    checkAttributes(node, kCommon, {"text"});
                    break;
                case StandardKind::editText:
                    checkAttributes(node, kCommon, {"text", "max-length"});
                    break;
                case StandardKind::tabs:
                case StandardKind::multiPane:
                    checkAttributes(node, kCommon, {"tabs"});
                    break;
                case StandardKind::pushButton:
                case StandardKind::checkBox:
                case StandardKind::popupButton:
                case StandardKind::slider:
                case StandardKind::knob:
                case StandardKind::progressBar:
                    checkAttributes(node, kCommon);
                    break;
            }
        } else {
            // A registered class accepts only the common attributes.
            checkAttributes(node, kCommon);
            c.classID = text(node, "class");
            if (c.classID.empty()) fail(node, "empty class id");
            c.label = c.classID;
        }
        if (node.attribute("id")) {
            c.id = controlID(node, "id");
            // The id is added to the label, so later messages name the control precisely.
            c.label += std::string(" ") + controlIDText(c.id);
        }
        if (node.attribute("command"))
            c.command = code(node, node.attribute("command").value(), "command");
        c.frame = frame(node);
        c.minimum = integer(node, "min", INT32_MIN, INT32_MAX);
        c.maximum = integer(node, "max", INT32_MIN, INT32_MAX);
        c.value = integer(node, "value", INT32_MIN, INT32_MAX);
        // Only a pair that is given in full is checked here; a one-sided range is settled in
        // checkRange.
        if (c.minimum && c.maximum && *c.minimum > *c.maximum)
            fail(node, c.label + ": min " + std::to_string(*c.minimum) + " is above max " +
                           std::to_string(*c.maximum));
        c.title = text(node, "title");
        c.visible = boolean(node, "visible", true);
        c.enabled = boolean(node, "enabled", true);
        parseFont(node, c);
        // These kind-specific attributes are read for every kind, but checkAttributes already
        // rejected them on kinds that do not allow them, so other kinds keep the defaults.
        if (node.attribute("background")) c.background = color(node, "background");
        if (auto b = chosen(node, "behavior", kBehaviors, "bevel button behavior")) c.behavior = *b;
        if (auto s = chosen(node, "style", kStyles, "bevel button style")) c.style = *s;
        c.image = text(node, "image");
        // An image name fails unless ResourceFolder::isSafeName accepts it.
        if (!c.image.empty() && !ResourceFolder::isSafeName(c.image))
            fail(node, std::string("image name \"") + c.image +
                           "\" must stay inside the resources folder");
        c.perValue = boolean(node, "per-value", false);
        c.text = text(node, "text");
        // A missing max-length gives 0.
        c.maxLength = static_cast<std::size_t>(integer(node, "max-length", 0, 1 << 20).value_or(0));
        // Without the attribute, kind "tabs" shows tabs and kind "multi-pane" does not.
        c.tabs = boolean(node, "tabs", c.kind != StandardKind::multiPane);

        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view n = child.name();
            if (n == "control") {
                // Nested controls share mControlCount with the whole file.
                c.children.push_back(parseControl(child, depth + 1));
            } else if (n == "item") {
                // An empty `c.kind` means a registered class, which may also take items.
                if (c.kind && c.kind != StandardKind::popupButton)
                    fail(child, "menu items belong to a popup button or a registered class");
                // This check comes before the push, so 4096 items fit.
                if (c.items.size() >= kMaxItems) fail(child, "too many menu items");
                c.items.push_back(parseItem(child));
                c.hasMenu = true;
            } else if (n == "data") {
                c.data.push_back(parseData(child));
            } else if (n == "property") {
                c.properties.push_back(parseProperty(child));
            } else {
                fail(child, std::string("unknown element <") + std::string(n) + "> in <control>");
            }
        }
        // A popup button gets a menu even when it has no items.
        if (c.kind == StandardKind::popupButton) c.hasMenu = true;
        // This must run after the children loop, because a popup's range depends on the item count
        // and a pane control's range on the child count.
        checkRange(node, c);
        return c;
    }

    // Each attribute present sets its flag in ControlFontStyleRec, and the record is kept only if
    // at least one flag is set.
    void parseFont(const pugi::xml_node& node, ControlDesc& c) const {
        ControlFontStyleRec f;
        if (auto font = chosen(node, "font", kFonts, "font", true)) {
            f.flags |= kControlUseFontMask;
            f.font = *font;
        }
        if (node.attribute("font-size")) {
            f.flags |= kControlUseSizeMask;
            // The dereference is sound because presence was just checked; integer bounds the size
            // to 1..512.
            f.size = static_cast<std::int16_t>(*integer(node, "font-size", 1, 512));
        }
        if (node.attribute("font-style")) {
            f.flags |= kControlUseFaceMask;
            std::istringstream words(text(node, "font-style"));
            for (std::string w; words >> w;)
                f.style |= choose(node, w, kFontStyles, "font style");
        }
        if (node.attribute("color")) {
            f.flags |= kControlUseForeColorMask;
            const Color col = color(node, "color");
            // Each channel is scaled to 16 bits: "#80..." gives 128/255 × 65535 = 32896.
            f.foreColor = {static_cast<std::uint16_t>(std::lround(col.red * 65535)),
                           static_cast<std::uint16_t>(std::lround(col.green * 65535)),
                           static_cast<std::uint16_t>(std::lround(col.blue * 65535))};
        }
        if (auto just = chosen(node, "justification", kJustifications, "justification", true)) {
            f.flags |= kControlUseJustMask;
            f.just = *just;
        }
        if (f.flags) c.font = f;
    }

    // The value must lie in the range the control will have.
    void checkRange(const pugi::xml_node& node, ControlDesc& c) const {
        // The default ranges are: check box 0..2, bevel button 0..1, popup 0..item count, tabs and
        // multi-pane 1..max(1, child count), and 0..0 for every other kind and for registered
        // classes.
        std::int64_t lo = 0, hi = 0;
        if (c.kind == StandardKind::checkBox) hi = 2;
        if (c.kind == StandardKind::bevelButton) hi = 1;
        if (c.kind == StandardKind::popupButton) hi = static_cast<std::int64_t>(c.items.size());
        if (c.kind == StandardKind::tabs || c.kind == StandardKind::multiPane) {
            lo = 1;
            hi = std::max<std::int64_t>(1, static_cast<std::int64_t>(c.children.size()));
            // A pane control takes its range only from its children.
            if (c.minimum || c.maximum) fail(node, c.label + ": the panes give the range");
        }
        c.rangeGiven = c.minimum || c.maximum;
        if (c.minimum) lo = *c.minimum;
        if (c.maximum) hi = *c.maximum;
        // One-sided bounds are widened: a check box with min 5 and no max gets 5..5, and max −3
        // with no min gives −3..−3.
        if (c.minimum && !c.maximum && hi < lo) hi = lo;
        if (c.maximum && !c.minimum && lo > hi) lo = hi;
        // Both bounds are inclusive.
        if (c.value && (*c.value < lo || *c.value > hi))
            fail(node, c.label + ": value " + std::to_string(*c.value) + " is outside " +
                           std::to_string(lo) + ".." + std::to_string(hi));
        // Every bound here fits in int32, since it comes from an int32 attribute or a count
        // limited by kMaxItems or kMaxControls.
        c.minimum = static_cast<std::int32_t>(lo);
        c.maximum = static_cast<std::int32_t>(hi);
        // A popup with items and no value starts at 1.
        if (!c.value && c.kind == StandardKind::popupButton && !c.items.empty()) c.value = 1;
    }

    ItemDesc parseItem(const pugi::xml_node& node) const {
        checkAttributes(node, {"text", "command", "separator", "enabled"});
        ItemDesc item;
        item.text = text(node, "text");
        if (node.attribute("command"))
            item.command = code(node, node.attribute("command").value(), "command");
        // An item with an empty text is allowed; separator and disabled are independent flags.
        if (boolean(node, "separator", false)) item.attributes |= kMenuItemAttrSeparator;
        if (!boolean(node, "enabled", true)) item.attributes |= kMenuItemAttrDisabled;
        return item;
    }

    // One typed value: exactly one of int32, uint32, double, string, bool. `Value` is what holds
    // it (std::any for a property, ControlData for control data).
    template <class Value>
    Value typedValue(const pugi::xml_node& node) const {
        // Each present attribute is stored and counted, so int32="1" together with uint32="2"
        // counts 2 and fails. A double must lie within ±1e300.
        int given = 0;
        Value v;
        if (node.attribute("int32")) {
            v = static_cast<std::int32_t>(*integer(node, "int32", INT32_MIN, INT32_MAX));
            ++given;
        }
        if (node.attribute("uint32")) {
            v = static_cast<std::uint32_t>(*integer(node, "uint32", 0, UINT32_MAX));
            ++given;
        }
        if (node.attribute("double")) {
            v = number(node, "double", -1e300, 1e300, 0);
            ++given;
        }
        if (node.attribute("string")) {
            v = text(node, "string");
            ++given;
        }
        if (node.attribute("bool")) {
            v = boolean(node, "bool", false);
            ++given;
        }
        if (given != 1)
            fail(node, std::string("<") + std::string(node.name()) +
                           "> needs exactly one of int32, uint32, double, string, bool");
        return v;
    }

    DataDesc parseData(const pugi::xml_node& node) const {
        checkAttributes(node, {"tag", "int32", "uint32", "double", "string", "bool"});
        DataDesc d;
        // A missing tag reads as "" and fails the four-character check.
        d.tag = code(node, node.attribute("tag").value(), "data tag");
        d.value = typedValue<ControlData>(node);
        return d;
    }

    PropertyDesc parseProperty(const pugi::xml_node& node) const {
        checkAttributes(node, {"creator", "tag", "int32", "uint32", "double", "string", "bool"});
        PropertyDesc p;
        // A missing creator or tag reads as "" and fails the four-character check.
        p.creator = code(node, node.attribute("creator").value(), "property creator");
        p.tag = code(node, node.attribute("tag").value(), "property tag");
        p.value = typedValue<std::any>(node);
        return p;
    }

    std::string_view mText;
    TextLines mLines;
    std::string mSource;
    // This is a reference to the caller's list, which must outlive the Parser.
    const std::vector<std::string_view>& mOthersElements;
    // The number of controls parsed so far across all windows, compared with kMaxControls.
    std::size_t mControlCount = 0;
};

}  // namespace

// Returns null and fills `error` on failure. A ParseFailure message already carries the source and
// line; any other std::exception gets only a source prefix.
std::shared_ptr<const NibData> parseNib(std::string_view text, std::string source,
                                        const std::vector<std::string_view>& othersElements,
                                        std::string& error) {
    try {
        return std::make_shared<const NibData>(
            Parser(text, std::move(source), othersElements).parse());
    } catch (const ParseFailure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        error = source + ": " + e.what();
    }
    return nullptr;
}

}  // namespace nib_detail

namespace {

// Traces the message and wraps it as a NibError.
NibResult<Nib> failed(std::string message) {
    platform::trace("ERROR ui nib %s\n", message.c_str());
    return NibError{std::move(message)};
}

}  // namespace

NibResult<Nib> Nib::loadString(std::string_view xml, std::string sourceName, ImageCacheRef images,
                               const std::vector<std::string_view>& othersElements) {
    // The size is checked before any parsing.
    if (xml.size() > kMaxFileBytes) return failed(sourceName + ": file too large for a nib");
    std::string error;
    auto data = nib_detail::parseNib(xml, sourceName, othersElements, error);
    if (!data) return failed(error);
    return Nib(std::move(data), std::move(images));
}

NibResult<Nib> Nib::loadFile(const std::filesystem::path& file, ImageCacheRef images) {
    // Only the file name, not the full path, names the source in messages.
    const std::string name = file.filename().string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return failed(name + ": cannot read the file");
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (size > kMaxFileBytes) return failed(name + ": file too large for a nib");
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed(name + ": cannot open the file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // othersElements is not passed from here.
    return loadString(text, name, std::move(images));
}

NibResult<Nib> Nib::load(const ResourceFolder& folder, std::string_view nibName,
                         ImageCacheRef images) {
    // The nib is looked up by name with the "nib" extension.
    auto file = folder.find(nibName, "nib");
    if (!file) return failed(std::string(nibName) + ".nib: no such nib in the resources folder");
    // When the caller passes no image cache, one is built over the same folder.
    if (!images) images = std::make_shared<ImageCache>(folder);
    return loadFile(*file, std::move(images));
}

std::vector<std::string> Nib::windowNames() const {
    std::vector<std::string> names;
    // Names are returned in file order.
    for (const auto& w : mData->windows)
        names.push_back(w.name);
    return names;
}

bool Nib::hasWindow(std::string_view name) const {
    // Matches names exactly as buildWindow does, so a true result means createWindow will find the
    // window.
    return std::any_of(mData->windows.begin(), mData->windows.end(),
                       [&](const nib_detail::WindowDesc& w) { return w.name == name; });
}

const std::string& Nib::sourceName() const {
    return mData->source;
}

}  // namespace platform::ui
