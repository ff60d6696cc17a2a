// The numbered bitmaps of APelko's editor (bmp%05d.png in the bundle's resources) and their sizes,
// shared by the editor and the artwork generator that draws them.
#pragma once

namespace apelko_bitmaps {

inline constexpr int kBackground = 128;        // other routings: both engines
inline constexpr int kKnobFace = 134;          // 45 x 45, white is transparent
inline constexpr int kStereoBackground = 137;  // stereo routing, two rows of engine-1 controls
inline constexpr int kStereoOneRow = 138;      // stereo routing, one row
inline constexpr int kMenuFace = 20008;        // 100 x 21
inline constexpr int kBypass1 = 20009;         // 35 x 21, off and on
inline constexpr int kBypass2 = 20010;
inline constexpr int kRoutingPicture = 20012;  // 55 x 25, five routings one above the other
inline constexpr int kTapButton = 20013;       // 35 x 21, up and pressed
inline constexpr int kPresetFace = 20015;      // 212 x 31

inline constexpr int kWidth = 580;
inline constexpr int kHeight = 256;
inline constexpr int kKnobSize = 45;
inline constexpr int kRoutings = 5;

}  // namespace apelko_bitmaps
