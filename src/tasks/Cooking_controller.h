#pragma once
// A cooking station. The player holds its task button until the progress image fills (six
// seconds of holding in all; letting go pauses the fill and keeps it). Then the next step of the
// recipe is announced, the kitchen objects change and the step's button goes away. Holding on
// after that starts the fill again behind the hidden progress panel.

#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/UI.h"

class Registry;

// The kind of cooking step; Cutting, Pouring and Grilling play an animation of their name.
enum class TaskType { Cutting = 0, Pouring = 1, Mixing = 2, Baking = 3, Grilling = 4 };

class Cooking_controller : public Behaviour {
public:
    // Seconds of holding that fill the progress image.
    static constexpr float kFillTime = 6;

    TaskType taskType = TaskType::Cutting;
    // Filled from 0 to 1; its parent is the progress panel.
    Ref<Image> CookingImg;
    std::vector<Ref<GameObject>> enableObjects;
    std::vector<Ref<GameObject>> disableObjects;
    Ref<GameObject> taskbtn;
    // Instruction text; its parent is the instruction panel.
    Ref<Text> textPanel;
    std::string nextTask;

    void Start() override;
    void Update() override;

    // The task button's press (true) and release (false).
    void PlayAnimation(bool val);

    static void Register(Registry& r);

private:
    void CompleteStep();
    bool pressed() const { return IsPressed; }

    Ref<Animator> anim;
    bool IsPressed = false;
};
