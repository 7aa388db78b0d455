#pragma once
// The analytics service the game plays and tests with: events go into a local SQLite table
// (`events`: id, name, unscaled time), made when the first event comes (most worlds of tests
// and scripts log none), and the provider's dependency check runs on a worker thread whose
// result the main thread receives at the next frame.
//
// The check is deterministic: the world waits at the start of each frame for every check begun
// before it, so a check begun in one frame always reports in the next.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Services.h"

class MainThreadQueue;
struct sqlite3;
struct sqlite3_stmt;

class AnalyticsSink : public AnalyticsService {
public:
    // `file` empty: the table lives in memory for this world. A table that cannot be made is
    // reported (std::runtime_error) by the event that needed it.
    AnalyticsSink(MainThreadQueue& queue, const std::string& file);
    ~AnalyticsSink() override;
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // What the next checks report; Available unless a test says otherwise.
    DependencyStatus statusToReport = DependencyStatus::Available;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void SetSessionTimeout(int seconds) override { sessionTimeout_ = seconds; }
    void LogEvent(std::string_view name) override;

    // Events of that name stored so far.
    int Count(std::string_view name);
    bool collectionEnabled() const { return collectionEnabled_; }
    int sessionTimeout() const { return sessionTimeout_; }

    // Waits for the checks under way; the world calls it before running the main-thread queue.
    void JoinChecks();
    void SetClock(double unscaledNow) { now_ = unscaledNow; }

private:
    void OpenTable();

    MainThreadQueue& queue_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    std::vector<std::thread> checks_;
    bool collectionEnabled_ = false;
    int sessionTimeout_ = 0;
    double now_ = 0;
};
