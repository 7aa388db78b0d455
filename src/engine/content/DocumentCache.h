#pragma once
// Parsed content files, kept for the next time the same file is loaded: a scene loaded again
// (the next level, a restart, a new world) or a template instantiated again reuses the parsed
// document as long as the file's bytes are the same as when it was parsed. Reading the file is
// cheap next to parsing it, so every load reads it and compares, and an edit on disk is never
// missed, however quickly it follows the last read. Process-wide and safe to use from any
// thread; it holds at most kMaxCachedDocuments documents and kMaxCachedBytes of their text,
// dropping the least recently used first. A document handed out stays valid for as long as its
// holder keeps it, dropped from the cache or not.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/content/JsonReader.h"

constexpr size_t kMaxCachedDocuments = 64;
constexpr size_t kMaxCachedBytes = size_t{8} << 20;

// `folder`/`file` read and parsed, or the document parsed from the same bytes before. A file
// that does not exist gives a document that does not exist, and is never kept.
std::shared_ptr<const ContentDocument> LoadDocument(const std::string& folder,
                                                    const std::string& file);
