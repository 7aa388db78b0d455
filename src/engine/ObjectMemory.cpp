// The memory of objects and components: blocks freed by destroyed objects wait, by size, for
// the next objects of that size, so that a scene loaded again (a restart, the next level, a new
// world) does not go through the general allocator for each object and component twice over.
// Each thread keeps its own blocks; a thread's blocks go back to the allocator when it ends.

#include <new>
#include <vector>

#include "platform/Object.h"

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // larger objects go straight to the allocator
constexpr std::size_t kKeptPerSize = 4096;

std::size_t SizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

struct FreeBlocks {
    std::vector<void*> bySize[kLargest / kGrain + 1];
    ~FreeBlocks();
};

// Trivially destroyed, so still readable while the thread's other locals are torn down: an
// object freed after the blocks are gone goes straight back to the allocator.
thread_local bool blocksGone = false;
thread_local FreeBlocks blocks;

FreeBlocks::~FreeBlocks() {
    blocksGone = true;
    for (std::vector<void*>& list : bySize)
        for (void* block : list) ::operator delete(block);
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (size > kLargest || blocksGone) return ::operator new(size);
    std::vector<void*>& list = blocks.bySize[SizeClass(size)];
    if (list.empty()) return ::operator new(SizeClass(size) * kGrain);
    void* block = list.back();
    list.pop_back();
    return block;
}

void Object::operator delete(void* memory, std::size_t size) {
    if (!memory) return;
    if (size <= kLargest && !blocksGone) {
        std::vector<void*>& list = blocks.bySize[SizeClass(size)];
        if (list.size() < kKeptPerSize) {
            list.push_back(memory);
            return;
        }
    }
    ::operator delete(memory);
}
