#pragma once
// What the suites share for driving a real world: loading scene text, finding objects and
// counting log lines. Each fails the running test where the world does not give what it asks.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Content.h"
#include "engine/World.h"
#include "platform/Math.h"
#include "platform/Registry.h"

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

// A new object of `w` at `position` under `parent`, not yet finished.
inline GameObject* MakeIn(World& w, const std::string& name, GameObject* parent = nullptr,
                          bool active = true, Vector3 position = {0, 0, 0}) {
    GameObject* o = w.CreateObject(name, parent, active);
    o->transform().localPosition = position;
    return o;
}

// A component of type T added to `o` of `w` through its registration.
template <class T>
T& PlaceIn(World& w, GameObject* o) {
    return *static_cast<T*>(w.AddComponentRaw(*o, TypeOf(typeid(T))));
}

// A suite's own world and the builders its objects are made with, for fixtures that build
// their scenes in code.
class WorldTest : public ::testing::Test {
protected:
    // A new object at `position` under `parent`, not yet finished.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true,
                     Vector3 position = {0, 0, 0}) {
        return MakeIn(world, name, parent, active, position);
    }
    // A component of type T added to `o` through its registration.
    template <class T>
    T& Place(GameObject* o) {
        return PlaceIn<T>(world, o);
    }
    template <class T>
    T* Add(GameObject* o) {
        return &Place<T>(o);
    }
    // How many captured log lines contain `text`.
    int Logged(const std::string& text) const { return LogLinesContaining(world, text); }

    World world;
};
