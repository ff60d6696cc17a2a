// Compares a rendering with a committed reference image. Anti-aliasing and font hinting may
// differ a little between machines: a pixel counts as different only beyond a small distance, and
// up to 2 % of the pixels may differ. The reference is regenerated on purpose only: with
// QV_UPDATE_UI_REFERENCE=1 the rendering is copied over it (and the caller skips the test).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/graphics.h"

namespace ui_test {

inline double colorDistance(const platform::ui::Color& a, const platform::ui::Color& b) {
    return std::max({std::abs(a.red * a.alpha - b.red * b.alpha),
                     std::abs(a.green * a.alpha - b.green * b.alpha),
                     std::abs(a.blue * a.alpha - b.blue * b.alpha), std::abs(a.alpha - b.alpha)});
}

// True (and the reference replaced) when the reference is to be written anew.
inline bool updatingReference(const std::filesystem::path& rendered,
                              const std::filesystem::path& reference) {
    const char* update = std::getenv("QV_UPDATE_UI_REFERENCE");
    if (!update || *update != '1') return false;
    std::filesystem::copy_file(rendered, reference,
                               std::filesystem::copy_options::overwrite_existing);
    return true;
}

inline ::testing::AssertionResult matchesReference(const std::filesystem::path& rendered,
                                                   const std::filesystem::path& reference) {
    namespace ui = platform::ui;
    std::string error;
    auto expected = ui::Image::loadPng(reference, &error);
    if (!expected)
        return ::testing::AssertionFailure()
               << "no reference image (" << error << "); run once with QV_UPDATE_UI_REFERENCE=1";
    auto actual = ui::Image::loadPng(rendered, &error);
    if (!actual) return ::testing::AssertionFailure() << error;
    if (actual->width() != expected->width() || actual->height() != expected->height())
        return ::testing::AssertionFailure()
               << "the rendering is " << actual->width() << "x" << actual->height()
               << ", the reference " << expected->width() << "x" << expected->height();
    int differing = 0;
    for (int y = 0; y < actual->height(); ++y)
        for (int x = 0; x < actual->width(); ++x)
            if (colorDistance(actual->pixel(x, y), expected->pixel(x, y)) > 0.12) ++differing;
    if (differing > actual->width() * actual->height() / 50)
        return ::testing::AssertionFailure()
               << differing << " pixels differ; the rendering is in " << rendered;
    return ::testing::AssertionSuccess();
}

}  // namespace ui_test
