#pragma once
// Entries due at a time of scaled game time, taken out in due order: what scheduled calls and
// routines waiting for seconds wait in.
//
// Dues are kept to the microsecond: frame times are sums of float steps, so the same delay filed
// in different frames differs only by rounding, and such dues count as equal; and a due within
// a microsecond of now has been reached, so "0.5 s later" never slips a whole frame. Equal dues
// come out in filing order. Entries sit in buckets of about 1/244 s on a ring that reaches 16 s
// ahead, each bucket in due order, so filing and taking are a push and a walk; entries due
// farther ahead wait in a heap until the ring reaches them.
//
// Memory: the buckets are lists over one pool of entries, and an entry taken out goes back to
// the pool, so the queue holds storage for the most entries waiting at once, however they
// spread over the ring and however long the game runs.

#include <cstdint>
#include <vector>

class TimedQueue {
public:
    struct Entry {
        int64_t due;   // microseconds of scaled game time
        uint64_t seq;  // filing order
        uint32_t id;   // the owner's slot
        uint32_t serial;
    };

    // `due` is never earlier than the time last passed to TakeDue: game time only goes forward.
    void Add(double due, uint32_t id, uint32_t serial);
    // Appends to `out` every entry due by `now`, earliest first. Entries added while the
    // caller works through them wait for the next call, however soon they are due.
    void TakeDue(double now, std::vector<Entry>& out);

private:
    // Game time never goes below zero, so rounding is adding a half.
    static int64_t Tick(double seconds) { return int64_t(seconds * 1e6 + 0.5); }
    static bool Before(const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    }
    static bool After(const Entry& a, const Entry& b) { return Before(b, a); }

    static constexpr int64_t kBuckets = 4096;
    static constexpr int kBucketShift = 12;  // 4,096 µs a bucket
    static int64_t BucketOf(int64_t due) { return due >> kBucketShift; }
    void Place(const Entry& e);

    static constexpr uint32_t kEnd = UINT32_MAX;
    struct Node {
        Entry entry;
        uint32_t next;  // in its bucket, or in the free list
    };
    struct Bucket {
        uint32_t head = kEnd, tail = kEnd;
        bool sorted = true;  // false after an entry was filed out of order
    };
    uint32_t NewNode(const Entry& e);
    void SortBucket(Bucket& bucket);

    std::vector<Node> pool_;
    uint32_t freeNodes_ = kEnd;
    std::vector<Bucket> ring_ = std::vector<Bucket>(kBuckets);
    std::vector<uint32_t> sortScratch_;
    int64_t cursor_ = 0;      // every bucket before it has been emptied
    std::vector<Entry> far_;  // heap, earliest on top, of entries beyond the ring
    uint64_t nextSeq_ = 0;
};
