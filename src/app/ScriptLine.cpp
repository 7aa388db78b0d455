/*
 * Splits script lines into words and judges the values written in them. Tokenize records where
 * each word stood, so ParseArgument can take the rest of a line exactly as written and try it as
 * JSON. The Argument it returns carries both a value and a text, and Holds picks between them by
 * the kind of the query's answer. Faults leave as ScriptError, and the functions share no state.
 */
#include "app/ScriptLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/content/JsonReader.h"

// The cut comes before Printable, and the length given is that of the whole text: 250 plain
// letters print as 200, then (250 characters).
std::string Quoted(std::string_view text) {
    if (text.size() <= kLongestQuote) return "'" + Printable(text) + "'";
    return "'" + Printable(text.substr(0, kLongestQuote)) + "'... (" + std::to_string(text.size()) +
           " characters)";
}

std::string Clipped(std::string_view text, size_t longest) {
    if (text.size() <= longest) return Printable(text);
    return Printable(text.substr(0, longest)) + "... (" + std::to_string(text.size()) +
           " characters)";
}

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

// The word say "hi" comes out as "say \"hi\"", which Tokenize resolves to the same text. A #
// matters at the start alone, because further on Tokenize takes it as part of the word.
std::string ScriptWord(std::string_view text) {
    const bool plain = !text.empty() && text[0] != '#' &&
                       text.find_first_of(" \t\r\"\\") == std::string_view::npos;
    if (plain) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A # begins a comment only where a word would begin, so "/Path#Type" stays one word.
Line Tokenize(std::string_view raw) {
    Line line;
    line.raw = std::string(raw);
    size_t i = 0;
    while (i < raw.size()) {
        if (IsSpace(raw[i])) {
            ++i;
            continue;
        }
        if (raw[i] == '#') break;
        Token t;
        t.begin = i;
        // Together these tell whether the word was one quoted string: "a b" has one section and
        // nothing plain, while "a"b and "a""b" do not count as quoted.
        int sections = 0;
        bool plain = false;
        while (i < raw.size() && !IsSpace(raw[i])) {
            if (raw[i] != '"') {
                t.text += raw[i++];
                plain = true;
                continue;
            }
            ++sections;
            ++i;
            bool closed = false;
            while (i < raw.size()) {
                char c = raw[i++];
                // A backslash before another character stays in the text, so "C:\dir" keeps its
                // own.
                if (c == '\\' && i < raw.size() && (raw[i] == '"' || raw[i] == '\\')) {
                    t.text += raw[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += c;
                }
            }
            if (!closed) throw ScriptError("a quote opened here is never closed");
        }
        t.end = i;
        t.quoted = sections == 1 && !plain;
        line.tokens.push_back(std::move(t));
    }
    return line;
}

// --- values --------------------------------------------------------------------------------

Argument ParseArgument(const Line& line, size_t first) {
    // Rest ends at the last word, so a comment after the value is not taken in.
    std::string raw = line.Rest(first);
    Argument a;
    Value parsed;
    std::vector<ContentError> faults;
    const bool json = ParseJson(raw, std::string(), parsed, faults);
    // Text that is not JSON is taken as words; JSON that is too deep or repeats a key is a
    // fault of the script.
    for (const ContentError& f : faults)
        if (f.message.rfind("malformed JSON", 0) != 0)
            throw ScriptError("the value cannot be used: " + Printable(f.message));
    // A single word gives its text without quotes; several give the words as written, so Main Menu
    // becomes one string.
    if (json)
        a.value = std::move(parsed);
    else if (line.size() == first + 1)
        a.value = line[first];
    else
        a.value = raw;
    // For 12 the value is a number and the text is "12"; Equal needs the second when the query
    // gives a string.
    a.text = a.value.IsString() ? a.value.AsString() : raw;
    return a;
}

// from_chars takes no leading blank or plus sign and stops at the first character it cannot use,
// so 12x fails the end test. It does read inf and nan, which isfinite turns away.
double ParseNumber(const std::string& text, const std::string& what) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d))
        throw ScriptError(what + " must be a number, found " + Quoted(text));
    return d;
}

// Read as long long first, so 3000000000 is caught by the range test; 1.5 fails because reading
// stops at the point.
int ParseInt(const std::string& text, const std::string& what) {
    long long i = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (ec != std::errc() || end != text.data() + text.size() ||
        i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        throw ScriptError(what + " must be a whole number, found " + Quoted(text));
    return int(i);
}

bool ParseBool(const std::string& text, const std::string& what) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw ScriptError(what + " must be true or false, found " + Quoted(text));
}

// --- comparisons ---------------------------------------------------------------------------

namespace {
// Arrays are walked so that numbers nested at any depth are still compared as numbers.
bool Same(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) return a.AsNumber() == b.AsNumber();
    if (a.IsArray() && b.IsArray()) {
        const auto &x = a.AsArray(), &y = b.AsArray();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!Same(x[i], y[i])) return false;
        return true;
    }
    return a == b;
}

bool Near(const Value& a, const Value& b) {
    // The extra 1e-9 admits a difference of a thousandth that rounding pushed slightly over. [1,
    // 2] against [1.0005, 2.002] fails on the second pair, 0.002 apart.
    if (a.IsNumber() && b.IsNumber()) return std::abs(a.AsNumber() - b.AsNumber()) <= 0.001 + 1e-9;
    if (a.IsArray() && b.IsArray()) {
        const auto &x = a.AsArray(), &y = b.AsArray();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!Near(x[i], y[i])) return false;
        return true;
    }
    throw ScriptError(std::string("~= compares numbers or arrays of numbers; the query gives ") +
                      a.KindName() + " and the value is " + b.KindName());
}

// Holds also uses this on array elements, so ["12"] contains 12 is true: the element is a string
// and meets the written text.
bool Equal(const Value& actual, const Argument& expected) {
    if (actual.IsString()) return actual.AsString() == expected.text;
    return Same(actual, expected.value);
}

// Holds ends in >= for a word it has no branch for, so an operator added here needs a branch there
// too.
const char* const kOperators[] = {"==", "!=", "<", "<=", ">", ">=", "~=", "contains"};
}  // namespace

bool IsOperator(std::string_view word) {
    return std::find(std::begin(kOperators), std::end(kOperators), word) != std::end(kOperators);
}

bool Holds(const Value& actual, std::string_view op, const Argument& expected) {
    if (op == "==") return Equal(actual, expected);
    if (op == "!=") return !Equal(actual, expected);
    if (op == "~=") return Near(actual, expected.value);
    if (op == "contains") {
        if (actual.IsString()) return actual.AsString().find(expected.text) != std::string::npos;
        if (actual.IsArray())
            return std::any_of(actual.AsArray().begin(), actual.AsArray().end(),
                               [&](const Value& e) { return Equal(e, expected); });
        throw ScriptError(
            std::string("contains looks into a string or an array; the query gives ") +
            actual.KindName());
    }
    // A string is not converted: a query giving the text "12" throws under < 20.
    if (!actual.IsNumber() || !expected.value.IsNumber())
        throw ScriptError(std::string(op) + " compares numbers; the query gives " +
                          actual.KindName() + " and the value is " + expected.value.KindName());
    double a = actual.AsNumber(), b = expected.value.AsNumber();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}
