#pragma once
// Content JSON to Value in one pass over the text: integers stay integers (whole numbers past
// the int64 range become doubles, never wrap), object members keep their document order, a key
// given twice is a fault, a number too large for a double stops the read, and so does nesting
// past kMaxJsonDepth (so no later walk over the value can run out of stack).

#include <string>
#include <string_view>
#include <vector>

#include "engine/Content.h"
#include "platform/Value.h"

constexpr int kMaxJsonDepth = 256;

// A file read from the content folder.
struct ContentDocument {
    std::string file;  // relative to the content folder
    bool exists = false;
    bool usable = false;  // parsed; `root` holds the document
    Value root;
    std::vector<ContentError> faults;
};

// Parses `text`; faults name `file`. False (and `out` unusable) on a syntax error, a number out
// of range or nesting too deep; a duplicate key is a fault but the read goes on.
bool ParseJson(std::string_view text, const std::string& file, Value& out,
               std::vector<ContentError>& faults);

// The bytes of `folder`/`file`; false when it is no regular file or cannot be read.
bool ReadContentFile(const std::string& folder, const std::string& file, std::string& text);

// `text` parsed as the document `file` (which exists).
ContentDocument ParseDocument(const std::string& file, std::string_view text);
