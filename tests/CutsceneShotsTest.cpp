// The camera shots of the shipped cutscenes, checked against the scenes' solid geometry: each
// shot's camera stands in the open and nothing solid stands between it and what it looks at,
// so no cutscene films the inside of a wall, a house or the garage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Types.h"
#include "engine/World.h"
#include "kit/Kit.h"
#include "platform/Physics.h"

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

void Collect(GameObject& object, std::vector<TimelinePlayer*>& players) {
    if (auto* player = object.GetComponent<TimelinePlayer>()) players.push_back(player);
    for (GameObject* child : object.children()) Collect(*child, players);
}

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
                const Vector3 at = shot->transform().position();
                const Transform& subjectBody = *camera->lookAt.Get();
                const Vector3 subject = subjectBody.position();
                // Both ways: a camera inside a wall sees out of it, but is seen behind its face.
                for (auto [from, to] : {std::pair{at, subject}, std::pair{subject, at}}) {
                    const Collider* wall = SolidBetween(from, to, subjectBody);
                    EXPECT_EQ(wall, nullptr) << "blocked by " << wall->gameObject().Path();
                }
                ++shots;
            }
        }
        EXPECT_GE(shots, scene.shots);
    }
}

}  // namespace
