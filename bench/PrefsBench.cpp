// The preference store: a cached read, against a bare hash map lookup; and a durable write
// (each one committed to a file in /tmp before it returns), against a raw SQLite upsert with
// the store's own settings: the same table, WAL, synchronous=FULL, one prepared statement.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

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

void BM_Prefs_DurableSetInt(benchmark::State& state) {
    TempFolder folder("write");
    auto store = OpenStore(folder.File("prefs.db"), state);
    for (int i = 0; i < kOtherKeys; ++i) store->SetInt("Key" + std::to_string(i), i);
    int value = 0;
    for (auto _ : state) store->SetInt(kKey, ++value);
    store.reset();
    // What was written must be on the disk: a second store reads it back.
    if (OpenStore(folder.File("prefs.db"), state)->GetInt(kKey) != value)
        state.SkipWithError("the last write is not in the file");
    state.SetItemsProcessed(long(state.iterations()));
}
BENCHMARK(BM_Prefs_DurableSetInt)->Unit(benchmark::kMicrosecond);

// The same statement and settings as the store, with nothing around them.
void BM_Prefs_RawSqliteUpsert(benchmark::State& state) {
    TempFolder folder("raw");
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    auto check = [&state, &db](int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            state.SkipWithError(sqlite3_errmsg(db));
        return rc;
    };
    check(sqlite3_open_v2(folder.File("raw.db").c_str(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    check(sqlite3_exec(db,
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                       "value) WITHOUT ROWID",
                       nullptr, nullptr, nullptr));
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
    check(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr));
    check(sqlite3_prepare_v3(db,
                             "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                             "value = excluded.value",
                             -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr));
    auto put = [&](std::string_view key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, value);
        int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc;
    };
    for (int i = 0; i < kOtherKeys; ++i) check(put("Key" + std::to_string(i), i));
    int value = 0;
    for (auto _ : state)
        if (check(put(kKey, ++value)) != SQLITE_DONE) break;
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetItemsProcessed(long(state.iterations()));
}
BENCHMARK(BM_Prefs_RawSqliteUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace
