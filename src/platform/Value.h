#pragma once
// A dynamically typed value: what fields read from content, what the runner sets and prints,
// and the argument of a method called by name.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// An object or component handle carried inside a Value (see Ref.h).
struct HandleValue {
    uint32_t index = 0;
    uint32_t serial = 0;
    bool operator==(const HandleValue&) const = default;
};

class Value {
public:
    using Array = std::vector<Value>;
    using Members = std::vector<std::pair<std::string, Value>>;  // keeps document order

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(int64_t{i}) {}
    Value(int64_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(float f) : data_(double{f}) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Members m) : data_(std::move(m)) {}
    Value(HandleValue h) : data_(h) {}

    // The float's shortest decimal form, so 0.1f prints as 0.1.
    static Value FromFloat(float f);

    bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool IsBool() const { return std::holds_alternative<bool>(data_); }
    bool IsInt() const { return std::holds_alternative<int64_t>(data_); }
    bool IsNumber() const { return IsInt() || std::holds_alternative<double>(data_); }
    bool IsString() const { return std::holds_alternative<std::string>(data_); }
    bool IsArray() const { return std::holds_alternative<Array>(data_); }
    bool IsObject() const { return std::holds_alternative<Members>(data_); }
    bool IsHandle() const { return std::holds_alternative<HandleValue>(data_); }

    bool AsBool() const { return std::get<bool>(data_); }
    int64_t AsInt() const {
        return IsInt() ? std::get<int64_t>(data_) : int64_t(std::get<double>(data_));
    }
    double AsNumber() const {
        return IsInt() ? double(std::get<int64_t>(data_)) : std::get<double>(data_);
    }
    const std::string& AsString() const { return std::get<std::string>(data_); }
    const Array& AsArray() const { return std::get<Array>(data_); }
    Array& AsArray() { return std::get<Array>(data_); }
    const Members& AsObject() const { return std::get<Members>(data_); }
    Members& AsObject() { return std::get<Members>(data_); }
    HandleValue AsHandle() const { return std::get<HandleValue>(data_); }

    // Member lookup on an object value; nullptr when absent or not an object.
    const Value* Find(std::string_view key) const;

    // "a number", "a string", ... for error messages.
    const char* KindName() const;

    // JSON text: numbers in shortest round-trip form; strings quoted unless `bareStrings`.
    std::string ToText(bool bareStrings = false) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members, HandleValue>
        data_;
};

// `text` for a message: control characters shown escaped ("\n", "\t", "\u0001"), so a stray
// byte in a script or a content file cannot break the line it is reported on.
std::string Printable(std::string_view text);
