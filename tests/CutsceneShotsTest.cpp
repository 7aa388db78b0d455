// The camera shots of the shipped cutscenes, checked against the scenes' solid geometry: each
// shot's camera stands in the open and nothing solid stands between it and what it looks at,
// so no cutscene films the inside of a wall, a house or the garage. A cutscene that brings its
// own camera names what it films here, and that subject must lie inside the camera's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "app/Registrations.h"
#include "engine/World.h"
#include "gameplay/MyTimeLineController.h"
#include "kit/Kit.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace {

// Whether `t` is `subject` or lies under it: a solid subject (a cradle) does not hide itself.
bool PartOf(const Transform* t, const Transform& subject) {
    for (; t; t = t->parent())
        if (t == &subject) return true;
    return false;
}

// The first solid collider on the way from `from` to `to`, stopping a little short of `to` so
// that a subject standing against a wall is still seen, and passing through the subject's own
// colliders; nullptr when the way is clear.
const Collider* SolidBetween(const Vector3& from, const Vector3& to, const Transform& subject) {
    constexpr float kShort = 0.3f;
    const float length = glm::length(to - from) - kShort;
    if (length <= 0) return nullptr;
    const Vector3 direction = glm::normalize(to - from);
    float travelled = 0;
    RaycastHit hit;
    for (int i = 0; i < 16 && travelled < length; ++i) {
        if (!Physics::Raycast(from + direction * travelled, direction, hit, length - travelled))
            return nullptr;
        if (!hit.collider->isTrigger && !PartOf(hit.transform, subject)) return hit.collider;
        travelled += hit.distance + 1e-3f;
    }
    return nullptr;
}

template <class T>
void Collect(GameObject& object, std::vector<T*>& found) {
    if (auto* component = object.GetComponent<T>()) found.push_back(component);
    for (GameObject* child : object.children()) Collect(*child, found);
}

void ExpectClearBothWays(const Vector3& at, const Transform& subject) {
    // Both ways: a camera inside a wall sees out of it, but is seen behind its face.
    const Vector3 target = subject.position();
    for (auto [from, to] : {std::pair{at, target}, std::pair{target, at}}) {
        const Collider* wall = SolidBetween(from, to, subject);
        EXPECT_EQ(wall, nullptr) << "blocked by " << wall->gameObject().Path();
    }
}

// What each cutscene camera of its own films.
const std::map<std::string, std::string> kOwnCameraSubjects = {
    {"/Levels/Level3/HomeAtLast/SunsetCamera", "/Scenery/SitterHome/Door"},
};

TEST(CutsceneShots, EveryShippedShotSeesItsSubjectFromTheOpen) {
    RegisterAllTypes();
    struct Scene {
        const char* name;
        int shots;  // at least
    };
    for (Scene scene : {Scene{"FPSGameplayChange", 8}, Scene{"FPSGameplay", 3}}) {
        SCOPED_TRACE(scene.name);
        WorldOptions options;
        options.contentDir = HOUSEHOLD_SOURCE_DIR "/content";
        World world(std::move(options));
        ASSERT_TRUE(world.RequestLoad(scene.name));
        world.Step();
        world.Step();

        std::vector<TimelinePlayer*> players;
        for (GameObject* root : world.roots()) Collect(*root, players);
        int shots = 0;
        for (TimelinePlayer* player : players) {
            ASSERT_TRUE(player->timeline);
            const Value& tracks = player->timeline->tracks;
            if (!tracks.IsArray()) continue;
            for (const Value& track : tracks.AsArray()) {
                const Value* type = track.Find("type");
                if (!type || type->AsString() != "camera") continue;
                const std::string path(track.Find("camera")->AsString());
                SCOPED_TRACE(path);
                GameObject* shot = world.FindByPath(path);
                ASSERT_NE(shot, nullptr);
                auto* camera = shot->GetComponent<VirtualCamera>();
                ASSERT_NE(camera, nullptr);
                ASSERT_TRUE(camera->lookAt.Get()) << "a shot looks at its subject";
                ExpectClearBothWays(shot->transform().position(), *camera->lookAt.Get());
                ++shots;
            }
        }
        EXPECT_GE(shots, scene.shots);

        std::vector<MyTimeLineController*> controllers;
        for (GameObject* root : world.roots()) Collect(*root, controllers);
        for (MyTimeLineController* controller : controllers) {
            if (!controller->hasOwnCameraBrain || !controller->cutScene) continue;
            std::vector<Camera*> cameras;
            Collect(*controller->cutScene.Get(), cameras);
            EXPECT_FALSE(cameras.empty()) << controller->gameObject().Path() << " has no camera";
            for (Camera* camera : cameras) {
                const std::string path = camera->gameObject().Path();
                SCOPED_TRACE(path);
                auto named = kOwnCameraSubjects.find(path);
                ASSERT_NE(named, kOwnCameraSubjects.end()) << "name what this camera films";
                GameObject* subject = world.FindByPath(named->second);
                ASSERT_NE(subject, nullptr) << named->second;
                const Vector3 at = camera->transform().position();
                const Vector3 target = subject->transform().position();
                ExpectClearBothWays(at, subject->transform());
                const float off = std::acos(
                    std::clamp(glm::dot(glm::normalize(target - at), camera->transform().forward()),
                               -1.0f, 1.0f));
                EXPECT_LT(off * 180 / std::numbers::pi_v<float>, camera->fieldOfView / 2)
                    << named->second << " is outside the camera's view";
            }
        }
    }
}

}  // namespace
