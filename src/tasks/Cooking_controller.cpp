/*
 * Turns holding a button into progress on a cooking step. PlayAnimation records press and release
 * in IsPressed, Update fills the image while it is set, and CompleteStep runs in the frame that
 * fills it. That last call resets the image, announces the next task and switches the scene
 * objects over.
 */
#include "tasks/Cooking_controller.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

// Mixing and Baking have no animator parameter and yield null, which callers must check before
// use.
const char* ParameterOf(TaskType type) {
    switch (type) {
        case TaskType::Cutting:
            return "Cutting";
        case TaskType::Pouring:
            return "Pouring";
        case TaskType::Grilling:
            return "Grilling";
        case TaskType::Mixing:
        case TaskType::Baking:
            break;
    }
    return nullptr;
}

void SetParentActive(Component* c, bool value) {
    if (c == nullptr) return;
    if (GameObject* parent = c->gameObject().parent()) parent->SetActive(value);
}

}  // namespace

void Cooking_controller::Start() {
    anim = GetComponent<Animator>();
}

void Cooking_controller::PlayAnimation(bool val) {
    // The press is recorded before the parameter check, so steps without an animation still make
    // progress.
    IsPressed = val;
    const char* parameter = ParameterOf(taskType);
    if (parameter == nullptr) return;
    if (Animator* animator = anim.Get()) animator->SetBool(parameter, val);
}

void Cooking_controller::Update() {
    Image* image = CookingImg.Get();
    if (!IsPressed || image == nullptr || image->fillAmount() >= 1) return;
    // Dividing by the fill time makes progress independent of frame rate. A 0.03 s frame adds 0.03
    // / 6 = 0.005, so 200 such frames fill the image.
    image->SetFillAmount(image->fillAmount() + Time::deltaTime() / kFillTime);
    if (image->fillAmount() >= 1) CompleteStep();
}

// Call this only with CookingImg present, as Update has checked; the image is used here without a
// test.
void Cooking_controller::CompleteStep() {
    CookingImg.Get()->SetFillAmount(0);
    if (Text* text = textPanel.Get()) {
        SetParentActive(text, true);
        text->text = nextTask;
    }
    for (const Ref<GameObject>& o : enableObjects) {
        if (GameObject* target = o.Get()) target->SetActive(true);
        Debug::Log("Enabled....");
    }
    // Disabling runs after enabling, so an object in both lists ends up inactive.
    for (const Ref<GameObject>& o : disableObjects) {
        if (GameObject* target = o.Get()) target->SetActive(false);
        Debug::Log("Disabled....");
    }
    // Hiding the progress panel comes after both lists, so it ends hidden even if enableObjects
    // holds it.
    SetParentActive(CookingImg.Get(), false);
    // Mixing and Grilling hide the assigned button and Baking looks one up by name. Cutting and
    // Pouring hide none here, so theirs must be in disableObjects if it is to go.
    if (taskType == TaskType::Mixing || taskType == TaskType::Grilling) {
        if (GameObject* button = taskbtn.Get()) button->SetActive(false);
    } else if (taskType == TaskType::Baking) {
        if (GameObject* button = GameObject::Find("BakingBtn")) button->SetActive(false);
    }
}

void Cooking_controller::Register(Registry& r) {
    r.Enum<TaskType>("TaskType", {{"Cutting", TaskType::Cutting},
                                  {"Pouring", TaskType::Pouring},
                                  {"Mixing", TaskType::Mixing},
                                  {"Baking", TaskType::Baking},
                                  {"Grilling", TaskType::Grilling}});
    r.Class<Cooking_controller>("Cooking_controller")
        .Base<Behaviour>()
        .Field("taskType", &Cooking_controller::taskType)
        .Field("CookingImg", &Cooking_controller::CookingImg)
        .ReadOnly("IsPressed", &Cooking_controller::pressed)
        .Field("enableObjects", &Cooking_controller::enableObjects)
        .Field("disableObjects", &Cooking_controller::disableObjects)
        .Field("taskbtn", &Cooking_controller::taskbtn)
        .Field("textPanel", &Cooking_controller::textPanel)
        .Field("nextTask", &Cooking_controller::nextTask)
        .Method("PlayAnimation", &Cooking_controller::PlayAnimation);
}
