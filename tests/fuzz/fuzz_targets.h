// The fuzz targets: one function per reader of outside input. Each takes arbitrary bytes, must
// never crash, read out of bounds or leak, and traps when a reader breaks one of its promises.
//
// The libFuzzer programs (the "fuzz" preset, clang) call them from LLVMFuzzerTestOneInput; the
// corpus replay test runs every seed file through them in the normal build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Frames from the unit: packets through the protocol layer's reassembly and dispatch.
int Protocol(const std::uint8_t* data, std::size_t size);
// The XML preset reader, then the program it would send.
int XmlPreset(const std::uint8_t* data, std::size_t size);
// The bulk-dump restore check.
int BulkDump(const std::uint8_t* data, std::size_t size);
// The firmware file reader.
int FirmwareFile(const std::uint8_t* data, std::size_t size);
// The property-list reader.
int PropertyList(const std::uint8_t* data, std::size_t size);
// The device library behind its port, armed in one of its states, then every read-out.
int DeviceLibrary(const std::uint8_t* data, std::size_t size);
// The editor Audio Unit's state restore through the real bundle, with a round trip.
int StateRestore(const std::uint8_t* data, std::size_t size);
// The nib reader, then every window of the nib.
int Nib(const std::uint8_t* data, std::size_t size);
// TarnoEditor's device library behind its port (frames in the Tarno form), then every read-out.
int TarnoLibrary(const std::uint8_t* data, std::size_t size);
// TarnoEditor's preset file reader, then the file applied to the parameters.
int TarnoPreset(const std::uint8_t* data, std::size_t size);
// TarnoEditor's state restore through its real bundle, with a round trip.
int TarnoStateRestore(const std::uint8_t* data, std::size_t size);

// Silences traces and installs a manual clock (pauses cost nothing) once per process.
void QuietProcess();

}  // namespace fuzz

// Each target file defines the libFuzzer entry for its function when built as a fuzzer.
#ifdef QV_FUZZ_MAIN
#define QV_FUZZ_ENTRY(function)                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return fuzz::function(data, size);                                              \
    }
#else
#define QV_FUZZ_ENTRY(function)
#endif
