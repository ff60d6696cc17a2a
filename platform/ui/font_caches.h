// Internal to the toolkit: Cairo and the font configuration keep process-wide caches; sanitizer
// builds free them at exit. Anything that uses either first calls this (once is enough).
#pragma once

namespace platform::ui {

void freeFontCachesAtExit();

}  // namespace platform::ui
