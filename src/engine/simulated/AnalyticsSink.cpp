/*
 * Stores events in SQLite and runs dependency checks on worker threads. The database is opened by
 * the first call that needs it, and its two prepared statements are then reused. Workers never
 * touch the database: they post their result to the queue, and joining them guarantees that the
 * post has happened.
 */
#include "engine/simulated/AnalyticsSink.h"

#include <sqlite3.h>

#include <stdexcept>

#include "engine/simulated/MainThreadQueue.h"

namespace {
constexpr const char* kInMemory = ":memory:";
}  // namespace

AnalyticsSink::AnalyticsSink(MainThreadQueue& queue, const std::string& file)
    : queue_(queue), path_(file.empty() ? kInMemory : file) {}

void AnalyticsSink::OpenTable() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open can still leave a handle that needs closing. The message belongs to that
        // handle, so it is copied first.
        std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("analytics: cannot open " + path_ + ": " + why);
    }
    const char* schema =
        "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "time REAL NOT NULL)";
    if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO events (name, time) VALUES (?1, ?2)", -1, &insert_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events WHERE name = ?1", -1, &count_,
                           nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        // Finalizing a null statement does nothing, so this serves whichever call failed. With the
        // pointers cleared, the next event tries again from the start.
        sqlite3_finalize(insert_);
        sqlite3_finalize(count_);
        sqlite3_close(db_);
        db_ = nullptr;
        insert_ = count_ = nullptr;
        throw std::runtime_error("analytics: cannot prepare the events table: " + why);
    }
}

AnalyticsSink::~AnalyticsSink() {
    // Workers use this object's queue reference, and destroying an unjoined thread would end the
    // program. The statements go before the connection, which refuses to close while they exist.
    JoinChecks();
    sqlite3_finalize(insert_);
    sqlite3_finalize(count_);
    sqlite3_close(db_);
}

void AnalyticsSink::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Read on the calling thread, so changing statusToReport later does not alter a check already
    // begun.
    const DependencyStatus status = statusToReport;
    checks_.emplace_back([this, status, done = std::move(done)]() mutable {
        // The check itself: the storage engine must be usable from more than one thread.
        const DependencyStatus found =
            sqlite3_threadsafe() != 0 ? status : DependencyStatus::UnavailableOther;
        queue_.Post([found, done = std::move(done)] { done(found); });
    });
}

void AnalyticsSink::LogEvent(std::string_view name) {
    if (!db_) OpenTable();
    sqlite3_reset(insert_);
    // SQLite takes its own copy, since the statement keeps its binding after the caller's text may
    // be gone.
    sqlite3_bind_text(insert_, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert_, 2, now_);
    sqlite3_step(insert_);
}

int AnalyticsSink::Count(std::string_view name) {
    if (!db_) {
        // A file may hold events from an earlier run, so it has to be opened and asked.
        if (path_ == kInMemory) return 0;  // nothing logged yet
        OpenTable();
    }
    sqlite3_reset(count_);
    sqlite3_bind_text(count_, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
    return sqlite3_step(count_) == SQLITE_ROW ? sqlite3_column_int(count_, 0) : 0;
}

void AnalyticsSink::JoinChecks() {
    for (std::thread& t : checks_) t.join();
    // A joined thread cannot be joined again, so the list is emptied for the next call.
    checks_.clear();
}
