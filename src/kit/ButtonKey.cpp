/*
 * Lets an input button work an on-screen one, and an on-screen one drive an input axis. ButtonKey
 * compares the input with its last state each frame and acts on changes only; pointer-up follows
 * only a press that got through. AxisButton sets its value on Press and 0 on Release or when
 * disabled.
 */
#include <utility>

#include "kit/Kit.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/UI.h"

void ButtonKey::OnEnable() {
    // A key already held when the object appears is taken as the starting state, not as a new
    // press.
    held_ = !button.empty() && Input::GetButton(button);
    pressing_ = false;
    ShowKey();
}

void ButtonKey::Update() {
    ShowKey();
    if (!press) return;
    bool down = !button.empty() && Input::GetButton(button);
    if (down == held_) return;
    held_ = down;
    if (down) {
        // A key presses only a button a person can see.
        if (!CanvasesShown(gameObject())) return;
        pressing_ = true;
        if (auto* click = GetComponent<Button>()) click->Click();
        if (auto* pointer = GetComponent<PointerEvents>()) pointer->PointerDown();
    } else if (std::exchange(pressing_, false)) {
        if (auto* pointer = GetComponent<PointerEvents>()) pointer->PointerUp();
    }
}

void ButtonKey::ShowKey() {
    if (keyName == shownKey_ && labelRead_) return;
    if (!label) label = gameObject().GetComponentInChildren<Text>(true);
    Text* text = label.Get();
    if (!text) return;
    if (!labelRead_) {
        // Kept once without a prefix, so a new key name gives "F Use" and not "F E Use".
        labelText_ = text->text;
        labelRead_ = true;
    }
    text->text = keyName.empty() ? labelText_ : keyName + " " + labelText_;
    shownKey_ = keyName;
}

void ButtonKey::Register(Registry& r) {
    r.Class<ButtonKey>("ButtonKey")
        .Base<Behaviour>()
        .Field("button", &ButtonKey::button)
        .Field("keyName", &ButtonKey::keyName)
        .Field("press", &ButtonKey::press)
        .Field("label", &ButtonKey::label);
}

void AxisButton::Press() {
    pressed_ = true;
    Input::SetAxis(axis, value);
}

void AxisButton::Release() {
    // Disabling a button that was not pressed must not zero an axis something else is driving.
    if (!pressed_) return;
    pressed_ = false;
    Input::SetAxis(axis, 0);
}

void AxisButton::OnDisable() {
    Release();
}

void AxisButton::Register(Registry& r) {
    r.Class<AxisButton>("AxisButton")
        .Base<Behaviour>()
        .Field("axis", &AxisButton::axis)
        .Field("value", &AxisButton::value)
        .Method("Press", &AxisButton::Press)
        .Method("Release", &AxisButton::Release);
}
