/*
 * Builds, copies, frees, compares and prints the dynamically typed Value. An owned string, array
 * or object has one heap block, filled by the constructors or CopyFrom and freed by Release, while
 * a view points at storage kept elsewhere and frees nothing. Copying goes through CopyFrom, which
 * turns views into owned storage at every depth; moving hands over the fields as they are.
 * Assignment secures the new contents before it releases the old. Text output runs through one
 * recursive writer, which shares its control-character escaping with Printable.
 */
#include "platform/Value.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

// One byte of kind, one of view flag, padding, four of length and an eight-byte word make 16. A
// member adds a 16-byte string_view for its key. A new field in Value would break both sizes.
static_assert(sizeof(Value) == 16);
static_assert(sizeof(Value::Member) == 32);

namespace {

// Lengths are kept in 32 bits, so a larger count throws here instead of being cut to its low bits.
uint32_t Length(size_t n) {
    if (n > UINT32_MAX) throw std::length_error("a value holds at most 4294967295 items");
    return uint32_t(n);
}

}  // namespace

Value::Value(std::string_view s) : kind_(Kind::String), size_(Length(s.size())) {
    // An empty string allocates nothing and holds a null pointer, which operator delete accepts
    // later.
    word_.chars = size_ ? static_cast<char*>(::operator new(size_)) : nullptr;
    if (size_) std::memcpy(word_.chars, s.data(), size_);
}

Value::Value(Array a) : kind_(Kind::Array), size_(Length(a.size())) {
    // Raw storage: the items are constructed in place below, which is why Release has to run their
    // destructors by hand.
    word_.items = size_ ? static_cast<Value*>(::operator new(size_ * sizeof(Value))) : nullptr;
    // An owned array holds values of its own: a view among the items is copied.
    for (uint32_t i = 0; i < size_; ++i) {
        // A move would keep the item a view, so std::as_const picks the copying constructor
        // instead. Owned items and scalars are moved without copying their contents.
        if (a[i].view_)
            new (word_.items + i) Value(std::as_const(a[i]));
        else
            new (word_.items + i) Value(std::move(a[i]));
    }
}

Value::Value(Members m) : kind_(Kind::Object), size_(Length(m.size())) {
    // One block: the members, then the characters of their keys.
    size_t keyBytes = 0;
    // Sized beforehand so that keys and members fit one allocation. With keys "id" and "name" the
    // block is 2 * 32 + 6 = 70 bytes, and the characters start at offset 64.
    for (const auto& member : m) keyBytes += member.first.size();
    if (!size_) {
        word_.members = nullptr;
        return;
    }
    void* block = ::operator new(size_ * sizeof(Member) + keyBytes);
    word_.members = static_cast<Member*>(block);
    char* keys = reinterpret_cast<char*>(word_.members + size_);
    // Order is kept and duplicate keys are not merged; Find later returns the first of them.
    for (uint32_t i = 0; i < size_; ++i) {
        std::string& key = m[i].first;
        if (!key.empty()) std::memcpy(keys, key.data(), key.size());
        Value& v = m[i].second;
        // Each member's key points into this block, not at the std::string in `m`, which dies with
        // the argument.
        if (v.view_)
            new (word_.members + i) Member(std::string_view(keys, key.size()), std::as_const(v));
        else
            new (word_.members + i) Member(std::string_view(keys, key.size()), std::move(v));
        keys += key.size();
    }
}

Value::Value(const Value& other) {
    CopyFrom(other);
}

Value& Value::operator=(const Value& other) {
    // The copy is finished before this value changes, so a failed allocation leaves it as it was,
    // and `other` may be an item inside this value's own storage.
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::MoveOver(Value& other) {
    if (this != &other) {
        // `other` may live inside this value's storage: take it before letting go.
        Value taken(static_cast<Value&&>(other));
        // `other` is null by now, so destroying it along with the old storage frees nothing that
        // `taken` holds. TakeFields then leaves `taken` null, so its destructor has nothing to
        // free either.
        Release();
        TakeFields(taken);
    }
    return *this;
}

// Callers check OwnsStorage first: on a view this would free someone else's block. The fields are
// left stale, so the value must then be refilled or end its life.
void Value::Release() {
    switch (kind_) {
        case Kind::String:
            ::operator delete(word_.chars);
            break;
        case Kind::Array:
            for (uint32_t i = 0; i < size_; ++i) word_.items[i].~Value();
            ::operator delete(word_.items);
            break;
        case Kind::Object:
            // Keys need no separate release, because their characters lie in the same block as the
            // members.
            for (uint32_t i = 0; i < size_; ++i) word_.members[i].~Member();
            ::operator delete(word_.members);
            break;
        default:
            break;
    }
}

// Expects a fresh value, since whatever it held would be overwritten without being freed. view_ is
// left false even when `other` is a view, which is what makes the copy an owner.
void Value::CopyFrom(const Value& other) {
    switch (other.kind_) {
        case Kind::String:
            kind_ = Kind::String;
            size_ = other.size_;
            word_.chars = size_ ? static_cast<char*>(::operator new(size_)) : nullptr;
            if (size_) std::memcpy(word_.chars, other.word_.chars, size_);
            break;
        case Kind::Array: {
            kind_ = Kind::Array;
            size_ = other.size_;
            word_.items =
                size_ ? static_cast<Value*>(::operator new(size_ * sizeof(Value))) : nullptr;
            // Each item goes through the copy constructor, so views nested inside become owned
            // too.
            for (uint32_t i = 0; i < size_; ++i) new (word_.items + i) Value(other.word_.items[i]);
            break;
        }
        case Kind::Object: {
            kind_ = Kind::Object;
            size_ = other.size_;
            if (!size_) {
                word_.members = nullptr;
                break;
            }
            // Copying the string_views alone would leave the keys pointing into the other object's
            // block, so the characters are copied and the views rebuilt.
            size_t keyBytes = 0;
            for (const Member& m : other.AsObject()) keyBytes += m.first.size();
            void* block = ::operator new(size_ * sizeof(Member) + keyBytes);
            word_.members = static_cast<Member*>(block);
            char* keys = reinterpret_cast<char*>(word_.members + size_);
            for (uint32_t i = 0; i < size_; ++i) {
                const Member& m = other.word_.members[i];
                if (!m.first.empty()) std::memcpy(keys, m.first.data(), m.first.size());
                new (word_.members + i) Member(std::string_view(keys, m.first.size()), m.second);
                keys += m.first.size();
            }
            break;
        }
        default:
            kind_ = other.kind_;
            size_ = other.size_;
            word_ = other.word_;
            break;
    }
}

Value Value::ViewString(std::string_view s) {
    Value v;
    v.kind_ = Kind::String;
    // Set before Length can throw, so the destructor of a half-made view frees nothing. The
    // const_cast below is needed only because views share the pointer type of owned storage.
    v.view_ = true;
    v.size_ = Length(s.size());
    v.word_.chars = const_cast<char*>(s.data());
    return v;
}

Value Value::ViewArray(std::span<const Value> items) {
    Value v;
    v.kind_ = Kind::Array;
    v.view_ = true;
    v.size_ = Length(items.size());
    v.word_.items = const_cast<Value*>(items.data());
    return v;
}

Value Value::ViewObject(std::span<const Member> members) {
    Value v;
    v.kind_ = Kind::Object;
    v.view_ = true;
    v.size_ = Length(members.size());
    v.word_.members = const_cast<Member*>(members.data());
    return v;
}

bool Value::operator==(const Value& other) const {
    // Kinds are compared before contents, so 1 and 1.0 differ. Whether either side is a view plays
    // no part.
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return word_.b == other.word_.b;
        case Kind::Int:
            return word_.i == other.word_.i;
        case Kind::Double:
            // Plain floating-point equality: a not-a-number differs even from itself, and -0.0
            // equals 0.0.
            return word_.d == other.word_.d;
        case Kind::String:
            return AsString() == other.AsString();
        case Kind::Array:
            // Passing both ends makes the lengths count, so [1, 2] and [1, 2, 3] are unequal and
            // nothing is read past the shorter one.
            return std::equal(AsArray().begin(), AsArray().end(), other.AsArray().begin(),
                              other.AsArray().end());
        case Kind::Object:
            return std::equal(AsObject().begin(), AsObject().end(), other.AsObject().begin(),
                              other.AsObject().end());
        case Kind::Handle:
            return AsHandle() == other.AsHandle();
    }
    return false;
}

void Value::WrongKind(Kind wanted) const {
    // A throwaway value that lends its kind to KindName. Its length and word stay zero, so
    // destroying it frees at most a null pointer.
    Value shape;
    shape.kind_ = wanted;
    throw std::logic_error(std::string("expected ") + shape.KindName() + ", found " + KindName());
}

const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // A linear scan in member order. The pointer returned leads into the object's storage and
    // lasts no longer than that storage.
    for (const auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

const char* Value::KindName() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
            return "an integer";
        case Kind::Double:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
        case Kind::Handle:
            break;
    }
    return "a reference";
}

Value Value::FromFloat(float f) {
    char buf[32];
    // Widening 0.1f directly would give 0.10000000149011612. Going through the float's shortest
    // text, "0.1", and parsing that as a double gives 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return Value(d);
}

namespace {
// The unsigned type matters: bytes from 0x80 up pass through, which keeps UTF-8 text whole. As
// negative chars they would count as below 0x20 and be escaped.
void EscapeControl(unsigned char c, std::string& out) {
    switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                out += b;
            } else {
                out += char(c);
            }
    }
}

// Quotes and backslashes are escaped here and not in EscapeControl, so Printable leaves them as
// they are.
void Quote(std::string_view s, std::string& out) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                EscapeControl(c, out);
        }
    }
    out += '"';
}

void Write(const Value& v, bool bare, std::string& out) {
    if (v.IsNull()) {
        out += "null";
    } else if (v.IsBool()) {
        out += v.AsBool() ? "true" : "false";
    } else if (v.IsInt()) {
        // Integers are taken before the IsNumber branch, which accepts them as well. Passing
        // through a double would lose digits beyond 2^53.
        out += std::to_string(v.AsInt());
    } else if (v.IsNumber()) {
        double d = v.AsNumber();
        // JSON has no spelling for infinity or not-a-number.
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        char buf[32];
        // The shortest digits that read back to the same double; 2.0 comes out as "2", just like
        // an integer.
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        out.append(buf, r.ptr);
    } else if (v.IsString()) {
        // Only the outermost string can be bare, because the recursive calls below pass false.
        if (bare)
            out += v.AsString();
        else
            Quote(v.AsString(), out);
    } else if (v.IsArray()) {
        out += '[';
        bool first = true;
        for (const Value& e : v.AsArray()) {
            if (!first) out += ", ";
            first = false;
            Write(e, false, out);
        }
        out += ']';
    } else if (v.IsObject()) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.AsObject()) {
            if (!first) out += ", ";
            first = false;
            Quote(k, out);
            out += ": ";
            Write(e, false, out);
        }
        out += '}';
    } else {
        // Not JSON: a marker for people to read, with the serial left out.
        out += "<handle " + std::to_string(v.AsHandle().index) + ">";
    }
}
}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) EscapeControl(c, out);
    return out;
}

std::string Value::ToText(bool bareStrings) const {
    std::string out;
    Write(*this, bareStrings, out);
    return out;
}
