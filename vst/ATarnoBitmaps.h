// The numbered bitmaps of ATarno's editor (bmp%05d.png in the bundle's resources), their sizes and
// where the editor places its controls on the background, shared by the editor and the artwork
// generator that draws them (the knobs are cut from the background, so it paints each one where
// the editor puts it).
#pragma once

namespace atarno_bitmaps {

inline constexpr int kBackground = 128;  // the panel, with the knobs' faces painted on it
inline constexpr int kMenuFace = 20008;  // 100 x 21
inline constexpr int kBypass1 = 20009;   // 35 x 21, off and on
inline constexpr int kBypass2 = 20010;
inline constexpr int kRoutingPicture = 20012;  // 46 x 19, four routings one above the other
inline constexpr int kTapButton = 20013;       // 35 x 21, up and pressed
inline constexpr int kPresetFace = 20015;      // 212 x 31

inline constexpr int kWidth = 610;
inline constexpr int kHeight = 184;
inline constexpr int kRoutings = 4;

inline constexpr int kKnobSize = 40;
inline constexpr int kBalanceKnobWidth = 37;
inline constexpr int kMenuWidth = 100;
inline constexpr int kMenuHeight = 21;
inline constexpr int kButtonWidth = 35;
inline constexpr int kButtonHeight = 21;
inline constexpr int kRoutingWidth = 46;
inline constexpr int kRoutingHeight = 19;
inline constexpr int kPresetWidth = 212;
inline constexpr int kPresetHeight = 31;
inline constexpr int kDisplayWidth = 60;
inline constexpr int kDisplayHeight = 16;

struct Point {
    int x, y;
};

// The knobs' top left corners by VST parameter index (0, 0: no knob).
inline constexpr Point kKnobAt[15] = {{0, 0},     {39, 120},  {103, 120}, {0, 0}, {204, 120},
                                      {265, 120}, {326, 120}, {0, 0},     {0, 0}, {0, 0},
                                      {421, 120}, {482, 120}, {543, 120}, {0, 0}, {0, 0}};
// The value displays' top left corners; the label displays sit at kLabelY below them.
inline constexpr Point kValueAt[15] = {{0, 0},    {33, 95},  {96, 95},  {0, 0}, {192, 95},
                                       {252, 95}, {312, 95}, {0, 0},    {0, 0}, {0, 0},
                                       {410, 95}, {470, 95}, {530, 95}, {0, 0}, {0, 0}};
inline constexpr int kLabelY = 157;

inline constexpr Point kRoutingMenuAt{16, 74};
inline constexpr Point kRoutingPictureAt{120, 74};
inline constexpr Point kPresetMenuAt{198, 3};
inline constexpr Point kTypeMenuAt[2] = {{188, 74}, {404, 74}};
inline constexpr Point kLightAt[2] = {{293, 72}, {508, 72}};
inline constexpr Point kTapAt[2] = {{300, 72}, {515, 72}};
inline constexpr Point kBypassAt[2] = {{348, 72}, {563, 72}};
inline constexpr int kLightSize = 4;

}  // namespace atarno_bitmaps
