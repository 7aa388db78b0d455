#include "platform/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

const char* Value::KindName() const {
    switch (data_.index()) {
        case 0:
            return "null";
        case 1:
            return "a boolean";
        case 2:
            return "an integer";
        case 3:
            return "a number";
        case 4:
            return "a string";
        case 5:
            return "an array";
        case 6:
            return "an object";
        default:
            return "a reference";
    }
}

Value Value::FromFloat(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return Value(d);
}

namespace {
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

void Quote(const std::string& s, std::string& out) {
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
        out += std::to_string(v.AsInt());
    } else if (v.IsNumber()) {
        double d = v.AsNumber();
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        out.append(buf, r.ptr);
    } else if (v.IsString()) {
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
