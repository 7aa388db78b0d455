// The preference store: a cached read, against a bare hash map lookup; and a durable write
// (each one committed to a file in /tmp before it returns), against a raw SQLite upsert with
// the store's own settings: the same table, WAL, synchronous=FULL, one prepared statement.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of this run's own, removed when the benchmark ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("household-bench-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

constexpr int kOtherKeys = 50;  // a store of a realistic size, so the key is one among many
constexpr std::string_view kKey = "LevelReached";

std::shared_ptr<PrefStore> OpenStore(const std::string& file, benchmark::State& state) {
    auto store = PrefStore::Open(file, [&state](const std::string& warning) {
        state.SkipWithError(("the store warned: " + warning).c_str());
    });
    return store;
}

void BM_Prefs_CachedGetInt(benchmark::State& state) {
    TempFolder folder("read");
    auto store = OpenStore(folder.File("prefs.db"), state);
    for (int i = 0; i < kOtherKeys; ++i) store->SetInt("Key" + std::to_string(i), i);
    store->SetInt(kKey, 7);
    for (auto _ : state) {
        std::optional<int> v = store->GetInt(kKey);
        benchmark::DoNotOptimize(v);
    }
    if (store->GetInt(kKey) != 7) state.SkipWithError("the read did not find the value");
    state.SetItemsProcessed(long(state.iterations()));
}
BENCHMARK(BM_Prefs_CachedGetInt);

struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

void BM_Prefs_BareHashMapFind(benchmark::State& state) {
    std::unordered_map<std::string, int, Hash, std::equal_to<>> map;
    for (int i = 0; i < kOtherKeys; ++i) map["Key" + std::to_string(i)] = i;
    map[std::string(kKey)] = 7;
    for (auto _ : state) {
        auto it = map.find(kKey);
        int v = it == map.end() ? 0 : it->second;
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(long(state.iterations()));
}
BENCHMARK(BM_Prefs_BareHashMapFind);

// The same statement and settings as the store, with nothing around them.
class RawStore {
public:
    RawStore(const std::string& file, benchmark::State& state) : state_(state) {
        Check(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr));
        Check(sqlite3_exec(db_,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT "
                           "NULL, value) WITHOUT ROWID",
                           nullptr, nullptr, nullptr));
        Check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
        Check(sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr));
        Check(sqlite3_prepare_v3(db_,
                                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                                 "value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr));
    }
    ~RawStore() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    void Put(std::string_view key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, value);
        Check(sqlite3_step(upsert_));
        sqlite3_reset(upsert_);
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            state_.SkipWithError(sqlite3_errmsg(db_));
    }
    benchmark::State& state_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& run) {
    auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A write is bound by the disk's flush, whose speed drifts from second to second on a shared
// machine: each iteration makes one write through the store and one raw upsert, back to back
// in the same folder, and times each on its own.
void BM_Prefs_DurableSetIntVsRawUpsert(benchmark::State& state) {
    TempFolder folder("write");
    auto store = OpenStore(folder.File("prefs.db"), state);
    RawStore raw(folder.File("raw.db"), state);
    for (int i = 0; i < kOtherKeys; ++i) {
        store->SetInt("Key" + std::to_string(i), i);
        raw.Put("Key" + std::to_string(i), i);
    }
    int value = 0;
    double stored = 0, bare = 0;
    for (auto _ : state) {
        ++value;
        stored += Seconds([&] { store->SetInt(kKey, value); });
        bare += Seconds([&] { raw.Put(kKey, value); });
    }
    store.reset();
    // What was written must be on the disk: a second store reads it back.
    if (OpenStore(folder.File("prefs.db"), state)->GetInt(kKey) != value)
        state.SkipWithError("the last write is not in the file");
    const double writes = double(state.iterations());
    state.counters["store_us"] = stored / writes * 1e6;
    state.counters["raw_us"] = bare / writes * 1e6;
    state.counters["ratio"] = stored / bare;
}
BENCHMARK(BM_Prefs_DurableSetIntVsRawUpsert)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Writes while another program holds the file's write lock, once the first write has waited
// its second in vain (outside the timing): each queues in memory for the worker to write when
// the lock goes. The game's frame pays only for the queueing.
void BM_Prefs_SetIntUnderHeldLock(benchmark::State& state) {
    TempFolder folder("locked");
    const std::string file = folder.File("prefs.db");
    int warnings = 0;
    auto store = PrefStore::Open(file, [&warnings](const std::string&) { ++warnings; });
    for (int i = 0; i < kOtherKeys; ++i) store->SetInt("Key" + std::to_string(i), i);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError("could not take the lock");
    const double first = Seconds([&] { store->SetInt(kKey, 0); });
    int value = 0;
    double longest = 0;
    for (auto _ : state) {
        ++value;
        longest = std::max(longest, Seconds([&] { store->SetInt(kKey, value); }));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    if (OpenStore(file, state)->GetInt(kKey) != value)
        state.SkipWithError("the queued writes did not reach the file once it was free");
    state.counters["first_write_s"] = first;
    state.counters["longest_us"] = longest * 1e6;
    state.counters["warnings"] = warnings;
}
BENCHMARK(BM_Prefs_SetIntUnderHeldLock)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace
