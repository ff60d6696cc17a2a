// What qv-vsthost and the tests do besides being a host: simulated units are created in this
// process, so the plug-in's MIDI reaches them through the process-wide MIDI system; with the
// manual clock, time moves on the plug-ins' loop thread (where their timers live); and the
// editor drawn offscreen is rendered from the process-wide toolkit.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace vsthost {

// Moves the manual clock on by `step` on the loop thread, firing the timers that fall due, lets
// every MIDI frame in flight and its answers settle, and then makes the calls a running host
// makes (PluginHost::tickAll) on the caller's thread, where the plug-ins tell it what changed.
void advance(std::chrono::milliseconds step);
// Advances in 10 ms steps until `done` (checked on the caller's thread) or `limit` of the
// manual clock passed.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Runs the loop on real time for `d` (the loop thread runs on its own; this only waits, letting
// MIDI settle).
void waitReal(std::chrono::milliseconds d);
// Writes the editor window that is open offscreen as a PNG; false (with `error`) without one.
bool writeEditorPng(const std::filesystem::path& file, std::string* error);

}  // namespace vsthost
