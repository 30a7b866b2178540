#pragma once
// RQX_SANITIZER_ALLOCATOR: 1 where a sanitizer brings its own allocator into
// the build (GCC says so by a macro, clang by a feature), so that neither a
// replaced operator new nor the C library's heap settings apply; else 0.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RQX_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RQX_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifndef RQX_SANITIZER_ALLOCATOR
#define RQX_SANITIZER_ALLOCATOR 0
#endif
