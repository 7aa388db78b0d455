#pragma once
// The content reader's side of the registry: what a reader of content offers the fields it
// fills, the place of a fault in the document, and the reader of one JSON object's members.
// For the loader, the runner, the cloner and the few components whose fields read themselves;
// game code reads content only through its registrations.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.h"
#include "platform/Registry.h"
#include "platform/Value.h"

// What a reader of content offers a field: paths, assets and a place to report faults.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object at a scene path; nullptr after reporting why not.
    virtual GameObject* ResolveObject(std::string_view path) = 0;
    // The component of `type` at "PATH" or "PATH#Type"; nullptr after reporting why not.
    virtual Component* ResolveComponent(std::string_view path, const TypeInfo& type) = 0;
    virtual std::shared_ptr<const void> ResolveAsset(AssetKind kind, const Value& v) = 0;
    // Reports a fault at the current place.
    virtual void Error(const std::string& message) = 0;
    // The place in the document, one step at a time (a key or an array index).
    virtual void Enter(const std::string& step) = 0;
    virtual void Leave() = 0;
};

// Enters one step of the place in the document (a key, or "[i]") and leaves it when it goes out
// of scope, so a fault reported in between names where it is.
class PlaceScope {
public:
    PlaceScope(ReadContext& ctx, const std::string& step) : ctx_(ctx) { ctx_.Enter(step); }
    ~PlaceScope() { ctx_.Leave(); }
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

private:
    ReadContext& ctx_;
};

// Reads `out` through the codec of its type.
template <class T>
bool ReadValue(const Value& v, T& out, ReadContext& ctx) {
    return CodecOf<T>().read(&out, v, ctx);
}

// Reads the members of one JSON object: each key is asked for by name, as required or optional,
// and when the reader closes every member nobody asked for is reported, with the list of the
// keys that were asked for, so the list in the message is the code's own. A value that is not
// an object is reported at once and every ask then finds nothing.
//
//   MemberReader r(v, "a sprite", ctx);
//   const Value* name = r.Required("name", "the sprite's name");
//   const Value* size = r.Optional("size");
//   r.Close();   // "unknown key of a sprite (expected name, size)" for each other key
class MemberReader {
public:
    // `what` and every key asked for must outlive the reader (literals and registered names).
    MemberReader(const Value& v, std::string_view what, ReadContext& ctx);
    // Closes a reader that was not closed.
    ~MemberReader();
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;

    bool isObject() const { return isObject_; }
    // The member `key`; nullptr after reporting "missing required key 'KEY' (EXPECTATION)" at
    // the object's place.
    const Value* Required(std::string_view key, std::string_view expectation);
    // The member `key`; nullptr when there is none.
    const Value* Optional(std::string_view key);
    // The optional member `key` read through its codec at its own place; false only when it is
    // there and wrong.
    template <class T>
    bool Read(std::string_view key, T& out);
    // Reports each member nobody asked for, at its place, and says whether there was none.
    // `unknown` replaces the message ("unknown field of Text"); by default it is "unknown key
    // of WHAT (expected ...)". Only the first call reports.
    bool Close(std::string_view unknown = {});
    // Whether every member has been asked for, so that a message for Close need not be made.
    bool AllRead() const;

private:
    bool IsRead(size_t member) const;
    void MarkRead(size_t member);

    std::span<const Value::Member> members_;
    bool isObject_ = false;
    std::string_view what_;
    ReadContext& ctx_;
    // The keys asked for, in order and repeats included: the first few without allocating,
    // since a reader lives for one object of the document.
    static constexpr size_t kInlineKeys = 32;
    struct AskedKey {  // left uninitialised until asked: nothing to clear per reader
        const char* data;
        size_t size;
    };
    AskedKey askedInline_[kInlineKeys];
    size_t askedCount_ = 0;
    std::vector<std::string_view> askedMore_;
    // The members asked for: a bit each for the first 64, the rest in `readMore_`.
    uint64_t readBits_ = 0;
    std::vector<bool> readMore_;
    size_t unread_ = 0;
    bool closed_ = false;
};

template <class T>
bool MemberReader::Read(std::string_view key, T& out) {
    const Value* v = Optional(key);
    if (!v) return true;
    PlaceScope at(ctx_, std::string(key));
    return ReadValue(*v, out, ctx_);
}
