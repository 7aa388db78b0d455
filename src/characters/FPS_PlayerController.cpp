/*
 * Each physics step casts one ray and turns what it hits into cross-hair colour, button visibility
 * or a finished task reported to the game manager. The pick button's handler runs separately and
 * passes the press to the scene's objective handlers. Both sides work without a cross-hair, which
 * is tested before each use.
 */
#include "characters/FPS_PlayerController.h"

#include "gameplay/GameManager.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "world/Objective_Handler.h"

void FPS_PlayerController::Awake() {
    if (!Instance) Instance = this;
}

// The neutral state, used both when the ray hits nothing within range and when it hits an object
// that no branch recognises.
void FPS_PlayerController::LookAtNothing() {
    if (Image* cross = crossHair.Get()) cross->color = Color::White();
    SetActive(PickButton, false);
    SetActive(ShowerBtn, false);
}

void FPS_PlayerController::FixedUpdate() {
    RaycastHit hit;
    // A miss must return here, because the code below dereferences hit.collider. With the default
    // _maxDistance of 3, a pickable 4 units ahead counts as a miss.
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, _maxDistance)) {
        LookAtNothing();
        return;
    }
    GameObject& seen = hit.collider->gameObject();
    // The tests run in order and the first match ends the step, so an object tagged "Pickable" and
    // named "WashTrigger" is treated as a pickable.
    if (seen.CompareTag("Pickable")) {
        if (Image* cross = crossHair.Get()) cross->color = Color::Green();
        SetActive(PickButton, true);
        return;
    }
    if (seen.name() == "WashTrigger") {
        if (Image* cross = crossHair.Get()) cross->color = Color::Green();
        SetActive(ShowerBtn, true);
        return;
    }
    if (seen.CompareTag("DoorTriggerIMI")) {
        if (GameManager* gm = GameManager::instance.Get()) gm->ReportTaskDone();
        if (MilkPackInHand) {
            SetActive(MilkPackInHand, false);
            SetActive(EmptyHand, true);
        }
        return;
    }
    LookAtNothing();
}

void FPS_PlayerController::OnDisable() {
    if (Image* cross = crossHair.Get()) cross->gameObject().SetActive(false);
}

// Does not look at what the ray last hit; the handlers get no argument telling them which object
// was in view.
void FPS_PlayerController::OnClickPick() {
    for (Objective_Handler* handler : Object::FindObjectsOfType<Objective_Handler>())
        handler->OnClickAction();
}

void FPS_PlayerController::Register(Registry& r) {
    using Self = FPS_PlayerController;
    r.Class<Self>("FPS_PlayerController")
        .Base<Behaviour>()
        .Field("crossHair", &Self::crossHair)
        .Field("_maxDistance", &Self::_maxDistance)
        .Field("PickButton", &Self::PickButton)
        .Field("ShowerBtn", &Self::ShowerBtn)
        .Field("EmptyHand", &Self::EmptyHand)
        .Field("BabyInHand", &Self::BabyInHand)
        .Field("SoapInHand", &Self::SoapInHand)
        .Field("ClotheInHand", &Self::ClotheInHand)
        .Field("MilkInHand", &Self::MilkInHand)
        .Field("Toy1InHand", &Self::Toy1InHand)
        .Field("Toy2InHand", &Self::Toy2InHand)
        .Field("FoodInHand", &Self::FoodInHand)
        .Field("ToyballInHand", &Self::ToyballInHand)
        .Field("ToycartoonInHand", &Self::ToycartoonInHand)
        .Field("ToycarInHand", &Self::ToycarInHand)
        .Field("BabycleanInHand", &Self::BabycleanInHand)
        .Field("TwoFeedersInHand", &Self::TwoFeedersInHand)
        .Field("MilkPackInHand", &Self::MilkPackInHand)
        .Field("babyinhandNew", &Self::babyinhandNew)
        .Method("OnClickPick", &Self::OnClickPick);
    r.Static(Instance);
}
