#include "engine/TimedQueue.h"

#include <algorithm>

void TimedQueue::Add(double due, uint32_t id, uint32_t serial) {
    const Entry e{Tick(due), nextSeq_++, id, serial};
    if (std::max(BucketOf(e.due), cursor_) < cursor_ + kBuckets) {
        Place(e);
    } else {
        far_.push_back(e);
        std::push_heap(far_.begin(), far_.end(), After);
    }
}

uint32_t TimedQueue::NewNode(const Entry& e) {
    uint32_t n;
    if (freeNodes_ != kEnd) {
        n = freeNodes_;
        freeNodes_ = pool_[n].next;
    } else {
        n = uint32_t(pool_.size());
        pool_.emplace_back();
    }
    pool_[n] = {e, kEnd};
    return n;
}

void TimedQueue::Place(const Entry& e) {
    Bucket& bucket = ring_[size_t(std::max(BucketOf(e.due), cursor_) % kBuckets)];
    const uint32_t n = NewNode(e);
    if (bucket.tail == kEnd) {
        bucket.head = bucket.tail = n;
        return;
    }
    // The same delay filed frame after frame lands behind what is there; anything else leaves
    // the bucket to be sorted when it is next walked.
    if (Before(e, pool_[bucket.tail].entry)) bucket.sorted = false;
    pool_[bucket.tail].next = n;
    bucket.tail = n;
}

void TimedQueue::SortBucket(Bucket& bucket) {
    sortScratch_.clear();
    for (uint32_t n = bucket.head; n != kEnd; n = pool_[n].next) sortScratch_.push_back(n);
    std::sort(sortScratch_.begin(), sortScratch_.end(),
              [this](uint32_t a, uint32_t b) { return Before(pool_[a].entry, pool_[b].entry); });
    for (size_t i = 0; i + 1 < sortScratch_.size(); ++i)
        pool_[sortScratch_[i]].next = sortScratch_[i + 1];
    pool_[sortScratch_.back()].next = kEnd;
    bucket.head = sortScratch_.front();
    bucket.tail = sortScratch_.back();
    bucket.sorted = true;
}

void TimedQueue::TakeDue(double now, std::vector<Entry>& out) {
    const int64_t limit = Tick(now) + 1;
    const int64_t end = std::max(BucketOf(limit), cursor_);
    // Far entries the ring now reaches move into their buckets first.
    while (!far_.empty() && BucketOf(far_.front().due) < end + kBuckets) {
        std::pop_heap(far_.begin(), far_.end(), After);
        Place(far_.back());
        far_.pop_back();
    }
    // Buckets in time order, each in due order: what comes out is earliest first, and a
    // bucket's due entries are the front of its list. A jump past the whole ring visits every
    // bucket once, laps mixed, and sorts what came out.
    const size_t first = out.size();
    const bool lapped = end - cursor_ >= kBuckets;
    const int64_t last = lapped ? cursor_ + kBuckets - 1 : end;
    for (int64_t b = cursor_; b <= last; ++b) {
        Bucket& bucket = ring_[size_t(b % kBuckets)];
        if (bucket.head == kEnd) continue;
        if (!bucket.sorted) SortBucket(bucket);
        if (lapped) {
            // Entries of later laps are mixed in: take the due ones wherever they are.
            uint32_t kept = kEnd, keptTail = kEnd;
            for (uint32_t n = bucket.head; n != kEnd;) {
                const uint32_t next = pool_[n].next;
                if (pool_[n].entry.due <= limit) {
                    out.push_back(pool_[n].entry);
                    pool_[n].next = freeNodes_;
                    freeNodes_ = n;
                } else {
                    pool_[n].next = kEnd;
                    (keptTail == kEnd ? kept : pool_[keptTail].next) = n;
                    keptTail = n;
                }
                n = next;
            }
            bucket.head = kept;
            bucket.tail = keptTail;
            continue;
        }
        uint32_t n = bucket.head;
        while (n != kEnd && pool_[n].entry.due <= limit) {
            out.push_back(pool_[n].entry);
            const uint32_t next = pool_[n].next;
            pool_[n].next = freeNodes_;
            freeNodes_ = n;
            n = next;
        }
        bucket.head = n;
        if (n == kEnd) bucket.tail = kEnd;
    }
    if (lapped) std::sort(out.begin() + long(first), out.end(), Before);
    cursor_ = end;
}
