#pragma once
// QUILL_ASAN is defined in a build with AddressSanitizer, whose shadow memory
// cannot live under an address-space limit: tests that set one skip there.

#if defined(__SANITIZE_ADDRESS__)
#define QUILL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_ASAN 1
#endif
#endif

namespace quill::test {
inline constexpr bool kAddressSanitizer =
#ifdef QUILL_ASAN
    true;
#else
    false;
#endif
}  // namespace quill::test
