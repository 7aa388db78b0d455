/*
 * Stores the values that game code sets on an animator and hands them back: parameters by name,
 * weights by layer, and IK targets by goal. Setters clean or clamp what could be out of range, and
 * getters fall back to a default for what was never set. Nothing here advances an animation or
 * reacts to a parameter.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace {
// Reads without inserting, so asking for an unset name gives false or 0 and leaves the map alone.
// The std::less<> comparator lets find take the string_view without building a string.
template <class T>
T Lookup(const std::map<std::string, T, std::less<>>& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? T{} : it->second;
}

float Weight(float w) {
    // NaN is tested first because std::clamp would return it unchanged. A weight of 1.5 becomes 1
    // and -2 becomes 0.
    return std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 1.0f);
}

size_t Goal(AvatarIKGoal goal) {
    // Keeps the index within 0 to 3. A negative value turns into a huge size_t and so also ends up
    // at 3.
    return std::min(size_t(goal), size_t(3));
}
}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    bools_[std::string(name)] = value;
}
bool Animator::GetBool(std::string_view name) const {
    return Lookup(bools_, name);
}
void Animator::SetFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    return Lookup(floats_, name);
}
void Animator::SetInteger(std::string_view name, int value) {
    integers_[std::string(name)] = value;
}
int Animator::GetInteger(std::string_view name) const {
    return Lookup(integers_, name);
}
void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until ResetTrigger; reading it through GetTrigger does not consume it.
    triggers_[std::string(name)] = true;
}
void Animator::ResetTrigger(std::string_view name) {
    triggers_[std::string(name)] = false;
}
bool Animator::GetTrigger(std::string_view name) const {
    return Lookup(triggers_, name);
}

bool Animator::ValidLayer(int layer, const char* call) const {
    // Layer 0 exists even when the layers field is 0 or negative. With layers at 3, the valid
    // indices are 0, 1 and 2.
    int count = std::max(layers, 1);
    if (layer >= 0 && layer < count) return true;
    Debug::LogWarning("Animator." + std::string(call) + " on '" + gameObject().name() +
                      "': layer " + std::to_string(layer) + " does not exist (the animator has " +
                      std::to_string(count) + (count == 1 ? " layer)" : " layers)"));
    return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Weights are kept by index and are not dropped when layers shrinks, so a layer that comes
    // back has its old weight.
    if (ValidLayer(layer, "SetLayerWeight")) layerWeights_[layer] = Weight(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (!ValidLayer(layer, "GetLayerWeight")) return 0;
    auto it = layerWeights_.find(layer);
    if (it != layerWeights_.end()) return it->second;
    // A layer whose weight was never set counts fully if it is the base layer and not at all
    // otherwise.
    return layer == 0 ? 1.0f : 0.0f;
}

void Animator::Play(std::string_view state) {
    // The name is recorded as given, with no check that such a state exists.
    currentState_ = std::string(state);
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[Goal(goal)].positionWeight = Weight(weight);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].positionWeight;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[Goal(goal)].rotationWeight = Weight(weight);
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].rotationWeight;
}
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    ik_[Goal(goal)].position = position;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    ik_[Goal(goal)].rotation = rotation;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return ik_[Goal(goal)].rotation;
}

void Animator::Register(Registry& r) {
    r.Enum<AvatarIKGoal>("AvatarIKGoal", {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                          {"RightFoot", AvatarIKGoal::RightFoot},
                                          {"LeftHand", AvatarIKGoal::LeftHand},
                                          {"RightHand", AvatarIKGoal::RightHand}});
    r.Class<Animator>("Animator")
        .Base<Component>()
        .Field("speed", &Animator::speed)
        .Field("layers", &Animator::layers)
        .Method("Play", &Animator::PlayByName);
}
