#pragma once
// Calls of a behaviour's own methods scheduled by name, due on scaled time.

#include <cstdint>
#include <string_view>
#include <vector>

class Behaviour;
struct MethodInfo;

class Scheduler {
public:
    // `rate` < 0 means once.
    void Add(Behaviour& owner, const MethodInfo& method, double due, double rate);
    // Runs every call due at `now`, earliest first, equal times in scheduling order. Calls
    // scheduled while this runs wait for the next pass.
    void RunDue(double now);
    void Cancel(Behaviour& owner, std::string_view method);  // empty name: all of them
    bool IsPending(const Behaviour& owner, std::string_view method) const;
    size_t pending() const { return live_; }

private:
    struct Entry {
        double due;
        uint64_t seq;
        uint32_t call;
        uint32_t serial;
    };
    struct Call {
        Behaviour* owner = nullptr;
        const MethodInfo* method = nullptr;
        double rate = -1;
        uint32_t serial = 0;  // bumped when the slot is freed, so stale entries are skipped
        bool live = false;
    };
    static bool Later(const Entry& a, const Entry& b) {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
    void Push(double due, uint32_t call);
    void Free(uint32_t call);

    std::vector<Entry> heap_;
    std::vector<Call> calls_;
    std::vector<uint32_t> free_;
    uint64_t nextSeq_ = 0;
    size_t live_ = 0;
};
