// Whether this is an AddressSanitizer build, for the code that frees process-wide caches at exit
// so the leak checker sees only our own memory. GCC says so with __SANITIZE_ADDRESS__, clang (the
// fuzzing build) with __has_feature(address_sanitizer).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QV_ADDRESS_SANITIZER
#define QV_ADDRESS_SANITIZER 0
#endif
