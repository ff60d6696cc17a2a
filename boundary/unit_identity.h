// How a program finds a unit and asks what it is: the names of the units' MIDI endpoints, the
// who-am-I exchange, asked of any unit, and what its answer names (the product, which for a Vanta
// unit is its mode, and the engine). The device core and QV-Edit's own identification both use
// them.
#pragma once

#include <optional>

// What the name (or, failing that, the model) of a unit's MIDI endpoints starts with.
inline constexpr const char* PelkoNamePrefix = "Norvane Pelko";
inline constexpr const char* VantaNamePrefix = "Norvane Vanta";
inline constexpr const char* TarnoNamePrefix = "Norvane Tarno";

// The message identifiers (proc IDs) of the who-am-I request and its answer.
enum : unsigned char {
    kProcWhoAmIRequest = 0x01,
    kProcWhoAmI = 0x02,
};

// A header ID byte that stands for any unit.
inline constexpr unsigned char kAnyID = 0x7F;

// Product IDs a unit answers who-am-I with.
enum : unsigned char {
    kProductID_VantaDualStereo = 0x02,
    kProductID_VantaStereo = 0x03,
    kProductID_VantaSurround = 0x04,
    kProductID_Pelko = 0x05,
};
// The device IDs of a Dual Stereo unit's two engines.
enum : unsigned char {
    kDeviceID_EngineA = 0x00,
    kDeviceID_EngineB = 0x01,
};

// The modes a Vanta unit runs in, each the product ID it answers who-am-I with: Dual Stereo (two
// engines, each answering as a device of its own and edited by an editor of its own), Stereo or
// Surround. The one list of the modes: whatever differs by mode is a switch over it, without a
// default, so the compiler names every place a new mode must reach.
enum class VantaMode : unsigned char {
    dualStereo = kProductID_VantaDualStereo,
    stereo = kProductID_VantaStereo,
    surround = kProductID_VantaSurround,
};

// The mode a Vanta unit's who-am-I answer names with `productID`; nothing when it names none.
constexpr std::optional<VantaMode> VantaModeOfProduct(int productID) {
    if (productID < 0 || productID > 0xFF) return std::nullopt;
    const auto mode = static_cast<VantaMode>(productID);
    switch (mode) {
        case VantaMode::dualStereo:
        case VantaMode::stereo:
        case VantaMode::surround:
            return mode;
    }
    return std::nullopt;
}
