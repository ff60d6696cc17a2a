// Whether this build runs under AddressSanitizer: g++ says so with a macro, clang through
// __has_feature. Code that frees process-wide library caches for the leak checker keys on it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif
