#pragma once
// A dynamically typed value: what fields read from content, what the runner sets and prints,
// and the argument of a method called by name.
//
// Sixteen bytes: a kind, a length and one word (the scalar, or where the characters, items or
// members are). A value made by code owns its storage, one block per string, array or object. A
// view (see ViewString and its siblings) shows storage that something else keeps, such as a
// parsed document holding all of its values in a few large blocks; copying a view makes a value
// of its own, so a copy never depends on the document it came from.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An object or component handle carried inside a Value (see Ref.h).
struct HandleValue {
    uint32_t index = 0;
    uint32_t serial = 0;
    bool operator==(const HandleValue&) const = default;
};

class Value {
public:
    using Array = std::vector<Value>;                            // builds an array value
    using Members = std::vector<std::pair<std::string, Value>>;  // builds an object, in order
    using Member = std::pair<std::string_view, Value>;           // a member as an object holds it

    Value() = default;
    Value(std::nullptr_t) : Value() {}
    Value(bool b) : kind_(Kind::Bool) { word_.b = b; }
    Value(int i) : Value(int64_t{i}) {}
    Value(int64_t i) : kind_(Kind::Int) { word_.i = i; }
    Value(double d) : kind_(Kind::Double) { word_.d = d; }
    Value(float f) : Value(double{f}) {}
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(std::string_view s);
    Value(Array a);
    Value(Members m);
    Value(HandleValue h) : kind_(Kind::Handle) { word_.h = {h.index, h.serial}; }

    // A copy always owns its storage; a move keeps a view a view.
    Value(const Value& other);
    Value(Value&& other) noexcept : kind_(other.kind_), view_(other.view_), size_(other.size_) {
        word_ = other.word_;
        other.kind_ = Kind::Null;
        other.view_ = false;
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept {
        if (OwnsStorage() || this == &other) return MoveOver(other);
        TakeFields(other);
        return *this;
    }
    ~Value() {
        if (OwnsStorage()) Release();
    }

    // Views of storage kept elsewhere, which must outlive them (and every view moved from
    // them). The items and members given are views or scalars themselves.
    static Value ViewString(std::string_view s);
    static Value ViewArray(std::span<const Value> items);
    static Value ViewObject(std::span<const Member> members);

    // The float's shortest decimal form, so 0.1f prints as 0.1.
    static Value FromFloat(float f);

    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Double; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool IsHandle() const { return kind_ == Kind::Handle; }

    // Each As... expects its kind (AsInt and AsNumber either kind of number) and throws
    // std::logic_error on another.
    bool AsBool() const {
        Expect(Kind::Bool);
        return word_.b;
    }
    int64_t AsInt() const {
        if (IsInt()) return word_.i;
        Expect(Kind::Double);
        return int64_t(word_.d);
    }
    double AsNumber() const {
        if (IsInt()) return double(word_.i);
        Expect(Kind::Double);
        return word_.d;
    }
    std::string_view AsString() const {
        Expect(Kind::String);
        return {word_.chars, size_};
    }
    std::span<const Value> AsArray() const {
        Expect(Kind::Array);
        return {word_.items, size_};
    }
    std::span<Value> AsArray() {
        Expect(Kind::Array);
        return {word_.items, size_};
    }
    std::span<const Member> AsObject() const {
        Expect(Kind::Object);
        return {word_.members, size_};
    }
    std::span<Member> AsObject() {
        Expect(Kind::Object);
        return {word_.members, size_};
    }
    HandleValue AsHandle() const {
        Expect(Kind::Handle);
        return {word_.h.index, word_.h.serial};
    }

    // Member lookup on an object value; nullptr when absent or not an object.
    const Value* Find(std::string_view key) const;

    // "a number", "a string", ... for error messages.
    const char* KindName() const;

    // JSON text: numbers in shortest round-trip form; strings quoted unless `bareStrings`.
    std::string ToText(bool bareStrings = false) const;

    // Same kind and contents (an integer never equals a double); objects in member order.
    bool operator==(const Value& other) const;

private:
    enum class Kind : uint8_t { Null, Bool, Int, Double, String, Array, Object, Handle };
    struct Handle {  // a HandleValue, trivial enough for the union
        uint32_t index, serial;
    };
    union Word {
        int64_t i = 0;
        bool b;
        double d;
        Handle h;
        char* chars;
        Value* items;
        Member* members;
    };

    void Expect(Kind kind) const {
        if (kind_ != kind) WrongKind(kind);
    }
    [[noreturn]] void WrongKind(Kind wanted) const;
    bool OwnsStorage() const {
        return !view_ && (kind_ == Kind::String || kind_ == Kind::Array || kind_ == Kind::Object);
    }
    void Release();
    Value& MoveOver(Value& other);
    // Takes `other`'s fields as they are, leaving it null; what this value held is not freed.
    void TakeFields(Value& other) noexcept {
        kind_ = other.kind_;
        view_ = other.view_;
        size_ = other.size_;
        word_ = other.word_;
        other.kind_ = Kind::Null;
        other.view_ = false;
    }
    void CopyFrom(const Value& other);

    Kind kind_ = Kind::Null;
    bool view_ = false;  // the storage is someone else's
    uint32_t size_ = 0;  // characters, items or members
    Word word_;
};

// `text` for a message: control characters shown escaped ("\n", "\t", "\u0001"), so a stray
// byte in a script or a content file cannot break the line it is reported on.
std::string Printable(std::string_view text);
