#include "engine/content/JsonReader.h"

#include "engine/content/FileContext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <unordered_set>

namespace {

// The tokens of JSON text. A syntax fault names them the way the messages always have.
enum class Token {
    BeginArray,
    EndArray,
    BeginObject,
    EndObject,
    NameSeparator,
    ValueSeparator,
    True,
    False,
    Null,
    String,
    Number,
    End,
    Bad,  // not a token: `lexFault_` says why
};

const char* TokenName(Token t) {
    switch (t) {
        case Token::BeginArray:
            return "'['";
        case Token::EndArray:
            return "']'";
        case Token::BeginObject:
            return "'{'";
        case Token::EndObject:
            return "'}'";
        case Token::NameSeparator:
            return "':'";
        case Token::ValueSeparator:
            return "','";
        case Token::True:
            return "true literal";
        case Token::False:
            return "false literal";
        case Token::Null:
            return "null literal";
        case Token::String:
            return "string literal";
        case Token::Number:
            return "number literal";
        case Token::End:
            return "end of input";
        case Token::Bad:
            break;
    }
    return "<parse error>";
}

constexpr const char* kAnyValue = "'[', '{', or a literal";
// An object with more members than this checks for a repeated key through a hash set.
constexpr size_t kLinearKeyCheck = 32;

// The bytes that end the plain run of a string: the quote, a backslash, control characters and
// anything past ASCII.
constexpr auto kStringStop = [] {
    std::array<bool, 256> stop{};
    for (int c = 0; c < 256; ++c) stop[size_t(c)] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    return stop;
}();

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// How many bytes the well-formed UTF-8 sequence at `s` takes (`s` < `end`, *s >= 0x80), or 0;
// `bad` is then where the sequence broke.
size_t Utf8Length(const char* s, const char* end, const char*& bad) {
    const auto b = [&](size_t i) { return (unsigned char)s[i]; };
    const unsigned char lead = b(0);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        bad = s;
        return 0;
    }
    for (size_t i = 1; i < n; ++i) {
        if (s + i >= end) {
            bad = end;
            return 0;
        }
        const unsigned char first = i == 1 ? lo : 0x80, last = i == 1 ? hi : 0xBF;
        if (b(i) < first || b(i) > last) {
            bad = s + i;
            return 0;
        }
    }
    return n;
}

// One pass of recursive descent over the text. The values of the open containers wait on two
// stacks, so each container is made once, at its full size, when it closes.
class Reader {
public:
    Reader(std::string_view text, const std::string& file, std::vector<ContentError>& faults,
           ValueStore& store)
        : begin_(text.data()),
          p_(text.data()),
          end_(text.data() + text.size()),
          file_(file),
          faults_(faults),
          store_(store) {}

    bool Read(Value& out) {
        // A byte-order mark is allowed before the text.
        if (p_ != end_ && (unsigned char)*p_ == 0xEF) {
            const char* start = p_;
            for (unsigned char want : {0xEF, 0xBB, 0xBF}) {
                if (p_ == end_ || (unsigned char)*p_ != want) {
                    LexFault(start, p_, "invalid BOM; must be 0xEF 0xBB 0xBF if given");
                    return Fail("value", nullptr);
                }
                ++p_;
            }
        }
        if (!ReadValue(Next(), out)) return false;
        const Token t = Next();
        if (t != Token::End) return Fail(t, "value", TokenName(Token::End));
        return true;
    }

private:
    // --- tokens ----------------------------------------------------------------------------

    // Scans the token after any whitespace. `token_` is where it starts; `p_` ends past it.
    Token Next() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
        token_ = p_;
        if (p_ == end_) return Token::End;
        switch (*p_) {
            case '[':
                return ++p_, Token::BeginArray;
            case ']':
                return ++p_, Token::EndArray;
            case '{':
                return ++p_, Token::BeginObject;
            case '}':
                return ++p_, Token::EndObject;
            case ':':
                return ++p_, Token::NameSeparator;
            case ',':
                return ++p_, Token::ValueSeparator;
            case '"':
                return ScanString();
            case 't':
                return ScanLiteral("true", Token::True);
            case 'f':
                return ScanLiteral("false", Token::False);
            case 'n':
                return ScanLiteral("null", Token::Null);
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return ScanNumber();
            default:
                // A NUL byte is no end of the text: what follows it would go unread.
                ++p_;
                return LexFault(token_, token_, "invalid literal");
        }
    }

    Token ScanLiteral(std::string_view word, Token t) {
        for (char c : word) {
            if (p_ == end_ || *p_ != c) return LexFault(token_, p_, "invalid literal");
            ++p_;
        }
        return t;
    }

    // The string's bytes end up in `string_`: a view of the text when it reads as it is
    // written, else of `unescaped_` (and `escaped_` is set).
    Token ScanString() {
        const char* start = ++p_;
        escaped_ = false;
        // The common case: plain ASCII up to the closing quote.
        while (p_ != end_ && !kStringStop[(unsigned char)*p_]) ++p_;
        if (p_ != end_ && *p_ == '"') {
            string_ = std::string_view(start, size_t(p_ - start));
            ++p_;
            return Token::String;
        }
        unescaped_.assign(start, p_);
        while (p_ != end_) {
            const unsigned char c = (unsigned char)*p_;
            if (c == '"') {
                string_ = unescaped_;
                escaped_ = true;
                ++p_;
                return Token::String;
            }
            if (c == '\\') {
                if (!ScanEscape()) return Token::Bad;
            } else if (c < 0x20) {
                return ControlFault(c);
            } else if (c >= 0x80) {
                const char* bad = nullptr;
                const size_t n = Utf8Length(p_, end_, bad);
                if (n == 0) return LexFault(token_, bad, "invalid string: ill-formed UTF-8 byte");
                unescaped_.append(p_, n);
                p_ += n;
            } else {
                unescaped_ += char(c);
                ++p_;
            }
        }
        return LexFault(token_, end_, "invalid string: missing closing quote");
    }

    bool ScanEscape() {
        ++p_;  // the backslash
        constexpr const char* kForbidden = "invalid string: forbidden character after backslash";
        if (p_ == end_) return Broken(end_, kForbidden);
        char plain = 0;
        switch (*p_) {
            case '"':
                plain = '"';
                break;
            case '\\':
                plain = '\\';
                break;
            case '/':
                plain = '/';
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u':
                break;
            default:
                return Broken(p_, kForbidden);
        }
        if (plain) {
            unescaped_ += plain;
            ++p_;
            return true;
        }
        ++p_;
        int cp = 0;
        if (!ScanHex4(cp)) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            constexpr const char* kUnpaired =
                "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
            for (char want : {'\\', 'u'}) {
                if (p_ == end_ || *p_ != want) return Broken(p_, kUnpaired);
                ++p_;
            }
            int low = 0;
            if (!ScanHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Broken(p_ - 1, kUnpaired);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Broken(p_ - 1,
                          "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
        }
        AppendUtf8(unescaped_, uint32_t(cp));
        return true;
    }

    bool ScanHex4(int& cp) {
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = p_ == end_ ? -1 : HexDigit(*p_);
            if (d < 0) return Broken(p_, "invalid string: '\\u' must be followed by 4 hex digits");
            cp = cp * 16 + d;
            ++p_;
        }
        return true;
    }

    Token ControlFault(unsigned char c) {
        static constexpr const char* kNames[32] = {
            "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
            "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
            "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        static constexpr char kShort[32] = {0, 0,   0,   0, 0, 0, 0, 0, 'b', 't', 'n',
                                            0, 'f', 'r', 0, 0, 0, 0, 0, 0,   0,   0,
                                            0, 0,   0,   0, 0, 0, 0, 0, 0,   0};
        char code[8];
        std::snprintf(code, sizeof code, "%.4X", unsigned(c));
        std::string why = std::string("invalid string: control character U+") + code + " (" +
                          kNames[c] + ") must be escaped to \\u" + code;
        if (kShort[c]) why += std::string(" or \\") + kShort[c];
        return LexFault(token_, p_, why);
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?; a whole number that fits an int64 is an
    // integer, any other a double.
    Token ScanNumber() {
        const char* start = p_;
        const auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        bool negative = false, whole = true;
        overflow_ = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
            if (!digit()) return LexFault(start, p_, "invalid number; expected digit after '-'");
        }
        uint64_t magnitude = 0;
        int digits = 0;
        if (*p_ == '0') {
            ++p_;
        } else {
            for (; digit(); ++p_, ++digits) magnitude = magnitude * 10 + uint64_t(*p_ - '0');
        }
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (!digit()) return LexFault(start, p_, "invalid number; expected digit after '.'");
            while (digit()) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
                ++p_;
                if (!digit())
                    return LexFault(start, p_,
                                    "invalid number; expected digit after exponent sign");
            } else if (!digit()) {
                return LexFault(start, p_,
                                "invalid number; expected '+', '-', or digit after exponent");
            }
            while (digit()) ++p_;
        }
        // 18 digits always fit; longer ones are checked by the library's conversion.
        if (whole && digits <= 18) {
            number_ = Value(negative ? -int64_t(magnitude) : int64_t(magnitude));
            return Token::Number;
        }
        if (whole) {
            int64_t i = 0;
            auto [end, ec] = std::from_chars(start, p_, i);
            if (ec == std::errc() && end == p_) {
                number_ = Value(i);
                return Token::Number;
            }
        }
        double d = 0;
        auto [end, ec] = std::from_chars(start, p_, d);
        if (ec == std::errc::result_out_of_range) d = StrtodValue(start, p_);
        // Past a double's range: a fault once the number is read as a value.
        overflow_ = !std::isfinite(d);
        number_ = Value(d);
        return Token::Number;
    }

    // Past a double's range either way: what the C library makes of it (infinity, or a value
    // that rounds to zero).
    static double StrtodValue(const char* start, const char* end) {
        std::string copy(start, end);
        const char point = *std::localeconv()->decimal_point;
        std::replace(copy.begin(), copy.end(), '.', point);
        return std::strtod(copy.c_str(), nullptr);
    }

    // A fault inside the string being scanned; false.
    bool Broken(const char* at, const char* why) {
        LexFault(token_, at, why);
        return false;
    }

    // Notes why the text at `at` is no token; `from` is where the token began.
    Token LexFault(const char* from, const char* at, std::string why) {
        lexFault_ = std::move(why);
        badFrom_ = from;
        badAt_ = at;
        return Token::Bad;
    }

    // --- values ----------------------------------------------------------------------------

    bool ReadValue(Token t, Value& out) {
        if (IsScalar(t)) {
            out = Scalar(t);
            return true;
        }
        switch (t) {
            case Token::Number:
                Report(p_ - 1, "the number " + std::string(token_, p_) + " is out of range", false);
                return false;
            case Token::BeginArray:
                return ReadArray(out);
            case Token::BeginObject:
                return ReadObject(out);
            case Token::Bad:
                return Fail("value", nullptr);
            default:
                return Fail(t, "value", kAnyValue);
        }
    }

    // A string, a number in range or a literal.
    bool IsScalar(Token t) const {
        return t == Token::String || (t == Token::Number && !overflow_) || t == Token::True ||
               t == Token::False || t == Token::Null;
    }
    // The value of a token IsScalar accepts.
    Value Scalar(Token t) {
        switch (t) {
            case Token::String:
                return Value::ViewString(KeptString());
            case Token::Number:
                return std::move(number_);
            case Token::True:
                return Value(true);
            case Token::False:
                return Value(false);
            default:
                return Value();
        }
    }

    bool Open() {
        if (frames_.size() >= size_t(kMaxJsonDepth)) {
            faults_.push_back({file_, Place(std::nullopt),
                               "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
            return false;
        }
        return true;
    }

    bool ReadArray(Value& out) {
        if (!Open()) return false;
        const size_t start = items_.size();
        frames_.push_back({true, start, 0});
        Token t = Next();
        if (t != Token::EndArray) {
            while (true) {
                if (IsScalar(t)) {
                    items_.push_back(Scalar(t));
                } else {
                    Value v;
                    if (!ReadValue(t, v)) return false;
                    items_.push_back(std::move(v));
                }
                ++frames_.back().count;
                t = Next();
                if (t == Token::EndArray) break;
                if (t != Token::ValueSeparator) return Fail(t, "array", TokenName(Token::EndArray));
                t = Next();
            }
        }
        const size_t n = items_.size() - start;
        Value* list = n ? static_cast<Value*>(store_.Allocate(n * sizeof(Value))) : nullptr;
        for (size_t i = 0; i < n; ++i) new (list + i) Value(std::move(items_[start + i]));
        items_.resize(start);
        frames_.pop_back();
        out = Value::ViewArray({list, n});
        return true;
    }

    bool ReadObject(Value& out) {
        if (!Open()) return false;
        const size_t start = members_.size();
        frames_.push_back({false, start, 0});
        // Once the object is too large for a linear check.
        std::unordered_set<std::string_view> keys;
        Token t = Next();
        if (t != Token::EndObject) {
            while (true) {
                if (t != Token::String) return Fail(t, "object key", TokenName(Token::String));
                const std::string_view key = KeptString();
                CheckKey(start, key, keys);
                members_.emplace_back(key, Value());
                t = Next();
                if (t != Token::NameSeparator)
                    return Fail(t, "object separator", TokenName(Token::NameSeparator));
                t = Next();
                if (IsScalar(t)) {
                    members_.back().second = Scalar(t);
                } else {
                    const size_t member = members_.size() - 1;
                    Value v;
                    if (!ReadValue(t, v)) return false;
                    members_[member].second = std::move(v);
                }
                ++frames_.back().count;
                t = Next();
                if (t == Token::EndObject) break;
                if (t != Token::ValueSeparator)
                    return Fail(t, "object", TokenName(Token::EndObject));
                t = Next();
            }
        }
        const size_t n = members_.size() - start;
        auto* list =
            n ? static_cast<Value::Member*>(store_.Allocate(n * sizeof(Value::Member))) : nullptr;
        for (size_t i = 0; i < n; ++i)
            new (list + i)
                Value::Member(members_[start + i].first, std::move(members_[start + i].second));
        members_.resize(start);
        frames_.pop_back();
        out = Value::ViewObject({list, n});
        return true;
    }

    // The string just scanned, as a view that lives as long as the document.
    std::string_view KeptString() { return escaped_ ? store_.Keep(string_) : string_; }

    // `key`, given twice, is a fault at its place; the read goes on and keeps both.
    void CheckKey(size_t start, std::string_view key, std::unordered_set<std::string_view>& keys) {
        const size_t count = members_.size() - start;
        bool repeated = false;
        if (count < kLinearKeyCheck) {
            for (size_t i = start; i < members_.size() && !repeated; ++i)
                repeated = members_[i].first == key;
        } else {
            if (keys.empty())
                for (size_t i = start; i < members_.size(); ++i) keys.insert(members_[i].first);
            repeated = !keys.insert(key).second;
        }
        if (repeated)
            faults_.push_back({file_, Place(key), "duplicate key '" + std::string(key) + "'"});
    }

    // --- faults ----------------------------------------------------------------------------

    // A syntax fault at the token just scanned: `t` came where `context` wanted `expected`.
    bool Fail(Token t, const char* context, const char* expected) {
        if (t == Token::Bad) return Fail(context, expected);
        Report(t == Token::End ? end_ : p_ - 1, std::string("syntax error while parsing ") +
                                                    context + " - unexpected " + TokenName(t) +
                                                    "; expected " + expected);
        return false;
    }

    // A fault inside the token just scanned (see LexFault).
    bool Fail(const char* context, const char* expected) {
        std::string read;
        for (const char* c = badFrom_; c < std::min(badAt_ + 1, end_); ++c) {
            if ((unsigned char)*c < 0x20) {
                char code[10];
                std::snprintf(code, sizeof code, "<U+%.4X>", unsigned((unsigned char)*c));
                read += code;
            } else {
                read += *c;
            }
        }
        std::string message = std::string("syntax error while parsing ") + context + " - " +
                              lexFault_ + "; last read: '" + read + "'";
        if (expected) message += std::string("; expected ") + expected;
        Report(badAt_, std::move(message));
        return false;
    }

    // A fault at byte `at` of the text, by line and column.
    void Report(const char* at, std::string message, bool syntax = true) {
        size_t line = 1;
        const char* lineStart = begin_;
        for (const char* c = begin_; c < at; ++c)
            if (*c == '\n') {
                ++line;
                lineStart = c + 1;
            }
        faults_.push_back(
            {file_,
             "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1),
             syntax ? "malformed JSON: " + std::move(message) : std::move(message)});
    }

    // The JSON path of the value being read, with `key` appended when given.
    std::string Place(std::optional<std::string_view> key) const {
        std::string place;
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.isArray)
                place += "[" + std::to_string(f.count) + "]";
            else
                AppendStep(place, members_[f.start + f.count].first);
        }
        if (key) AppendStep(place, *key);
        if (!place.empty() && place.front() == '.') place.erase(0, 1);
        return place;
    }

    struct Frame {
        bool isArray;
        size_t start;  // of its values on `items_` or `members_`
        size_t count;  // values read so far; an object's member being read follows them
    };

    const char* const begin_;
    const char* p_;
    const char* const end_;
    const std::string& file_;
    std::vector<ContentError>& faults_;
    ValueStore& store_;

    const char* token_ = nullptr;
    std::string_view string_;
    bool escaped_ = false;
    std::string unescaped_;
    Value number_;
    std::string lexFault_;
    const char* badFrom_ = nullptr;
    const char* badAt_ = nullptr;
    bool overflow_ = false;

    std::vector<Frame> frames_;           // open containers, outermost first
    std::vector<Value> items_;            // values of the open arrays
    std::vector<Value::Member> members_;  // members of the open objects
};

}  // namespace

void* ValueStore::Allocate(size_t bytes) {
    bytes = (bytes + alignof(Value) - 1) & ~(alignof(Value) - 1);
    if (bytes > left_) {
        // Blocks grow with the document, so a large one takes few of them.
        const size_t size = std::max({bytes, nextBlock_, size_t{4096}});
        nextBlock_ = std::min(size * 2, size_t{64} << 20);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
    }
    void* at = free_;
    free_ += bytes;
    left_ -= bytes;
    return at;
}

std::string_view ValueStore::Keep(std::string_view s) {
    if (s.empty()) return {};
    char* at = static_cast<char*>(Allocate(s.size()));
    std::memcpy(at, s.data(), s.size());
    return {at, s.size()};
}

namespace {

// Parses `doc.text`'s bytes, or `text` where the caller keeps them, into `doc`.
void Parse(ContentDocument& doc, std::string_view text) {
    doc.exists = true;
    // The first block as large as the text and the next ones twice the last, so a large
    // document's values take a few blocks.
    doc.store.SizeFirstBlock(text.size());
    Reader reader(text, doc.file, doc.faults, doc.store);
    doc.usable = reader.Read(doc.root);
    if (!doc.usable) doc.root = Value();
}

}  // namespace

bool ParseJson(std::string_view text, const std::string& file, Value& out,
               std::vector<ContentError>& faults) {
    ContentDocument doc;
    doc.file = file;
    Parse(doc, text);
    faults.insert(faults.end(), doc.faults.begin(), doc.faults.end());
    out = doc.root;  // a copy: a value of its own, past the document
    return doc.usable;
}

bool ReadContentFile(const std::string& folder, const std::string& file, std::string& text) {
    // Straight system calls: a kept document is checked against its file on every load, so
    // reading must cost little next to parsing. Not blocking: a pipe or a device in the content
    // folder is no file, and opening one must not wait for a writer.
    const std::string path = (std::filesystem::path(folder) / file).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    text.clear();
    if (ok) text.resize(size_t(std::max<off_t>(0, info.st_size)));
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank since fstat: what was read is the file
        done += size_t(n);
    }
    ::close(fd);
    text.resize(done);
    return ok;
}

std::unique_ptr<ContentDocument> ParseDocument(const std::string& file, std::string text) {
    auto doc = std::make_unique<ContentDocument>();
    doc->file = file;
    doc->text = std::move(text);
    Parse(*doc, doc->text);
    return doc;
}

std::unique_ptr<ContentDocument> ParseDocumentOver(const std::string& file, std::string_view text) {
    auto doc = std::make_unique<ContentDocument>();
    doc->file = file;
    Parse(*doc, text);
    return doc;
}
