#pragma once
// The preference store: integer, float and string values under string keys, kept in SQLite.
// Every write is committed before it returns; reads come from a write-through cache.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PrefStore {
public:
    using Logger = std::function<void(const std::string&)>;

    // A store in memory that starts empty.
    static std::shared_ptr<PrefStore> OpenInMemory();
    // A store in `file`; one that cannot be opened or fails its integrity check is moved aside
    // (reported through `warn`) and a fresh one takes its place.
    static std::shared_ptr<PrefStore> Open(const std::string& file, const Logger& warn);
    // The user's data folder: $XDG_DATA_HOME/household/prefs.db (or ~/.local/share/...).
    static std::string DefaultPath();

    ~PrefStore();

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
