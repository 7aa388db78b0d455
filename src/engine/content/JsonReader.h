#pragma once
// Content JSON to Value in one pass over the text: integers stay integers (whole numbers past
// the int64 range become doubles, never wrap), object members keep their document order, a key
// given twice is a fault, a number too large for a double stops the read, and so does nesting
// past kMaxJsonDepth (so no later walk over the value can run out of stack). A document's
// strings and keys are views of its text wherever the text holds them as they read (no escapes).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content.h"
#include "platform/Value.h"

constexpr int kMaxJsonDepth = 256;

// Where a parsed document's values live: a few large blocks, handed out in order and let go
// all at once with the store.
class ValueStore {
public:
    ValueStore() = default;
    ValueStore(const ValueStore&) = delete;
    ValueStore& operator=(const ValueStore&) = delete;

    // `bytes` of storage aligned for a Value.
    void* Allocate(size_t bytes);
    // Made before the first Allocate: the first block takes at least `bytes`.
    void SizeFirstBlock(size_t bytes) { nextBlock_ = bytes; }
    // A copy of `s` that lives as long as the store.
    std::string_view Keep(std::string_view s);

private:
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    size_t left_ = 0;
    size_t nextBlock_ = 0;
};

// A file read from the content folder. Its values are views of its text and its store, so a
// document stays where it was made.
struct ContentDocument {
    ContentDocument() = default;
    ContentDocument(const ContentDocument&) = delete;
    ContentDocument& operator=(const ContentDocument&) = delete;

    std::string file;  // relative to the content folder
    bool exists = false;
    bool usable = false;  // parsed; `root` holds the document
    std::string text;     // the bytes parsed, when the document keeps them
    ValueStore store;
    Value root;
    std::vector<ContentError> faults;
};

// Parses `text` into a value of its own; faults name `file`. False (and `out` unusable) on a
// syntax error, a number out of range or nesting too deep; a duplicate key is a fault but the
// read goes on.
bool ParseJson(std::string_view text, const std::string& file, Value& out,
               std::vector<ContentError>& faults);

// The bytes of `folder`/`file`; false when it is no regular file or cannot be read.
bool ReadContentFile(const std::string& folder, const std::string& file, std::string& text);

// `text` parsed as the document `file` (which exists), as ParseJson would; the document keeps
// the text.
std::unique_ptr<ContentDocument> ParseDocument(const std::string& file, std::string text);
// The same over text that the caller keeps, unchanged, for as long as the document lives.
std::unique_ptr<ContentDocument> ParseDocumentOver(const std::string& file, std::string_view text);
