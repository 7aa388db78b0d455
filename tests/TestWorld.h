#pragma once
// What the suites share for driving a real world: loading scene text, finding objects and
// counting log lines. Each fails the running test where the world does not give what it asks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content.h"
#include "engine/World.h"

// Loads scene text into `w`; every content fault fails the test.
inline void LoadTestScene(World& w, const std::string& text) {
    std::vector<ContentError> errors = w.content().LoadSceneText(w, text, "test.json");
    for (const ContentError& e : errors) ADD_FAILURE() << e.ToString();
}

// The object at `path`; none there fails the test.
inline GameObject* ObjectAt(World& w, const std::string& path) {
    GameObject* o = w.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

// How many captured log lines contain `text`.
inline int LogLinesContaining(const World& w, const std::string& text) {
    int count = 0;
    for (const LogLine& line : w.log())
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}
