// Placeholder in-memory store; the SQLite store replaces this file.
#include "engine/PrefStore.h"

#include <map>

struct PrefStore::Impl {
    std::map<std::string, int, std::less<>> ints;
};
PrefStore::PrefStore() : impl_(std::make_unique<Impl>()) {}
PrefStore::~PrefStore() = default;
std::shared_ptr<PrefStore> PrefStore::OpenInMemory() {
    return std::shared_ptr<PrefStore>(new PrefStore());
}
std::shared_ptr<PrefStore> PrefStore::Open(const std::string&, const Logger&) {
    return OpenInMemory();
}
std::string PrefStore::DefaultPath() {
    return {};
}
std::optional<int> PrefStore::GetInt(std::string_view) const {
    return {};
}
std::optional<float> PrefStore::GetFloat(std::string_view) const {
    return {};
}
std::optional<std::string> PrefStore::GetString(std::string_view) const {
    return {};
}
bool PrefStore::HasKey(std::string_view) const {
    return false;
}
void PrefStore::SetInt(std::string_view, int) {}
void PrefStore::SetFloat(std::string_view, float) {}
void PrefStore::SetString(std::string_view, std::string_view) {}
void PrefStore::DeleteKey(std::string_view) {}
void PrefStore::DeleteAll() {}
