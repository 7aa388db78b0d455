#pragma once
// The words of a scenario script line and the values and comparisons they spell.
//
//   Tokenize       a line into words: blanks split, double quotes group (backslash escapes a
//                  quote or a backslash inside), a word starting with # begins a comment
//   ParseArgument  the rest of a line as a value: JSON when it reads as JSON, else the words
//   Holds          the comparisons of `expect`: == != < <= > >= ~= contains

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"

// A fault of the script or of the content: the script stops at that line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 'text', for messages; past its first kLongestQuote characters a text is cut and its length
// given instead, so a huge word never floods the output.
constexpr size_t kLongestQuote = 200;
std::string Quoted(std::string_view text);
// The text made printable, cut the same way past `longest` characters.
std::string Clipped(std::string_view text, size_t longest);

// `text` as one word of a script line, the way Tokenize reads it back: in double quotes (a quote
// or a backslash escaped) when it is empty, holds a blank or a quote, or starts a comment.
std::string ScriptWord(std::string_view text);

struct Token {
    std::string text;     // quotes removed, \" and \\ resolved
    bool quoted = false;  // the whole word was one quoted string
    size_t begin = 0, end = 0;
};

struct Line {
    std::string raw;
    std::vector<Token> tokens;

    size_t size() const { return tokens.size(); }
    const std::string& operator[](size_t i) const { return tokens[i].text; }
    // The words first..last-1 as written, quotes and inner blanks kept.
    std::string Span(size_t first, size_t last) const {
        return raw.substr(tokens[first].begin, tokens[last - 1].end - tokens[first].begin);
    }
    std::string Rest(size_t first) const { return Span(first, tokens.size()); }
};

// Throws ScriptError for a quote that is never closed.
Line Tokenize(std::string_view raw);

// A value written in a script.
struct Argument {
    Value value;
    std::string text;  // the string itself, or the value as written
};
// The words from `first` to the end of the line; `first` must name a word.
Argument ParseArgument(const Line& line, size_t first);

// Each throws ScriptError naming `what` when the text is not of its kind.
double ParseNumber(const std::string& text, const std::string& what);
int ParseInt(const std::string& text, const std::string& what);
bool ParseBool(const std::string& text, const std::string& what);

bool IsOperator(std::string_view word);
// Whether `actual OP expected` holds. Numbers compare numerically, a string query with the
// value as written (so `== 12` matches the text "12"), ~= within 0.001 per component. Throws
// ScriptError when the operator cannot compare these kinds.
bool Holds(const Value& actual, std::string_view op, const Argument& expected);
