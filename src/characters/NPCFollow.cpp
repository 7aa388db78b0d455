/*
 * Keeps an object at a world-space offset from the one it follows, through one shared placing step
 * used on enabling and again in LateUpdate.
 */
#include "characters/NPCFollow.h"

#include "platform/Log.h"
#include "platform/Registry.h"

void NPCFollow::OnEnable() {
    GameObject* followed = _player.Get();
    if (followed == nullptr) {
        Debug::LogWarning("NPCFollow on '" + gameObject().name() +
                          "': _player is not set, so there is nothing to follow");
        return;
    }
    // Parent first, pose last: Place then has the final word on position and rotation.
    transform().SetParent(&followed->transform());
    Place(*followed);
}

void NPCFollow::LateUpdate() {
    if (GameObject* followed = _player.Get(); followed != nullptr && IsFollowing) Place(*followed);
}

void NPCFollow::Place(GameObject& followed) {
    // With the followed object at (5, 0, 5) and an offset of (0, 0, -2) this gives (5, 0, 3),
    // whichever way that object faces.
    transform().SetPosition(followed.transform().position() + Vector3{x, y, z});
    transform().SetRotation(followed.transform().rotation());
}

void NPCFollow::Register(Registry& r) {
    r.Class<NPCFollow>("NPCFollow")
        .Base<Behaviour>()
        .Field("_player", &NPCFollow::_player)
        .Field("IsFollowing", &NPCFollow::IsFollowing)
        .Field("x", &NPCFollow::x)
        .Field("y", &NPCFollow::y)
        .Field("z", &NPCFollow::z)
        .Field("CofeCup", &NPCFollow::CofeCup);
}
