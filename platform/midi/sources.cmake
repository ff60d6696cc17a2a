# MIDI services: the neutral interface's dispatch and the backends behind it. The virtual bus is
# listed in platform/CMakeLists.txt; the system's MIDI goes to a JACK server through its own
# library (one client for all the process's ports), and to the ALSA sequencer through RtMidi, with
# the ALSA library asked directly for what RtMidi does not tell.
list(APPEND QV_PLATFORM_SOURCES
    midi/midi.cpp
    midi/system_alsa.cpp
    midi/system_backend.cpp
    midi/system_endpoints.cpp
    midi/system_jack.cpp
    midi/system_output.cpp
    midi/system_ports.cpp
    midi/system_probe.cpp
    midi/system_rtmidi.cpp
    midi/system_session.cpp
)
pkg_check_modules(QV_RTMIDI REQUIRED IMPORTED_TARGET rtmidi jack alsa)
list(APPEND QV_PLATFORM_LIBS PkgConfig::QV_RTMIDI)
