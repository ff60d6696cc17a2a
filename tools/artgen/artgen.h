// The artwork generator: every image the deliverables load is drawn here with Cairo, at build
// time, into the bundle's resources. Nothing is taken from elsewhere.
//
// Each deliverable keeps its images in one file of its own under sets/, registered by name with
// QV_ARTGEN_SET; shared drawing helpers live beside this header.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

// Draws one image of the given size; the context starts transparent, origin top left.
using DrawFn = std::function<void(cairo_t* cr, double width, double height)>;
// Draws frame `frame` of `frames` into a frame-sized area (origin at the frame's top left).
using FrameFn =
    std::function<void(cairo_t* cr, double width, double height, int frame, int frames)>;

// Where a set writes its images: PNG files under one folder.
class Output {
public:
    explicit Output(std::string folder);

    // Writes `name` (a relative path ending in .png; sub-folders are created).
    void png(const std::string& name, int width, int height, const DrawFn& draw);
    // A filmstrip: `frames` frames of width x height stacked vertically in one PNG.
    void filmstrip(const std::string& name, int width, int height, int frames, const FrameFn& draw);

    const std::vector<std::string>& written() const { return mWritten; }

private:
    std::string pathFor(const std::string& name) const;

    std::string mFolder;
    std::vector<std::string> mWritten;
};

using SetFn = void (*)(Output& out);

struct SetEntry {
    const char* name;
    SetFn draw;
};

// Registered sets in name order.
std::vector<SetEntry> sets();

// Registers a set at start-up; use through QV_ARTGEN_SET.
struct SetRegistrar {
    SetRegistrar(const char* name, SetFn draw);
};

}  // namespace artgen

#define QV_ARTGEN_CONCAT2(a, b) a##b
#define QV_ARTGEN_CONCAT(a, b) QV_ARTGEN_CONCAT2(a, b)
// QV_ARTGEN_SET("PelkoEditor", drawPelkoEditor);
#define QV_ARTGEN_SET(name, fn) \
    static const ::artgen::SetRegistrar QV_ARTGEN_CONCAT(qvArtgenSet_, __LINE__)(name, fn)
