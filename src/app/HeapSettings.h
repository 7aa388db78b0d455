#pragma once
// How the process's allocator keeps memory. A run loads and tears down scene after scene, each
// building and freeing a few megabytes; with the allocator's own thresholds the freed top of the
// heap goes back to the system after each and is asked for again with the next, a system call
// and fresh pages each time. Called first thing in main, before any scene.

// The freed heap is kept up to 64 MB, the heap grows 16 MB at a time (address space only: pages
// come when first written), and blocks under 32 MB come from the heap rather than maps of their
// own.
void KeepFreedHeap();
