/*
 * Reacts to an object tagged "Player" entering or leaving, with a separate flag for each group of
 * reactions, so they combine freely. Entry leads to Player_Triggered, which acts at once except
 * for speech; that is left to the repeated startspeak. The index n carries the speech from one
 * repetition to the next and is set back in Start alone, so a later entry finds the lines already
 * spent.
 */
#include "dialogue/TriggerAction.h"

#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool value) {
    for (const Ref<GameObject>& object : objects)
        if (object) object->SetActive(value);
}

}  // namespace

void TriggerAction::Start() {
    if (IsAnimated && !_animation) _animation = GetComponent<Animator>();
    if (Isspeaking) {
        if (!textPanel) textPanel = GameObject::Find("NextTextPanel");
        // Overrides a value the scene may have given to the registered field n.
        n = 0;
    }
}

void TriggerAction::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) Player_Triggered();
}

void TriggerAction::Player_Triggered() {
    if (IsAnimated) {
        if (Animator* animator = _animation.Get()) animator->SetBool(AnimationName, true);
        // Just a BoxCollider is switched off; with another collider shape the trigger stays live
        // and can be entered again.
        if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
    // Two lines come at 0.2 s and 4.2 s; the call at 8.2 s finds none left and cancels the
    // repetition.
    if (Isspeaking) InvokeRepeating("startspeak", 0.2f, 4);
    if (IsTriggerObj) {
        if (GameObject* on = Trig_ActiveObj.Get()) on->SetActive(true);
        // Enabling comes before disabling, so an object in both lists ends up inactive.
        SetAllActive(Enable_Obj, true);
        SetAllActive(Disable_Obj, false);
        if (GameObject* off = Trigger_Deactive.Get()) off->SetActive(false);
        if (Text* task = TastText.Get()) task->text = NextTask;
    }
}

void TriggerAction::startspeak() {
    // An empty list is cancelled at the first call in the same way.
    if (n >= int(speakdialog.size())) {
        CancelInvoke("startspeak");
        return;
    }
    GameObject* panel = textPanel.Get();
    Transform* holder = panel != nullptr && panel->transform().childCount() > 0
                            ? panel->transform().GetChild(0)
                            : nullptr;
    Text* text =
        holder != nullptr ? holder->gameObject().GetComponentInChildren<Text>(true) : nullptr;
    if (text == nullptr) {
        Debug::LogWarning("TriggerAction on '" + gameObject().name() +
                          "': no speech panel with a text under its first child, so line " +
                          std::to_string(n) + " is not shown");
        // The line counts as spoken even though it was not shown, so the series still reaches its
        // end and the repetition stops.
        ++n;
        return;
    }
    // The text is set before its holder is switched on, so the previous line does not appear
    // first.
    text->text = speakdialog[n];
    ++n;
    holder->gameObject().SetActive(true);
}

void TriggerAction::OnTriggerExit(Collider& other) {
    // Exit needs IsExitAction alone and does not depend on the entry flags; its lists are separate
    // from those used on entry.
    if (!other.gameObject().CompareTag("Player") || !IsExitAction) return;
    SetAllActive(Enable_Objts, true);
    SetAllActive(Disable_Objts, false);
}

// startspeak is scheduled and cancelled by name, so its string here and those in InvokeRepeating
// and CancelInvoke have to change together.
void TriggerAction::Register(Registry& r) {
    r.Class<TriggerAction>("TriggerAction")
        .Base<Behaviour>()
        .Field("IsAnimated", &TriggerAction::IsAnimated)
        .Field("_animation", &TriggerAction::_animation)
        .Field("AnimationName", &TriggerAction::AnimationName)
        .Field("IsTriggerObj", &TriggerAction::IsTriggerObj)
        .Field("Trigger_Deactive", &TriggerAction::Trigger_Deactive)
        .Field("Trig_ActiveObj", &TriggerAction::Trig_ActiveObj)
        .Field("Disable_Obj", &TriggerAction::Disable_Obj)
        .Field("Enable_Obj", &TriggerAction::Enable_Obj)
        .Field("TastText", &TriggerAction::TastText)
        .Field("NextTask", &TriggerAction::NextTask)
        .Field("IsExitAction", &TriggerAction::IsExitAction)
        .Field("Disable_Objts", &TriggerAction::Disable_Objts)
        .Field("Enable_Objts", &TriggerAction::Enable_Objts)
        .Field("Isspeaking", &TriggerAction::Isspeaking)
        .Field("textPanel", &TriggerAction::textPanel)
        .Field("speakdialog", &TriggerAction::speakdialog)
        .Field("n", &TriggerAction::n)
        .Method("Player_Triggered", &TriggerAction::Player_Triggered)
        .Method("startspeak", &TriggerAction::startspeak);
}
