#include "engine/TimedQueue.h"

#include <algorithm>

namespace {
// How far a new entry is moved back to keep its bucket in order before the bucket is left to
// be sorted when it is next walked: the same delay filed frame after frame never moves at all.
constexpr size_t kMaxShift = 16;
}  // namespace

void TimedQueue::Add(double due, uint32_t id, uint32_t serial) {
    const Entry e{Tick(due), nextSeq_++, id, serial};
    if (std::max(BucketOf(e.due), cursor_) < cursor_ + kBuckets) {
        Place(e);
    } else {
        far_.push_back(e);
        std::push_heap(far_.begin(), far_.end(), After);
    }
}

void TimedQueue::Place(const Entry& e) {
    Bucket& bucket = ring_[size_t(std::max(BucketOf(e.due), cursor_) % kBuckets)];
    std::vector<Entry>& entries = bucket.entries;
    entries.push_back(e);
    if (!bucket.sorted) return;
    size_t i = entries.size() - 1;
    for (size_t moved = 0; i > 0 && Before(entries[i], entries[i - 1]); --i, ++moved) {
        if (moved == kMaxShift) {
            bucket.sorted = false;
            return;
        }
        std::swap(entries[i - 1], entries[i]);
    }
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
    // Buckets in time order, each in due order: what comes out is earliest first. A jump past
    // the whole ring visits every bucket once, laps mixed, and sorts what came out.
    const size_t first = out.size();
    const bool lapped = end - cursor_ >= kBuckets;
    const int64_t last = lapped ? cursor_ + kBuckets - 1 : end;
    for (int64_t b = cursor_; b <= last; ++b) {
        Bucket& bucket = ring_[size_t(b % kBuckets)];
        std::vector<Entry>& entries = bucket.entries;
        if (entries.empty()) continue;
        if (!bucket.sorted) {
            std::sort(entries.begin(), entries.end(), Before);
            bucket.sorted = true;
        }
        size_t kept = 0;
        for (const Entry& e : entries) {
            if (e.due <= limit)
                out.push_back(e);
            else
                entries[kept++] = e;
        }
        entries.resize(kept);
    }
    if (lapped) std::sort(out.begin() + long(first), out.end(), Before);
    cursor_ = end;
}
