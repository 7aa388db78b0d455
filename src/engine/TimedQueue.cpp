#include "engine/TimedQueue.h"

#include <algorithm>

void TimedQueue::AddFar(const Entry& e) {
    far_.push_back(e);
    std::push_heap(far_.begin(), far_.end(), After);
}

uint32_t TimedQueue::NewChunk() {
    uint32_t c;
    if (freeChunks_ != kEnd) {
        c = freeChunks_;
        freeChunks_ = pool_[c].next;
    } else {
        c = uint32_t(pool_.size());
        pool_.emplace_back();
    }
    pool_[c].count = 0;
    pool_[c].next = kEnd;
    return c;
}

void TimedQueue::FreeChunk(uint32_t chunk) {
    pool_[chunk].next = freeChunks_;
    freeChunks_ = chunk;
}

void TimedQueue::Append(Bucket& bucket, const Entry& e) {
    if (bucket.tail == kEnd || pool_[bucket.tail].count == kChunkEntries) {
        const uint32_t c = NewChunk();  // may move the pool: index it afresh below
        if (bucket.tail == kEnd) {
            bucket.head = c;
            bucket.begin = 0;
        } else {
            pool_[bucket.tail].next = c;
        }
        bucket.tail = c;
    }
    Chunk& tail = pool_[bucket.tail];
    tail.entries[tail.count++] = e;
}

void TimedQueue::PlaceInNewChunk(Bucket& bucket, const Entry& e) {
    if (bucket.tail != kEnd) {
        const Chunk& tail = pool_[bucket.tail];
        if (Before(e, tail.entries[tail.count - 1])) bucket.sorted = false;
    }
    Append(bucket, e);
}

void TimedQueue::Drain(Bucket& bucket) {
    scratch_.clear();
    uint32_t begin = bucket.begin;
    for (uint32_t c = bucket.head; c != kEnd;) {
        const Chunk& chunk = pool_[c];
        scratch_.insert(scratch_.end(), chunk.entries + begin, chunk.entries + chunk.count);
        const uint32_t next = chunk.next;
        FreeChunk(c);
        c = next;
        begin = 0;
    }
    bucket = Bucket{};
}

void TimedQueue::TakeDue(double now, std::vector<Entry>& out) {
    const int64_t limit = Tick(now) + 1;
    const int64_t end = std::max(BucketOf(limit), cursor_);
    if (ring_.empty()) {  // nothing was ever added
        cursor_ = end;
        return;
    }
    // Far entries the ring now reaches move into their buckets first.
    while (!far_.empty() && BucketOf(far_.front().due) < end + kBuckets) {
        std::pop_heap(far_.begin(), far_.end(), After);
        Place(far_.back());
        far_.pop_back();
    }
    // Buckets in time order, each in due order: what comes out is earliest first, and a
    // bucket's due entries are its front. A jump past the whole ring visits every bucket once,
    // laps mixed, and sorts what came out.
    const size_t first = out.size();
    const bool lapped = end - cursor_ >= kBuckets;
    const int64_t last = lapped ? cursor_ + kBuckets - 1 : end;
    for (int64_t b = cursor_; b <= last; ++b) {
        Bucket& bucket = ring_[size_t(b % kBuckets)];
        if (bucket.head == kEnd) continue;
        if (lapped || !bucket.sorted) {
            // Entries of later laps may be mixed in: take the due ones wherever they are and
            // file the rest again, in order.
            Drain(bucket);
            std::sort(scratch_.begin(), scratch_.end(), Before);
            for (const Entry& e : scratch_) {
                if (e.due <= limit)
                    out.push_back(e);
                else
                    Append(bucket, e);
            }
            continue;
        }
        while (bucket.head != kEnd) {
            Chunk& chunk = pool_[bucket.head];
            uint32_t i = bucket.begin;
            while (i < chunk.count && chunk.entries[i].due <= limit) ++i;
            out.insert(out.end(), chunk.entries + bucket.begin, chunk.entries + i);
            if (i < chunk.count) {
                bucket.begin = i;
                break;
            }
            const uint32_t next = chunk.next;
            FreeChunk(bucket.head);
            bucket.head = next;
            bucket.begin = 0;
            if (next == kEnd) bucket.tail = kEnd;
        }
    }
    if (lapped) std::sort(out.begin() + long(first), out.end(), Before);
    cursor_ = end;
}
