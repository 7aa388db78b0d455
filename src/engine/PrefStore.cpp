#include "engine/PrefStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

using PrefValue = std::variant<int, float, std::string>;

// The type column by the variant's index; words rather than codes so the file reads plainly
// in any SQLite shell.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

// One table, one row per key. Without a rowid the key's b-tree is the table itself, so an
// upsert touches a single tree.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// SQLite binds a null pointer as NULL, so an empty key needs a real (empty) text.
const char* TextOf(std::string_view s) {
    return s.data() ? s.data() : "";
}

std::optional<PrefValue> DecodeRow(sqlite3_stmt* row) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    if (!type) return std::nullopt;
    std::string_view name = type;
    int stored = sqlite3_column_type(row, 2);
    if (name == kTypeNames[0] && stored == SQLITE_INTEGER) {
        int64_t v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return PrefValue(std::in_place_type<int>, int(v));
    }
    if (name == kTypeNames[1] && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
        double v = sqlite3_column_double(row, 2);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
            return std::nullopt;
        return PrefValue(std::in_place_type<float>, float(v));
    }
    if (name == kTypeNames[2] && stored == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return PrefValue(std::in_place_type<std::string>, text,
                         size_t(sqlite3_column_bytes(row, 2)));
    }
    return std::nullopt;
}

// The integrity check's findings on one line, its first few only: the warning names the
// fault, the moved-aside file keeps the evidence.
std::string Summary(const std::string& verdict) {
    constexpr size_t kLongest = 160;
    std::string line = "integrity check: ";
    for (char c : verdict) {
        if (line.size() >= kLongest) return line + "...";
        if (c == '\n')
            line += "; ";
        else
            line += c;
    }
    return line;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string AsidePath(const std::string& file) {
    std::string base = file + ".corrupt-" + Timestamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves the database and its side files together: a journal left behind would be replayed
// into the fresh store and bring the damage back.
bool MoveAside(const std::string& file, const std::string& aside, std::error_code& ec) {
    fs::rename(file, aside, ec);
    if (ec) return false;
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        std::error_code sideEc;
        if (!fs::exists(file + side, sideEc)) continue;
        fs::rename(file + side, aside + side, sideEc);
        if (sideEc) fs::remove(file + side, sideEc);
    }
    return true;
}

// Why a file could not be used, which decides what becomes of it: only a damaged file is
// moved aside; a locked, read-only or full one is left exactly as it is.
enum class Trouble { None, Damaged, Locked, Unwritable };

Trouble TroubleOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return Trouble::None;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Trouble::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::Locked;
        default:
            return Trouble::Unwritable;
    }
}

// How long opening waits for another program's lock on the file, and how long a write does
// (a write stalls the frame that makes it). Once a write has timed out, writes wait in memory
// and a worker retries them every kRetryWaitMs; closing the store gives them one last
// kCloseWaitMs.
constexpr int kOpenLockWaitMs = 3000;
constexpr int kWriteLockWaitMs = 1000;
constexpr int kRetryWaitMs = 100;
constexpr int kCloseWaitMs = 2000;

// A change on its way to the file: a value saved under a key, a key deleted, or every key.
struct Change {
    enum class Kind { Save, Delete, DeleteAll } kind;
    std::string key;
    PrefValue value;
};

struct Outcome {
    Trouble trouble = Trouble::None;
    std::string why;
    explicit operator bool() const { return trouble != Trouble::None; }
};

using Rows = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

// Every row of `statement` that decodes, until the end or the first error; existing keys are
// kept. The step's final code.
int ReadRows(sqlite3_stmt* statement, Rows& into) {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (!key) continue;
        if (std::optional<PrefValue> v = DecodeRow(statement))
            into.emplace(std::string(key, size_t(sqlite3_column_bytes(statement, 0))),
                         std::move(*v));
    }
    return rc;
}

// The rows of a damaged file that still read: a scan forwards stops at the first bad page, a
// scan backwards then picks up what lies beyond it. The file is only read.
Rows Salvage(const std::string& file) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key",
                                "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
            sqlite3_stmt* scan = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &scan, nullptr) == SQLITE_OK) ReadRows(scan, rows);
            sqlite3_finalize(scan);
        }
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace

struct PrefStore::Impl {
    // No database: the store lives in the cache alone, for this run.
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    Rows cache;
    std::string file;
    Logger warn;
    // The file is read but never written: changes live in the cache for this run.
    bool readOnly = false;
    // After a failed write only the next success re-arms the warning, so a full disk does not
    // flood the log once per frame.
    bool failing = false;

    // Changes waiting for another program to release the file, oldest first. While `waiting`
    // is set the worker owns the database and the game's writes only join the queue; the
    // worker clears it, under the lock, once the queue has reached the file.
    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<Change> queue;
    bool waiting = false;
    bool closing = false;
    // What the worker could not write for another reason than the lock, told by the main
    // thread at its next write (the warning's receiver is not the worker's to call).
    std::string workerTrouble;
    std::thread worker;
    bool warnedLocked = false;

    ~Impl() { Close(); }

    void Close() {
        StopWorker();
        for (sqlite3_stmt* s : {upsert, erase, eraseAll}) sqlite3_finalize(s);
        upsert = erase = eraseAll = nullptr;
        sqlite3_close(db);
        db = nullptr;
        readOnly = false;
        cache.clear();
    }

    // A store in memory needs no database: its cache is all there is of it.
    void KeepInMemory() {
        Close();
        file.clear();
    }

    void Warn(const std::string& text) const {
        if (warn) warn(text);
    }

    // Opens `path` for reading and writing and loads every row into the cache; on failure
    // closes again and says why.
    Outcome Connect(const std::string& path) {
        file = path;
        auto fail = [this](int rc, std::string why = {}) {
            Outcome o{TroubleOf(rc), std::move(why)};
            if (o.trouble == Trouble::None) o.trouble = Trouble::Unwritable;
            if (o.why.empty()) o.why = db ? sqlite3_errmsg(db) : "out of memory";
            Close();
            return o;
        };
        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_busy_timeout(db, kOpenLockWaitMs);
        if (sqlite3_db_readonly(db, "main") == 1)
            return fail(SQLITE_READONLY, "the file is read-only");

        if (Outcome o = Check()) {
            Close();
            return o;
        }
        if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);

        auto prepare = [this](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        };
        for (auto [sql, out] :
             {std::pair{"INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                        "value = excluded.value",
                        &upsert},
              std::pair{"DELETE FROM prefs WHERE key = ?1", &erase},
              std::pair{"DELETE FROM prefs", &eraseAll}})
            if ((rc = prepare(sql, out)) != SQLITE_OK)
                // A database whose prefs table is not ours holds nothing this program can read.
                return fail(rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc);

        if ((rc = Load()) != SQLITE_DONE) return fail(rc);

        // The journal mode is switched only once the file has proved to be ours: a file that is
        // moved aside keeps the bytes it had.
        if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) !=
                SQLITE_OK ||
            (rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
                SQLITE_OK)
            return fail(rc);
        sqlite3_busy_timeout(db, kWriteLockWaitMs);
        return {};
    }

    // Opens `path` only to read it, for a file or folder that cannot be written: first as
    // usual, then, when even the lock files cannot be made, as a file nobody changes.
    Outcome ConnectReadOnly(const std::string& path) {
        file = path;
        Outcome last;
        const std::string uri = "file:" + path + "?immutable=1";
        for (auto [name, flags] :
             {std::pair{path.c_str(), SQLITE_OPEN_READONLY},
              std::pair{uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
            int rc = sqlite3_open_v2(name, &db, flags, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_busy_timeout(db, kOpenLockWaitMs);
                last = Check();
                if (!last && (rc = Load()) == SQLITE_DONE) {
                    readOnly = true;
                    return {};
                }
            }
            if (!last) last = {TroubleOf(rc), db ? sqlite3_errmsg(db) : "out of memory"};
            if (!last) last.trouble = Trouble::Unwritable;
            Close();
            if (last.trouble == Trouble::Damaged || last.trouble == Trouble::Locked) break;
        }
        return last;
    }

    // The integrity check's verdict on the open file.
    Outcome Check() {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text ? text : "";
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) {
            Outcome o{TroubleOf(rc), sqlite3_errmsg(db)};
            if (!o) o.trouble = Trouble::Unwritable;
            return o;
        }
        if (verdict != "ok") return {Trouble::Damaged, Summary(verdict)};
        return {};
    }

    // Every row into the cache; SQLITE_DONE when all were read.
    int Load() {
        sqlite3_stmt* rows = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
        if (rc == SQLITE_OK) rc = ReadRows(rows, cache);
        sqlite3_finalize(rows);
        return rc;
    }

    // Runs one change's statement; the step's code.
    int Run(const Change& c) {
        sqlite3_stmt* statement = c.kind == Change::Kind::Save     ? upsert
                                  : c.kind == Change::Kind::Delete ? erase
                                                                   : eraseAll;
        if (c.kind != Change::Kind::DeleteAll)
            sqlite3_bind_text(statement, 1, TextOf(c.key), int(c.key.size()), SQLITE_STATIC);
        if (c.kind == Change::Kind::Save) {
            sqlite3_bind_text(upsert, 2, kTypeNames[c.value.index()], -1, SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&c.value))
                sqlite3_bind_int(upsert, 3, *i);
            else if (const float* f = std::get_if<float>(&c.value))
                sqlite3_bind_double(upsert, 3, *f);
            else {
                const std::string& text = std::get<std::string>(c.value);
                sqlite3_bind_text(upsert, 3, text.data(), int(text.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc;
    }

    static std::string Describe(const Change& c) {
        switch (c.kind) {
            case Change::Kind::Save:
                return "save \"" + c.key + "\"";
            case Change::Kind::Delete:
                return "delete \"" + c.key + "\"";
            default:
                return "delete every key";
        }
    }

    // Writes one change to the file, committed before it returns. A change that finds the file
    // locked by another program past the write's wait starts the queue instead: it and every
    // later change wait in memory, in order, for the worker to write them.
    void Write(Change c) {
        if (!db || readOnly) return;
        {
            std::lock_guard<std::mutex> hold(queueLock);
            if (!workerTrouble.empty()) {
                Warn(workerTrouble);
                workerTrouble.clear();
            }
            if (waiting) {
                queue.push_back(std::move(c));
                queueChanged.notify_one();
                return;
            }
        }
        const int rc = Run(c);
        if (rc == SQLITE_DONE) {
            failing = false;
            return;
        }
        if (TroubleOf(rc) == Trouble::Locked) {
            if (!warnedLocked) {
                warnedLocked = true;
                Warn("Preferences: could not " + Describe(c) + " in " + file + " (" +
                     sqlite3_errmsg(db) +
                     "): another program holds it; changes wait in memory and are written, in "
                     "order, once it is free");
            }
            sqlite3_busy_timeout(db, kRetryWaitMs);
            std::lock_guard<std::mutex> hold(queueLock);
            waiting = true;
            queue.push_back(std::move(c));
            if (!worker.joinable()) worker = std::thread([this] { Drain(); });
            queueChanged.notify_one();
            return;
        }
        if (failing) return;
        failing = true;
        Warn("Preferences: could not " + Describe(c) + " in " + file + " (" + sqlite3_errmsg(db) +
             "); the change holds for this run only");
    }

    // Every change of `batch` in one transaction: the file goes from the state before the
    // first straight to the state after the last, both states the game had. SQLITE_OK once
    // committed; otherwise nothing of it is written.
    int Apply(const std::vector<Change>& batch) {
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        for (const Change& c : batch)
            if ((rc = Run(c)) != SQLITE_DONE) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return rc;
            }
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }

    // The worker: writes the queue whenever the file is free, retrying every kRetryWaitMs,
    // and hands the database back to the game's own writes once the queue is empty.
    void Drain() {
        std::unique_lock<std::mutex> hold(queueLock);
        while (true) {
            queueChanged.wait(hold, [this] { return closing || (waiting && !queue.empty()); });
            if (!waiting || queue.empty()) return;
            if (closing) sqlite3_busy_timeout(db, kCloseWaitMs);
            std::vector<Change> batch(queue.begin(), queue.end());
            const bool last = closing;
            hold.unlock();
            const int rc = Apply(batch);
            hold.lock();
            if (rc == SQLITE_OK || TroubleOf(rc) != Trouble::Locked) {
                if (rc != SQLITE_OK)
                    workerTrouble = "Preferences: could not write " + std::to_string(batch.size()) +
                                    " waiting changes to " + file + " (" + sqlite3_errstr(rc) +
                                    "); they hold for this run only";
                queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(batch.size()));
                if (queue.empty()) {
                    sqlite3_busy_timeout(db, kWriteLockWaitMs);
                    waiting = false;
                }
                continue;
            }
            if (last) return;
            // The busy wait has already slept; this only keeps a lock that answers at once
            // from spinning the worker.
            queueChanged.wait_for(hold, std::chrono::milliseconds(kRetryWaitMs),
                                  [this] { return closing; });
        }
    }

    // Gives the waiting changes their last chance and ends the worker; what still could not be
    // written is said.
    void StopWorker() {
        if (!worker.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(queueLock);
            closing = true;
        }
        queueChanged.notify_one();
        worker.join();
        if (!workerTrouble.empty()) Warn(workerTrouble);
        if (!queue.empty())
            Warn("Preferences: " + file + " stayed locked by another program; the last " +
                 std::to_string(queue.size()) + " changes were not written");
        workerTrouble.clear();
        queue.clear();
        waiting = closing = false;
    }

    void Put(std::string_view key, PrefValue value) {
        Write({Change::Kind::Save, std::string(key), value});
        auto it = cache.find(key);
        if (it != cache.end())
            it->second = std::move(value);
        else
            cache.emplace(std::string(key), std::move(value));
    }

    template <class T>
    std::optional<T> Find(std::string_view key) const {
        auto it = cache.find(key);
        if (it == cache.end()) return std::nullopt;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }
};

PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}
PrefStore::~PrefStore() = default;

std::shared_ptr<PrefStore> PrefStore::OpenInMemory() {
    std::shared_ptr<PrefStore> store(new PrefStore());
    store->impl_->KeepInMemory();
    return store;
}

std::shared_ptr<PrefStore> PrefStore::Open(const std::string& file, const Logger& warn) {
    std::shared_ptr<PrefStore> store(new PrefStore());
    Impl& s = *store->impl_;
    s.warn = warn;
    const std::string inMemory = "; preferences are kept in memory for this run only";
    const std::string readOnly = "; its values are read, and changes are kept for this run only";

    std::error_code ec;
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        s.Warn("Preferences: " + file + " is not a file" + inMemory);
        s.KeepInMemory();
        return store;
    }
    fs::path folder = fs::path(file).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    Outcome trouble;
    if (ec)
        trouble = {Trouble::Unwritable,
                   "could not create the folder " + folder.string() + ": " + ec.message()};
    else
        trouble = s.Connect(file);
    if (!trouble) return store;

    if (trouble.trouble == Trouble::Locked) {
        s.Warn("Preferences: " + file + " is locked by another program (" + trouble.why +
               "); it is left as it is" + inMemory);
        s.KeepInMemory();
        return store;
    }
    if (trouble.trouble == Trouble::Unwritable) {
        Outcome reading = s.ConnectReadOnly(file);
        if (!reading) {
            s.Warn("Preferences: " + file + " cannot be written (" + trouble.why + ")" + readOnly);
            return store;
        }
        if (reading.trouble != Trouble::Damaged) {
            if (!fs::exists(file, ec))
                s.Warn("Preferences: could not create " + file + " (" + trouble.why + ")" +
                       inMemory);
            else
                s.Warn("Preferences: " + file + " cannot be used (" + trouble.why + "; " +
                       reading.why + "); it is left as it is" + inMemory);
            s.KeepInMemory();
            return store;
        }
        trouble = reading;
    }

    // Damaged: keep what still reads, move the file aside with its journal, start afresh.
    Rows saved = Salvage(file);
    const std::string kept = saved.empty() ? std::string("nothing in it could be read")
                                           : std::to_string(saved.size()) +
                                                 (saved.size() == 1 ? " value" : " values") +
                                                 " that still read were kept";
    std::string aside = AsidePath(file);
    if (!MoveAside(file, aside, ec)) {
        s.Warn("Preferences: " + file + " is damaged (" + trouble.why +
               ") and could not be moved to " + aside + " (" + ec.message() + ")" + inMemory);
        s.KeepInMemory();
    } else if (Outcome fresh = s.Connect(file)) {
        s.Warn("Preferences: " + file + " is damaged (" + trouble.why + "); moved it to " + aside +
               ", but a fresh store could not be opened (" + fresh.why + ")" + inMemory);
        s.KeepInMemory();
    } else {
        s.Warn("Preferences: " + file + " is damaged (" + trouble.why + "); moved it to " + aside +
               " and started a fresh store (" + kept + ")");
    }
    // One transaction: a salvage of many rows costs one sync, not one per row.
    const bool batch = !saved.empty() && s.db &&
                       sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto& [key, value] : saved) s.Put(key, std::move(value));
    if (batch) sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
    return store;
}

std::string PrefStore::DefaultPath() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the XDG rules ask.
    fs::path base;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user && user->pw_dir ? user->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "household" / "prefs.db").string();
}

std::optional<int> PrefStore::GetInt(std::string_view key) const {
    return impl_->Find<int>(key);
}

std::optional<float> PrefStore::GetFloat(std::string_view key) const {
    return impl_->Find<float>(key);
}

std::optional<std::string> PrefStore::GetString(std::string_view key) const {
    return impl_->Find<std::string>(key);
}

bool PrefStore::HasKey(std::string_view key) const {
    return impl_->cache.find(key) != impl_->cache.end();
}

void PrefStore::SetInt(std::string_view key, int value) {
    impl_->Put(key, PrefValue(std::in_place_type<int>, value));
}

void PrefStore::SetFloat(std::string_view key, float value) {
    impl_->Put(key, PrefValue(std::in_place_type<float>, value));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    impl_->Put(key, PrefValue(std::in_place_type<std::string>, value));
}

void PrefStore::DeleteKey(std::string_view key) {
    impl_->Write({Change::Kind::Delete, std::string(key), {}});
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) impl_->cache.erase(it);
}

void PrefStore::DeleteAll() {
    impl_->Write({Change::Kind::DeleteAll, {}, {}});
    impl_->cache.clear();
}
