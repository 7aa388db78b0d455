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
// Memory: the buckets are lists of small chunks from one pool, and a chunk goes back to the pool
// once its entries are taken out, so the queue holds storage for about the most entries waiting
// at once, however they spread over the ring and however long the game runs. The ring itself is
// made with the first entry: a world that never waits for seconds holds none of it.

#include <algorithm>
#include <cstdint>
#include <vector>

class TimedQueue {
public:
    struct Entry {
        int64_t due;   // microseconds of scaled game time
        uint64_t seq;  // filing order
        uint32_t id;   // the owner's slot
        uint32_t serial;
        void* address;  // what the owner filed it with, to fetch early what it leads to
    };

    // `due` is never earlier than the time last passed to TakeDue: game time only goes forward.
    // A due past about 95,000 years (infinity too) never comes.
    void Add(double due, uint32_t id, uint32_t serial, void* address = nullptr) {
        const Entry e{Tick(due), nextSeq_++, id, serial, address};
        if (ring_.empty()) [[unlikely]]
            ring_.resize(kBuckets);
        if (BucketOf(e.due) < cursor_ + kBuckets)
            Place(e);
        else
            AddFar(e);
    }
    // Appends to `out` every entry due by `now`, earliest first. Entries added while the
    // caller works through them wait for the next call, however soon they are due.
    void TakeDue(double now, std::vector<Entry>& out);

private:
    // Game time never goes below zero, so rounding is adding a half. A time too far ahead to
    // count in microseconds (about 95,000 years and more, or infinite) is never: it never comes
    // due, where converting it would overflow.
    static constexpr double kNeverSeconds = 3e12;
    static int64_t Tick(double seconds) {
        return seconds < kNeverSeconds ? int64_t(seconds * 1e6 + 0.5)
                                       : int64_t(kNeverSeconds * 1e6);
    }
    static bool Before(const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    }
    static bool After(const Entry& a, const Entry& b) { return Before(b, a); }

    static constexpr int64_t kBuckets = 4096;
    static constexpr int kBucketShift = 12;  // 4,096 µs a bucket
    static int64_t BucketOf(int64_t due) { return due >> kBucketShift; }

    // A bucket is a list of chunks of entries, in due order from `begin` of its first chunk;
    // chunks come from one pool and go back to it as soon as they are taken out.
    static constexpr uint32_t kEnd = UINT32_MAX;
    static constexpr uint32_t kChunkEntries = 32;
    struct Chunk {
        Entry entries[kChunkEntries];
        uint32_t count = 0;
        uint32_t next = kEnd;  // in its bucket, or in the free list
    };
    struct Bucket {
        uint32_t head = kEnd, tail = kEnd;
        uint32_t begin = 0;  // entries of the first chunk before it were taken
        bool sorted = true;  // false after an entry was filed out of order
    };
    uint32_t NewChunk();
    void FreeChunk(uint32_t chunk);
    void Append(Bucket& bucket, const Entry& e);
    // Files `e` in the ring; most land behind a bucket's last entry, in room its last chunk has.
    void Place(const Entry& e) {
        Bucket& bucket = ring_[size_t(std::max(BucketOf(e.due), cursor_) % kBuckets)];
        if (bucket.tail != kEnd) {
            Chunk& tail = pool_[bucket.tail];
            if (tail.count < kChunkEntries) {
                // The same delay filed frame after frame lands behind what is there; anything
                // else leaves the bucket to be sorted when it is next walked.
                if (Before(e, tail.entries[tail.count - 1])) bucket.sorted = false;
                tail.entries[tail.count++] = e;
                return;
            }
        }
        PlaceInNewChunk(bucket, e);
    }
    void PlaceInNewChunk(Bucket& bucket, const Entry& e);
    void AddFar(const Entry& e);
    // Takes every entry out of the bucket into `scratch_`, in the order they were held.
    void Drain(Bucket& bucket);

    std::vector<Chunk> pool_;
    uint32_t freeChunks_ = kEnd;
    std::vector<Bucket> ring_;  // kBuckets of them once anything was added
    std::vector<Entry> scratch_;
    int64_t cursor_ = 0;      // every bucket before it has been emptied
    std::vector<Entry> far_;  // heap, earliest on top, of entries beyond the ring
    uint64_t nextSeq_ = 0;
};
