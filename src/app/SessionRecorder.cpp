#include "app/SessionRecorder.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/ScriptLine.h"
#include "engine/Pointer.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "gameplay/GameConfiguration.h"
#include "platform/Object.h"

namespace {

// Enough digits that the value reads back as the same float.
std::string Exact(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

// A position well inside the replay's tolerance of a thousandth.
std::string Rounded(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(v));
    std::string s = text;
    return s == "-0.0000" ? s.substr(1) : s;
}

// The store's keys that hold what a player has won and reached.
const std::string* const kKeptKeys[] = {
    &GameConfiguration::CoinsKey,
    &GameConfiguration::GoldKey,
    &GameConfiguration::GemsKey,
    &GameConfiguration::XPKey,
    &GameConfiguration::SelectedModeKey,
    &GameConfiguration::SelectedItemKey,
    &GameConfiguration::SelectedLevelKey,
    &GameConfiguration::TPSCompletedLevelsKey,
    &GameConfiguration::FPSCompletedLevelsKey,
    &GameConfiguration::ZombieSelectedLevelKey,
};

}  // namespace

SessionRecorder::SessionRecorder(std::ostream& out) : out_(out) {}

SessionRecorder::~SessionRecorder() {
    if (world_) {
        WatchPointer({});
        world_->services().ads.driven = {};
    }
}

void SessionRecorder::Begin(World& world, const std::string& about) {
    world_ = &world;
    lastFrame_ = world.frameCount();
    std::istringstream lines(about);
    for (std::string line; std::getline(lines, line);) Line("# " + line);
    // A click the world makes itself in its step (the menu focus pressing a button for Return)
    // comes again of the replayed input: only those from outside it are written.
    WatchPointer([this](std::string_view command, const GameObject& o) {
        if (loaded_ && !world_->stepping()) Line(std::string(command) + " " + ScriptWord(o.Path()));
    });
    world.services().ads.driven = [this](const std::string& line) {
        if (loaded_) Line(line);
    };
}

void SessionRecorder::Line(const std::string& text) {
    Flush();
    out_ << text << "\n";
    out_.flush();
}

void SessionRecorder::Flush() {
    if (pending_ <= 0) return;
    out_ << "frames " << pending_ << "\n";
    pending_ = 0;
}

void SessionRecorder::AfterFrame(World& world) {
    // A frame the world stood still in (the window paused, an ad on show) is none to replay.
    const long stepped = world.frameCount() - lastFrame_;
    lastFrame_ = world.frameCount();
    if (!loaded_) {
        if (world.activeScene().empty()) return;
        // The replay's load runs the frame that loads the scene and its first frame.
        Line("load " + ScriptWord(world.activeScene()));
        loaded_ = true;
        pending_ = -1;
        return;
    }
    if (stepped == 0) return;
    // The input this frame ran with goes before it.
    const InputState& now = world.input();
    if (now.writes != last_.writes) {
        for (const auto& [name, value] : now.axes) {
            auto was = last_.axes.find(name);
            float before = was == last_.axes.end() ? 0.0f : was->second;
            if (value != before) Line("axis " + ScriptWord(name) + " " + Exact(value));
        }
        for (const auto& [name, down] : now.buttons) {
            auto was = last_.buttons.find(name);
            bool before = was != last_.buttons.end() && was->second;
            if (down != before)
                Line(std::string("button ") + (down ? "down " : "up ") + ScriptWord(name));
        }
        last_ = now;
    }
    pending_ += stepped;
}

void SessionRecorder::End(World& world) {
    Flush();
    if (!loaded_) {
        out_ << "# no scene was loaded\n";
    } else {
        out_ << "\n# The state the session ended in.\n";
        out_ << "expect scene.name == " << ScriptWord(world.activeScene()) << "\n";
        for (const std::string* key : kKeptKeys)
            if (std::optional<int> v = world.prefs().GetInt(*key))
                out_ << "expect pref int " << *key << " == " << *v << "\n";
        if (GameObject* player = GameObject::FindWithTag("Player")) {
            Vector3 p = player->transform().position();
            out_ << "expect " << ScriptWord(player->Path() + ".position") << " ~= [" << Rounded(p.x)
                 << ", " << Rounded(p.y) << ", " << Rounded(p.z) << "]\n";
        }
    }
    out_.flush();
    WatchPointer({});
    world.services().ads.driven = {};
    world_ = nullptr;
}
