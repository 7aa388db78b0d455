#include "engine/content/DocumentCache.h"

#include <list>
#include <mutex>
#include <unordered_map>

namespace {

constexpr size_t kMaxKeptBuffer = size_t{1} << 20;

class Cache {
public:
    std::shared_ptr<const ContentDocument> Load(const std::string& folder,
                                                const std::string& file) {
        // Read into a buffer each thread keeps: a kept document's file is read on every load,
        // and a fresh allocation of its size each time (then freed) has the allocator hand
        // pages back to the system and fault them in again. A buffer grown by a large file is
        // let go once that load is done.
        thread_local std::string text;
        struct Trim {
            std::string& buffer;
            ~Trim() {
                if (buffer.capacity() > kMaxKeptBuffer) std::string().swap(buffer);
            }
        } trim{text};
        if (!ReadContentFile(folder, file, text)) {
            auto missing = std::make_shared<ContentDocument>();
            missing->file = file;
            return missing;
        }
        const std::string path = folder + "/" + file;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = entries_.find(path);
            if (it != entries_.end() && it->second.doc->text == text) {
                order_.splice(order_.begin(), order_, it->second.use);
                return it->second.doc;
            }
        }
        // Parsed outside the lock: a large file must not hold up other readers.
        std::shared_ptr<const ContentDocument> doc = ParseDocument(file, text);
        if (text.size() > kMaxCachedBytes) return doc;
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = entries_.find(path); it != entries_.end()) Drop(it);
        while (!order_.empty() &&
               (entries_.size() >= kMaxCachedDocuments || bytes_ + text.size() > kMaxCachedBytes))
            Drop(entries_.find(order_.back()));
        order_.push_front(path);
        bytes_ += text.size();
        entries_.emplace(path, Entry{doc, order_.begin()});
        return doc;
    }

private:
    struct Entry {
        std::shared_ptr<const ContentDocument> doc;  // with the text it was parsed from
        std::list<std::string>::iterator use;
    };
    using Entries = std::unordered_map<std::string, Entry>;

    void Drop(Entries::iterator it) {
        bytes_ -= it->second.doc->text.size();
        order_.erase(it->second.use);
        entries_.erase(it);
    }

    std::mutex mutex_;
    Entries entries_;
    std::list<std::string> order_;  // paths, most recently used first
    size_t bytes_ = 0;              // of the kept texts
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const ContentDocument> LoadDocument(const std::string& folder,
                                                    const std::string& file) {
    return TheCache().Load(folder, file);
}
