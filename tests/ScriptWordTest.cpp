#include <gtest/gtest.h>

#include <string>

#include "app/ScriptLine.h"

namespace {

// What the monkey and the session recorder write as a word reads back as that one word, after a
// command and before a trailing comment.
TEST(ScriptWord, ReadsBackAsTheSameWord) {
    const std::string texts[] = {
        "Canvas/Play", "Menu/Level 2/Start", "",     "#tag",      "/Path#Type", "say \"hi\"",
        "back\\slash", "tab\there",          "it's", "line\rend", "  edges  ",  "\"",
    };
    for (const std::string& text : texts) {
        Line line = Tokenize("click " + ScriptWord(text) + " # note");
        ASSERT_EQ(line.size(), 2u) << text;
        EXPECT_EQ(line[1], text);
    }
}

TEST(ScriptWord, LeavesAPlainWordAsItStands) {
    EXPECT_EQ(ScriptWord("Canvas/Play"), "Canvas/Play");
    EXPECT_EQ(ScriptWord("/Path#Type"), "/Path#Type");
}

}  // namespace
