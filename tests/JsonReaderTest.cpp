// The content JSON reader: the forms it accepts and the values they make, each malformed text
// as a fault at its line and column, and parsed files reused only while their bytes hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/Registrations.h"
#include "engine/World.h"
#include "engine/content/DocumentCache.h"
#include "engine/content/JsonReader.h"

namespace {

namespace fs = std::filesystem;

std::string Faults(const std::vector<ContentError>& faults) {
    std::string s;
    for (const ContentError& f : faults) s += "\n  " + f.place + ": " + f.message;
    return s;
}

struct GoodText {
    const char* name;
    std::string text;
    Value value;
};

TEST(JsonReaderTest, EachFormReadsAsItsValue) {
    using Array = Value::Array;
    using Members = Value::Members;
    // Starts with one empty array and wraps it kMaxJsonDepth - 1 times, which gives exactly
    // kMaxJsonDepth nested arrays. The matching text below is written with 256 brackets, so
    // changing the constant means changing that text, the text one level past the cap and the
    // message that names 256.
    Value deepest = Array{};
    for (int i = 1; i < kMaxJsonDepth; ++i) deepest = Array{deepest};
    // Whole numbers that fit int64 are expected as integers, and larger ones as the nearest
    // double: 9223372036854775808 is 2^63, one past the int64 maximum. The surrogate pair D83D
    // DE00 joins as 0x10000 + (0x3D << 10) + 0x200 = U+1F600, whose UTF-8 form is F0 9F 98 80. A
    // number too small for a double becomes 0.0 without a fault, while one too large is a fault in
    // the malformed table.
    const std::vector<GoodText> cases = {
        {"escapes", R"("\"\\\/\b\f\n\r\t")", Value("\"\\/\b\f\n\r\t")},
        {"two-byte escape", R"("\u00e9")", Value("\xC3\xA9")},
        {"three-byte escape", R"("\u20AC")", Value("\xE2\x82\xAC")},
        {"surrogate pair", R"("\ud83d\ude00")", Value("\xF0\x9F\x98\x80")},
        {"escaped NUL", R"("a\u0000b")", Value(std::string("a\0b", 3))},
        {"raw UTF-8", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
         Value("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")},
        {"int64 max", "9223372036854775807", Value(std::numeric_limits<int64_t>::max())},
        {"int64 min", "-9223372036854775808", Value(std::numeric_limits<int64_t>::min())},
        {"past int64 max", "9223372036854775808", Value(9223372036854775808.0)},
        {"past int64 min", "-9223372036854775809", Value(-9223372036854775809.0)},
        {"past uint64", "18446744073709551616", Value(18446744073709551616.0)},
        {"nineteen digits", "1234567890123456789", Value(int64_t{1234567890123456789})},
        {"negative zero", "-0", Value(0)},
        {"fraction", "-12.5", Value(-12.5)},
        {"exponent", "1e2", Value(100.0)},
        {"exponent with sign", "2.5E+3", Value(2500.0)},
        {"negative exponent", "25e-1", Value(2.5)},
        {"smallest double", "4.9e-324", Value(4.9e-324)},
        {"below the smallest double", "1e-400", Value(0.0)},
        {"largest double", "1.7976931348623157e308", Value(1.7976931348623157e308)},
        {"literals", "[true, false, null]", Value(Array{true, false, nullptr})},
        {"whitespace", " \t\r\n[ 1 ,\n2 ] \n", Value(Array{1, 2})},
        {"byte-order mark", "\xEF\xBB\xBF{}", Value(Members{})},
        {"member order", R"({"b": 1, "a": {"c": []}})",
         Value(Members{{"b", 1}, {"a", Members{{"c", Array{}}}}})},
        {"at the depth cap", std::string(256, '[') + std::string(256, ']'), deepest},
    };
    for (const GoodText& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        std::vector<ContentError> faults;
        // An ASSERT inside the loop ends the whole test, so after one text fails to parse the
        // cases below it are not tried. The trace line names the case that stopped it.
        ASSERT_TRUE(ParseJson(c.text, "t.json", v, faults)) << Faults(faults);
        EXPECT_TRUE(faults.empty()) << Faults(faults);
        EXPECT_EQ(v, c.value) << v.ToText();
    }
}

// The text is a std::string so that it can hold a NUL byte; the case that does so passes its
// length of 4, as a plain literal would end at the NUL.
struct BadText {
    const char* name;
    std::string text;
    std::string place;
    std::string message;
};

TEST(JsonReaderTest, EachMalformedTextIsAFaultAtItsLineAndColumn) {
    // The messages are compared in full, so their wording is part of what the reader promises.
    // These two pieces are shared by the cases: the prefix of the syntax errors, and the ending
    // used where a value of any kind could have stood.
    const std::string syntax = "malformed JSON: syntax error while parsing ";
    const std::string anyValue = "; expected '[', '{', or a literal";
    // The depth fault is placed by path and not by line and column. The outermost array has an
    // empty path and each level adds one "[0]", so 255 steps name the array at level 256, the
    // deepest one allowed, inside which the 257th opens.
    std::string deep;
    for (int i = 0; i < 255; ++i) deep += "[0]";
    const std::vector<BadText> cases = {
        {"empty", "", "line 1, column 1", syntax + "value - unexpected end of input" + anyValue},
        {"trailing comma", "[1,]", "line 1, column 4",
         syntax + "value - unexpected ']'" + anyValue},
        {"missing comma", "[1 2]", "line 1, column 4",
         syntax + "array - unexpected number literal; expected ']'"},
        {"missing colon", R"({"a" 1})", "line 1, column 6",
         syntax + "object separator - unexpected number literal; expected ':'"},
        {"key not a string", "{1:2}", "line 1, column 2",
         syntax + "object key - unexpected number literal; expected string literal"},
        {"trailing garbage", "{} x", "line 1, column 4",
         syntax + "value - invalid literal; last read: 'x'; expected end of input"},
        {"second document", "[1] [2]", "line 1, column 5",
         syntax + "value - unexpected '['; expected end of input"},
        {"NUL after the document", std::string("[1]\0", 4), "line 1, column 4",
         syntax + "value - invalid literal; last read: '<U+0000>'; expected end of input"},
        {"truncated array", R"({"a": [1, 2)", "line 1, column 12",
         syntax + "array - unexpected end of input; expected ']'"},
        {"truncated string", R"(["abc)", "line 1, column 6",
         syntax + "value - invalid string: missing closing quote; last read: '\"abc'"},
        {"truncated escape", R"(["\u12)", "line 1, column 7",
         syntax + "value - invalid string: '\\u' must be followed by 4 hex digits; last read: "
                  "'\"\\u12'"},
        {"bad literal on a later line", "{\n\"a\": tru\n}", "line 2, column 9",
         syntax + "value - invalid literal; last read: 'tru<U+000A>'"},
        {"leading zero", "[01]", "line 1, column 3",
         syntax + "array - unexpected number literal; expected ']'"},
        {"bare minus", "[-]", "line 1, column 3",
         syntax + "value - invalid number; expected digit after '-'; last read: '-]'"},
        {"bare point", "[1.]", "line 1, column 4",
         syntax + "value - invalid number; expected digit after '.'; last read: '1.]'"},
        {"bare exponent", "[1e]", "line 1, column 4",
         syntax + "value - invalid number; expected '+', '-', or digit after exponent; last "
                  "read: '1e]'"},
        {"bare exponent sign", "[1e+]", "line 1, column 5",
         syntax + "value - invalid number; expected digit after exponent sign; last read: '1e+]'"},
        {"number past a double", "[-1e400]", "line 1, column 7",
         "the number -1e400 is out of range"},
        {"unknown escape", R"(["\x"])", "line 1, column 4",
         syntax + "value - invalid string: forbidden character after backslash; last read: "
                  "'\"\\x'"},
        {"lone high surrogate", R"(["\ud83d"])", "line 1, column 9",
         syntax + "value - invalid string: surrogate U+D800..U+DBFF must be followed by "
                  "U+DC00..U+DFFF; last read: '\"\\ud83d\"'"},
        {"high surrogate before no low one", R"(["\ud83d\u0041"])", "line 1, column 14",
         syntax + "value - invalid string: surrogate U+D800..U+DBFF must be followed by "
                  "U+DC00..U+DFFF; last read: '\"\\ud83d\\u0041'"},
        {"lone low surrogate", R"(["\ude00"])", "line 1, column 8",
         syntax + "value - invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF; "
                  "last read: '\"\\ude00'"},
        {"raw tab", "[\"a\tb\"]", "line 1, column 4",
         syntax + "value - invalid string: control character U+0009 (HT) must be escaped to "
                  "\\u0009 or \\t; last read: '\"a<U+0009>'"},
        {"broken UTF-8", "[\"\xC3(\"]", "line 1, column 4",
         syntax + "value - invalid string: ill-formed UTF-8 byte; last read: '\"\xC3('"},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", "line 1, column 3",
         syntax + "value - invalid string: ill-formed UTF-8 byte; last read: '\"\xC0'"},
        {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]", "line 1, column 4",
         syntax + "value - invalid string: ill-formed UTF-8 byte; last read: '\"\xED\xA0'"},
        {"past U+10FFFF", "[\"\xF4\x90\x80\x80\"]", "line 1, column 4",
         syntax + "value - invalid string: ill-formed UTF-8 byte; last read: '\"\xF4\x90'"},
        {"broken byte-order mark", "\xEF\xBB{}", "line 1, column 3",
         syntax + "value - invalid BOM; must be 0xEF 0xBB 0xBF if given; last read: "
                  "'\xEF\xBB{'"},
        {"past the depth cap", std::string(257, '[') + std::string(257, ']'), deep,
         "nested deeper than 256 levels"},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a number and not as null, so the IsNull check proves that a failed parse
        // clears the value it was given.
        Value v = 1;
        std::vector<ContentError> faults;
        EXPECT_FALSE(ParseJson(c.text, "t.json", v, faults));
        EXPECT_TRUE(v.IsNull());
        // One malformed text gives exactly one fault, as the reader stops at the first. The ASSERT
        // also guards the faults[0] reads below.
        ASSERT_EQ(faults.size(), 1u) << Faults(faults);
        EXPECT_EQ(faults[0].file, "t.json");
        EXPECT_EQ(faults[0].place, c.place);
        EXPECT_EQ(faults[0].message, c.message);
    }
}

TEST(JsonReaderTest, ARepeatedKeyIsAFaultAtItsPlaceAndBothAreKept) {
    // Builds keys k0 to k39 holding their own numbers, then repeats k7 and k39 with the value 0,
    // for 42 members in all.
    std::string large = "{";
    for (int i = 0; i < 40; ++i)
        large += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    large += R"("k7": 0, "k39": 0})";
    // A plain path joins keys with dots, so the key "a.b" is written as ["a.b"]; bare, it would
    // read as member b inside member a.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> places;
    } cases[] = {
        {"nested", R"({"a": [0, {"x": 1, "x": 2}]})", {"a[1].x"}},
        {"a key that reads as several steps", R"({"a.b": 1, "a.b": 2})", {"[\"a.b\"]"}},
        {"a large object", large, {"k7", "k39"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        std::vector<ContentError> faults;
        // A repeated key does not fail the parse: ParseJson returns true and still reports faults.
        // A caller that wants clean content has to look at the fault list as well as the result.
        ASSERT_TRUE(ParseJson(c.text, "t.json", v, faults));
        std::vector<std::string> places;
        for (const ContentError& f : faults) {
            places.push_back(f.place);
            // rfind with position 0 matches only at the very start, so this is a test for a
            // prefix.
            EXPECT_EQ(f.message.rfind("duplicate key '", 0), 0u) << f.message;
        }
        EXPECT_EQ(places, c.places);
    }
    Value v;
    std::vector<ContentError> faults;
    ParseJson(large, "t.json", v, faults);
    // Members keep the order of the text, so index 7 is the first k7 with its value 7, and index
    // 40, just after k0 to k39, is the second k7 with the value 0.
    EXPECT_EQ(v.AsObject().size(), 42u);
    EXPECT_EQ(v.AsObject()[7].second, Value(7));
    EXPECT_EQ(v.AsObject()[40].second, Value(0));
}

// A document's values are views of its text and its store; a copy taken from one stands on
// its own once the text is overwritten and the document is gone, escaped strings and keys too.
TEST(JsonReaderTest, AValueCopiedFromADocumentOutlivesIt) {
    using Array = Value::Array;
    using Members = Value::Members;
    const Value expected = Members{
        {"name", "Door"},
        {"tags", Array{"a", "b\n", Array{}}},
        {"key\twith tab", Members{{"k", Array{1, 2.5, nullptr, true}}, {"empty", Members{}}}},
    };
    // Declared outside the block so that both values outlive the text and the document they were
    // copied from.
    Value kept, moved;
    {
        std::string text = R"({"name": "Door", "tags": ["a", "b\n", []],)"
                           R"( "key\twith tab": {"k": [1, 2.5, null, true], "empty": {}}})";
        std::unique_ptr<ContentDocument> doc = ParseDocumentOver("t.json", text);
        ASSERT_TRUE(doc->usable) << Faults(doc->faults);
        EXPECT_EQ(doc->root, expected);
        kept = doc->root;
        const Value* tags = doc->root.Find("tags");
        ASSERT_NE(tags, nullptr);
        // Copies parts of the document into a new array, so nested values are tested as well as a
        // copy of the root. The pointer in tags leads into the document and must not be used past
        // this block.
        moved = Value(Array{*tags, doc->root.AsObject()[2].second});
        // Overwrites the characters in place, as the length does not change. A copied value that
        // was still a view into the text would now read as a run of x and fail the comparisons
        // below.
        text.assign(text.size(), 'x');
    }
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(moved, Value(Array{expected.AsObject()[1].second, expected.AsObject()[2].second}));
    // A value replaced by a part of itself keeps the part.
    kept = std::move(kept.AsObject()[1].second);
    EXPECT_EQ(kept, expected.AsObject()[1].second);
    kept = kept;
    EXPECT_EQ(kept.ToText(), R"(["a", "b\n", []])");
}

class DocumentCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files. The folder is removed before it is created, in case an earlier run with
        // the same id left one behind.
        folder = fs::temp_directory_path() / ("household-documents-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "scenes");
    }
    void TearDown() override { fs::remove_all(folder); }
    // The stream is a temporary, so it is flushed and closed when the statement ends and a load
    // right after sees the new text. Binary mode keeps the bytes exactly as given.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path folder;
};

TEST_F(DocumentCacheTest, AFileIsParsedAgainOnlyWhenItsBytesChange) {
    Write("a.json", R"({"v": 1})");
    auto first = LoadDocument(folder, "a.json");
    ASSERT_TRUE(first->usable);
    // The same pointer means the document came from the cache and was not parsed again.
    EXPECT_EQ(LoadDocument(folder, "a.json").get(), first.get());

    // The same size, written at once: only the bytes tell the versions apart.
    Write("a.json", R"({"v": 2})");
    // The test still holds the first document, so the second cannot reuse its address, and the
    // first goes on reading 1 after the file says 2.
    auto second = LoadDocument(folder, "a.json");
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(*second->root.Find("v"), Value(2));
    EXPECT_EQ(*first->root.Find("v"), Value(1));

    Write("a.json", "{\"v\": }");
    auto broken = LoadDocument(folder, "a.json");
    // A file that exists but does not parse still gives a document, marked unusable and carrying
    // its faults. A file that is gone gives one whose exists is false, so callers test these flags
    // and not the pointer.
    EXPECT_FALSE(broken->usable);
    ASSERT_EQ(broken->faults.size(), 1u);
    EXPECT_EQ(broken->faults[0].file, "a.json");
    EXPECT_EQ(broken->faults[0].place, "line 1, column 7");

    fs::remove(folder / "a.json");
    EXPECT_FALSE(LoadDocument(folder, "a.json")->exists);
}

TEST_F(DocumentCacheTest, OnlyRegularFilesAreRead) {
    fs::create_directories(folder / "folder.json");
    // Opening a pipe to read would wait for a writer that never comes.
    ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    EXPECT_FALSE(LoadDocument(folder, "folder.json")->exists);
    EXPECT_FALSE(LoadDocument(folder, "pipe.json")->exists);
    EXPECT_FALSE(LoadDocument(folder, "absent.json")->exists);
}

TEST_F(DocumentCacheTest, TheLeastRecentlyUsedDocumentGoesFirst) {
    // Writes one file more than the cache holds, so loading them all has to push one out.
    for (size_t i = 0; i <= kMaxCachedDocuments; ++i)
        Write("d" + std::to_string(i) + ".json", "[" + std::to_string(i) + "]");
    auto oldest = LoadDocument(folder, "d0.json");
    auto kept = LoadDocument(folder, "d1.json");
    // Loading d1 before each new file keeps it recently used, which leaves d0 the oldest. With
    // room for 4, say, the cache would hold d0 to d3 when d4 arrives; d0 goes and d1 stays,
    // although both were loaded at the start.
    for (size_t i = 2; i <= kMaxCachedDocuments; ++i) {
        LoadDocument(folder, "d1.json");
        LoadDocument(folder, "d" + std::to_string(i) + ".json");
    }
    EXPECT_EQ(LoadDocument(folder, "d1.json").get(), kept.get());
    auto again = LoadDocument(folder, "d0.json");
    // Parsed again into a new object with equal content. Holding the old one rules out a reused
    // address that would make the two look the same.
    EXPECT_NE(again.get(), oldest.get());
    EXPECT_EQ(again->root, oldest->root);
}

TEST_F(DocumentCacheTest, ASceneEditedOnDiskLoadsAsEdited) {
    Write("build.json", R"({"scenes": ["S"]})");
    Write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "A"}]})");
    WorldOptions options;
    options.contentDir = folder.string();
    // Each round builds a new World over the same folder. The second A loads a file that has not
    // changed; B follows an edit that leaves the file size as it was, so a check by size alone
    // would bring back A.
    for (const char* name : {"A", "A", "B"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "B")
            Write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "B"}]})");
        World world(options);
        std::vector<ContentError> faults = world.content().LoadScene(world, "S");
        ASSERT_TRUE(faults.empty());
        ASSERT_EQ(world.roots().size(), 1u);
        EXPECT_EQ(world.roots()[0]->name(), name);
    }
}

}  // namespace
