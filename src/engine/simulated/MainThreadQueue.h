#pragma once
// Work handed to the main thread: posted from any thread, run by the world at the start of the
// next frame. Work posted while the queue runs waits for the frame after.

#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
public:
    void Post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(work));
    }

    // Runs what was posted before this call, in posting order.
    void Run() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::swap(due, pending_);
        }
        for (auto& work : due) work();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};
