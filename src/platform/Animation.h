#pragma once
// Character animation: the Animator's parameters, layers and inverse kinematics goals, and
// legacy clip playback (Animation).
//
// Neither samples poses; they keep the state that behaviours set and read back, and a clip's
// playing time, so game logic that waits on animations behaves as it would with real ones.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

class Registry;

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

class Animator : public Component {
public:
    float speed = 1;
    int layers = 1;  // layer count

    // Parameters by name. Setting creates the parameter; an unknown name reads false / 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    // Layer 0 weighs 1, the others 0, until set. A layer outside 0..layers-1 is a logged
    // warning: setting is ignored, reading gives 0. Weights are clamped to 0..1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Jumps to a state by name.
    void Play(std::string_view state);
    const std::string& currentState() const { return currentState_; }

    // Inverse kinematics goals. Weights are clamped to 0..1 and start at 0; positions at the
    // origin, rotations at identity.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    Quaternion GetIKRotation(AvatarIKGoal goal) const;

    // Every parameter set so far, by name, for printing.
    const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, int, std::less<>>& integers() const { return integers_; }
    const std::map<std::string, bool, std::less<>>& triggers() const { return triggers_; }

    static void Register(Registry& r);

private:
    struct IKGoal {
        float positionWeight = 0;
        float rotationWeight = 0;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };
    bool ValidLayer(int layer, const char* call) const;
    void PlayByName(const std::string& state) { Play(state); }

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> integers_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<int, float> layerWeights_;
    std::string currentState_;
    std::array<IKGoal, 4> ik_{};
};

// Legacy clip playback. A clip plays for its length in scaled game time, then stops; playing
// another clip replaces it. A clip counts as playing for the rest of the frame it started in,
// so a clip of length 0 is seen playing until the next frame.
class Animation : public Component {
public:
    struct Clip {
        std::string name;
        float length = 1;
    };

    std::vector<Clip> clips;
    std::string defaultClip;
    // Starts the default clip whenever the component is enabled.
    bool playAutomatically = true;

    // The default clip; false (with a logged warning) when there is none.
    bool Play();
    // An unknown name is a logged warning and returns false, leaving what plays alone.
    // Not active and enabled: returns false and nothing plays.
    bool Play(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Empty when nothing plays.
    std::string playingClip() const;
    void Stop();

    void OnEnable() override;
    void OnDisable() override;

    static void Register(Registry& r);

    // The clip name or null, for queries.
    struct PlayingName {
        std::string name;
    };
    PlayingName playing() const { return {playingClip()}; }

private:
    const Clip* FindClip(std::string_view name) const;
    void PlayByName(const std::string& name) { Play(name); }

    std::string current_;
    double startTime_ = 0;
    long startFrame_ = 0;
    float length_ = 0;
};
