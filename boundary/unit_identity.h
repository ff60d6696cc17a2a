// How a program finds a unit and asks what it is: the names of the units' MIDI endpoints and the
// who-am-I exchange, asked of any unit. The device core and QV-Edit's own identification both use
// them.
#pragma once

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
