/*
 * Keeps the table of named image sets and writes their PNG files. SetRegistrar objects fill a
 * function-local map during static start-up, and sets() copies it out in name order. A set draws
 * through an Output: png() checks the name against the folder, renders into an ARGB32 surface,
 * writes the file and only then records the name. filmstrip() builds on png() by stacking frames
 * in one tall image.
 */
#include "tools/artgen/artgen.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace artgen {
namespace {

// A function-local static, so registrars running in other files' static initialisers find it built
// whatever the initialisation order; registering a name twice keeps the later function.
std::map<std::string, SetFn>& registry() {
    static std::map<std::string, SetFn> sets;
    return sets;
}

// Writes a surface's pixels, throwing with the file name on failure.
void writeSurface(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

void drawInto(cairo_surface_t* surface, const std::function<void(cairo_t*)>& draw) {
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    // Cairo records drawing errors on the context rather than returning them, so the status is
    // read after drawing and the context is destroyed before any throw.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
    }
}

}  // namespace

Output::Output(std::string folder) : mFolder(std::move(folder)) {}

std::string Output::pathFor(const std::string& name) const {
    // Names are ours, but keep every file inside the output folder all the same.
    const std::filesystem::path relative(name);
    // Rejects an empty name, an absolute path and any '..' component: "a/../../x.png" fails on its
    // '..' parts.
    if (name.empty() || relative.is_absolute() ||
        std::any_of(relative.begin(), relative.end(),
                    [](const auto& part) { return part == ".."; })) {
        throw std::runtime_error("image name leaves the output folder: " + name);
    }
    const std::filesystem::path path = std::filesystem::path(mFolder) / relative;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

void Output::png(const std::string& name, int width, int height, const DrawFn& draw) {
    const std::string path = pathFor(name);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // The surface is destroyed on both the failing and the succeeding path.
    try {
        drawInto(surface, [&](cairo_t* cr) { draw(cr, width, height); });
        writeSurface(surface, path);
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
    mWritten.push_back(name);
}

void Output::filmstrip(const std::string& name, int width, int height, int frames,
                       const FrameFn& draw) {
    png(name, width, height * frames, [&](cairo_t* cr, double, double) {
        // Each frame gets its own clip and an origin moved down by frame * height, so frame 2 of
        // height 25 starts at y 50 and cannot spill into its neighbours; save and restore undo
        // both before the next frame.
        for (int frame = 0; frame < frames; ++frame) {
            cairo_save(cr);
            cairo_rectangle(cr, 0, double(frame) * height, width, height);
            cairo_clip(cr);
            cairo_translate(cr, 0, double(frame) * height);
            draw(cr, width, height, frame, frames);
            cairo_restore(cr);
        }
    });
}

std::vector<SetEntry> sets() {
    std::vector<SetEntry> out;
    for (const auto& [name, fn] : registry())
        out.push_back({name.c_str(), fn});
    return out;
}

SetRegistrar::SetRegistrar(const char* name, SetFn draw) {
    registry()[name] = draw;
}

}  // namespace artgen
