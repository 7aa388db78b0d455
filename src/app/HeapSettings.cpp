/*
 * Sets the malloc thresholds of glibc for the whole process.
 */
#include "app/HeapSettings.h"

#include <malloc.h>

void KeepFreedHeap() {
    constexpr int kMB = 1 << 20;
    mallopt(M_TRIM_THRESHOLD, 64 * kMB);
    mallopt(M_TOP_PAD, 16 * kMB);
    mallopt(M_MMAP_THRESHOLD, 32 * kMB);
}
