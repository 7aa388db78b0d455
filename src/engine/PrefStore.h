#pragma once
// The preference store: integer, float and string values under string keys, kept in SQLite.
//
// A key holds one value of one type; setting it with another type replaces it. Every write is
// committed (WAL, synchronous=FULL) before it returns, so a process killed right after a write
// loses nothing. Reads come from a write-through cache filled at open and never touch the disk,
// so they always see the game's latest values.
//
// While another program holds the file's write lock, a write waits for it up to a second; once
// one has waited that long in vain (one warning), it and every later write queue in memory and
// a worker thread retries them in order every tenth of a second, all in one transaction, so no
// frame waits again and the file only ever goes from one state the game had to a later one.
// When the queue is written the game's writes go to the file directly again. Closing the store
// gives the queue two seconds more, and says how many changes it could not write.
// A read of the wrong type (GetInt on a string key) and a stored row this program cannot
// understand both read as absent.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PrefStore {
public:
    using Logger = std::function<void(const std::string&)>;

    // A store in memory that starts empty: no database behind it, only the cache, so making
    // one (every test and script world) costs next to nothing.
    static std::shared_ptr<PrefStore> OpenInMemory();
    // A store in `file`, its folders created as needed. What becomes of a file that cannot be
    // used depends on why, and each case is reported once through `warn`; play goes on:
    //   damaged (not a database, a failed integrity check, a table that is not ours): moved
    //     aside to FILE.corrupt-<timestamp>; a fresh store takes its place with every row that
    //     still reads
    //   locked by another program for longer than a few seconds: left alone; the store lives
    //     in memory for this run
    //   not writable (a read-only file or folder, a full disk): read as it is; changes are
    //     kept in memory for this run
    // A later write that fails to reach the disk for another reason than a lock is reported
    // too, and holds for the run.
    static std::shared_ptr<PrefStore> Open(const std::string& file, const Logger& warn);
    // The user's data folder: $XDG_DATA_HOME/household/prefs.db, else
    // $HOME/.local/share/household/prefs.db.
    static std::string DefaultPath();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

private:
    PrefStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
