#include "engine/content/JsonReader.h"

#include "engine/content/FileContext.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>

namespace {

using json = nlohmann::json;

// nlohmann's SAX events, building our Value directly (no intermediate json tree).
class ValueBuilder {
public:
    ValueBuilder(std::string_view text, const std::string& file, Value& root,
                 std::vector<ContentError>& faults)
        : text_(text), file_(file), root_(root), faults_(faults) {}

    bool null() { return Put(Value()); }
    bool boolean(bool b) { return Put(Value(b)); }
    bool number_integer(json::number_integer_t i) { return Put(Value(int64_t(i))); }
    bool number_unsigned(json::number_unsigned_t u) {
        if (u <= json::number_unsigned_t(std::numeric_limits<int64_t>::max()))
            return Put(Value(int64_t(u)));
        return Put(Value(double(u)));
    }
    bool number_float(json::number_float_t d, const std::string&) { return Put(Value(double(d))); }
    bool string(std::string& s) { return Put(Value(std::move(s))); }
    bool binary(json::binary_t&) { return Put(Value()); }  // not produced by JSON text

    bool start_object(std::size_t) { return Open(Value(Value::Members{})); }
    bool start_array(std::size_t) { return Open(Value(Value::Array{})); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& k) {
        Value::Members& members = stack_.back()->AsObject();
        for (const auto& member : members)
            if (member.first == k) {
                faults_.push_back({file_, Place(k), "duplicate key '" + k + "'"});
                break;
            }
        members.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(k)),
                             std::forward_as_tuple());
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
        // The byte position counts the offending character itself.
        size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
        size_t line = 1, lineStart = 0;
        for (size_t i = 0; i < at; ++i)
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: <description>"
        size_t column = what.find("column ");
        size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
        std::string description = colon == std::string::npos ? what : what.substr(colon + 2);
        // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
        constexpr int kNumberOverflow = 406;
        size_t quote = what.find('\'');
        std::string message = ex.id == kNumberOverflow && quote != std::string::npos
                                  ? "the number " +
                                        what.substr(quote + 1, what.size() - quote - 2) +
                                        " is out of range"
                                  : "malformed JSON: " + description;
        faults_.push_back(
            {file_,
             "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1),
             std::move(message)});
        return false;
    }

private:
    Value* Slot() {
        if (stack_.empty()) return &root_;
        Value* top = stack_.back();
        if (top->IsArray()) return &top->AsArray().emplace_back();
        return &top->AsObject().back().second;
    }
    bool Put(Value v) {
        *Slot() = std::move(v);
        return true;
    }
    bool Open(Value container) {
        if (stack_.size() >= size_t(kMaxJsonDepth)) {
            faults_.push_back({file_, Place(std::string_view()),
                               "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
            return false;
        }
        Value* slot = Slot();
        *slot = std::move(container);
        stack_.push_back(slot);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    // The JSON path of the value being read, with `key` appended when given.
    std::string Place(std::string_view key) const {
        std::string place;
        for (size_t i = 0; i + 1 < stack_.size(); ++i) {
            const Value& level = *stack_[i];
            if (level.IsArray())
                place += "[" + std::to_string(level.AsArray().size() - 1) + "]";
            else
                AppendStep(place, level.AsObject().back().first);
        }
        if (key.data()) AppendStep(place, key);
        if (!place.empty() && place.front() == '.') place.erase(0, 1);
        return place;
    }

    std::string_view text_;
    const std::string& file_;
    Value& root_;
    std::vector<ContentError>& faults_;
    std::vector<Value*> stack_;  // open containers, outermost first
};

}  // namespace

bool ParseJson(std::string_view text, const std::string& file, Value& out,
               std::vector<ContentError>& faults) {
    out = Value();
    ValueBuilder builder(text, file, out, faults);
    if (json::sax_parse(text.begin(), text.end(), &builder)) return true;
    out = Value();
    return false;
}

ContentDocument ReadDocument(const std::string& folder, const std::string& file) {
    ContentDocument doc;
    doc.file = file;
    std::filesystem::path path = std::filesystem::path(folder) / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return doc;
    std::ifstream in(path, std::ios::binary);
    if (!in) return doc;
    doc.exists = true;
    std::string text;
    in.seekg(0, std::ios::end);
    text.resize(size_t(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0, std::ios::beg);
    in.read(text.data(), std::streamsize(text.size()));
    doc.usable = ParseJson(text, doc.file, doc.root, doc.faults);
    return doc;
}
