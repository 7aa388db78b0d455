/*
 * Ties one line of text to the enabled state of its object and leaves the timing to
 * DialogueManager. The Dialogue objects share a single panel: the one enabled last replaces the
 * text, and disabling any of them closes the panel, whichever line it is showing.
 */
#include "dialogue/Dialogue.h"

#include "dialogue/DialogueManager.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Registry.h"

void Dialogue::OnEnable() {
    DialogueManager* manager = DialogueManager::instance.Get();
    if (manager == nullptr) {
        Debug::LogWarning("Dialogue on '" + gameObject().name() +
                          "': the scene has no DialogueManager, so the line is not shown");
        return;
    }
    if (GameObject* panel = manager->DialoguePanel.Get())
        if (Animator* animator = panel->GetComponent<Animator>()) animator->SetBool("Open", true);
    manager->ShowDialogue(_Dialogue);
}

void Dialogue::OnDisable() {
    if (DialogueManager* manager = DialogueManager::instance.Get())
        if (manager->DialoguePanel) manager->StopDialog();
}

void Dialogue::Register(Registry& r) {
    r.Class<Dialogue>("Dialogue").Base<Behaviour>().Field("_Dialogue", &Dialogue::_Dialogue);
}
