#pragma once
// A trigger volume of the story scenes. When the player walks in it can set an animator bool
// (once: its box collider goes off), speak a series of lines on a speech panel, one 0.2 s after
// entry and one every 4 s after that, switch sets of objects and change a task text; when the
// player walks out it can switch a second set of objects. A trigger speaks its lines once in
// its life.

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Animator;
class Collider;
class Registry;
class Text;

class TriggerAction : public Behaviour {
public:
    bool IsAnimated = false;
    // Empty: the Animator on this object, taken when first active.
    Ref<Animator> _animation;
    std::string AnimationName;
    bool IsTriggerObj = false;
    Ref<GameObject> Trigger_Deactive;
    Ref<GameObject> Trig_ActiveObj;
    std::vector<Ref<GameObject>> Disable_Obj;
    std::vector<Ref<GameObject>> Enable_Obj;
    Ref<Text> TastText;
    std::string NextTask;
    bool IsExitAction = false;
    std::vector<Ref<GameObject>> Disable_Objts;
    std::vector<Ref<GameObject>> Enable_Objts;
    bool Isspeaking = false;
    // Empty: the object named "NextTextPanel", looked up when first active. Its first child
    // holds, somewhere below, the text that receives the lines.
    Ref<GameObject> textPanel;
    std::vector<std::string> speakdialog;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The entry actions, with no test of who entered; for scene bindings.
    void Player_Triggered();
    // The next line; scheduled by name. Cancels its own repetition when the lines run out.
    void startspeak();

    static void Register(Registry& r);

private:
    int n = 0;
};
