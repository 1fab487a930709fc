#include "Memoria.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void LimitarHeap()
{
#if defined(__GLIBC__)
    // Two, shared by every thread: the big steps (the engine's rows, the pages, the web's JSON) run one after
    // another on different threads, and what one of them frees the next then reuses.
    if (!std::getenv("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 2);
    // A fixed threshold: the dynamic one rises after the first big free and puts the next snapshot's big
    // blocks in the arenas, where they stay once freed.
    if (!std::getenv("MALLOC_MMAP_THRESHOLD_"))
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

void DevolverMemoria()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
