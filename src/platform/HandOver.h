#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

// Qt's queued calls and thread pools pass work between threads through
// futexes and locks inside Qt's own libraries, which the thread sanitizer does
// not see. Where our code hands something over that way, it marks the edge:
// whatever the giving thread did before handOver(token) counts as done for
// the thread that calls tookOver(token) afterwards. The token is any address
// both sides know that stays allocated meanwhile. Nothing in other builds.
inline void handOver([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void tookOver([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// A copy of an implicitly shared Qt container with a buffer of its own, for a
// snapshot another thread reads. Make it under the lock that guards the
// original: Qt decides whether a write may change a buffer in place from a
// relaxed read of its share count, which does not order another thread's
// earlier reads of a shared buffer before that write.
template <class Container>
Container ownCopy(const Container& original)
{
    Container copy = original;
    copy.detach();
    return copy;
}

} // namespace platform
