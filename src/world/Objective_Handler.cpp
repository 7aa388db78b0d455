/*
 * Turns a press of the pick button into changes of the first-person hands and the scene.
 * OnClickAction runs PerformStep, which maps the objective to one case built from a few small
 * lambdas, and then switches the two object lists. The hand models, the cross-hair and the pick
 * button belong to the one FPS_PlayerController, looked up at each press, so all handlers act on
 * the same hands and keep no record of what is held.
 */
#include "world/Objective_Handler.h"

#include "characters/FPS_PlayerController.h"
#include "gameplay/GameManager.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/UI.h"

void Objective_Handler::Awake() {
    if (!Instance) Instance = this;
}

void Objective_Handler::OnClickAction() {
    // The step goes first, so the lists have the last word on an object that both touch, and one
    // in both lists ends inactive. The lists are switched even when PerformStep returns early.
    PerformStep();
    for (const Ref<GameObject>& object : EnableObjects) SetActive(object, true);
    for (const Ref<GameObject>& object : DisableObjects) SetActive(object, false);
}

void Objective_Handler::PerformStep() {
    // These four leave the hands alone and return before the controller is looked up, so they
    // raise no warning in a scene without one.
    if (objectives == Objective::None || objectives == Objective::Nob ||
        objectives == Objective::Kid || objectives == Objective::fatherEating)
        return;
    FPS_PlayerController* view = FPS_PlayerController::Instance.Get();
    if (view == nullptr) {
        Debug::LogWarning("Objective_Handler '" + gameObject().name() +
                          "': no FPS_PlayerController in the scene; the hands stay as they are");
        return;
    }
    FPS_PlayerController& v = *view;
    // Picking up shows the held model instead of the empty hand; putting down the reverse.
    auto pick = [&](const Ref<GameObject>& held) {
        // Neither lambda hides any other held model, so a drop has to name the model that its pick
        // showed: Toyball shows ToyballInHand and ToyBallDrop hides that same one.
        SetActive(held, true);
        SetActive(v.EmptyHand, false);
    };
    auto drop = [&](const Ref<GameObject>& held) {
        SetActive(held, false);
        SetActive(v.EmptyHand, true);
    };
    auto crossHairOff = [&] {
        // Disables only the Image component; its object stays active.
        if (Image* cross = v.crossHair.Get()) cross->SetEnabled(false);
    };
    // No case shows the button again once a step has hidden it.
    auto pickButtonOff = [&] { SetActive(v.PickButton, false); };

    switch (objectives) {
        case Objective::Tub:
            // The one step that enables the cross-hair; the hands stay as they are.
            if (Image* cross = v.crossHair.Get()) cross->SetEnabled(true);
            break;
        case Objective::Soap:
            pick(v.SoapInHand);
            break;
        case Objective::Clothe:
            pick(v.ClotheInHand);
            pickButtonOff();
            break;
        case Objective::Milk:
            pick(v.MilkInHand);
            pickButtonOff();
            break;
        case Objective::Feeding:
            drop(v.MilkInHand);
            // Looked up by name at the moment of the press. Only the box collider is turned off,
            // the object itself stays active, and a missing object or collider is passed over.
            if (GameObject* cradle = GameObject::Find("GradleTrigger"))
                if (auto* box = cradle->GetComponent<BoxCollider>()) box->SetEnabled(false);
            crossHairOff();
            pickButtonOff();
            break;
        case Objective::ToyElephent:
            pick(v.Toy1InHand);
            break;
        case Objective::ToyPlane:
            pick(v.Toy2InHand);
            break;
        case Objective::Food:
            pick(v.FoodInHand);
            break;
        // Both pick-ups show the same model, so either of the two drops below undoes either of
        // them.
        case Objective::babyPick:
        case Objective::babypickforchair:
            pick(v.BabyInHand);
            break;
        case Objective::babydrop:
        case Objective::babydropinchair:
            drop(v.BabyInHand);
            break;
        case Objective::Toyball:
        // Shares the ball's model with Toyball, so ToyBallDrop undoes this step too.
        case Objective::Bed:
            pick(v.ToyballInHand);
            break;
        case Objective::ToyBallDrop:
            drop(v.ToyballInHand);
            crossHairOff();
            pickButtonOff();
            break;
        case Objective::Toycartoon:
            pick(v.ToycartoonInHand);
            break;
        case Objective::ToyCar:
            pick(v.ToycarInHand);
            break;
        case Objective::Toycartoondrop:
        case Objective::CartoonDrop:
            drop(v.ToycartoonInHand);
            crossHairOff();
            pickButtonOff();
            break;
        case Objective::ToyCardrop:
            drop(v.ToycarInHand);
            crossHairOff();
            pickButtonOff();
            // This log line is all that sets the step apart from CarDrop.
            Debug::Log("Clapping");
            break;
        case Objective::CarDrop:
            drop(v.ToycarInHand);
            crossHairOff();
            pickButtonOff();
            break;
        case Objective::Milk2:
            pick(v.TwoFeedersInHand);
            pickButtonOff();
            break;
        // Uses a model of its own, not BabyInHand, so its counterpart is BabyDropClean and not
        // babydrop.
        case Objective::BabyClean:
            pick(v.BabycleanInHand);
            break;
        case Objective::BabyDropClean:
            drop(v.BabycleanInHand);
            // Reported after the hands have changed but before OnClickAction switches the object
            // lists. Without a GameManager the hands still change and nothing is reported.
            if (GameManager* gm = GameManager::instance.Get()) gm->ReportTaskDone();
            break;
        case Objective::MilkPack:
            pick(v.MilkPackInHand);
            pickButtonOff();
            break;
        case Objective::babyinhandNew:
            pick(v.babyinhandNew);
            break;
        case Objective::babyDropNew:
            drop(v.babyinhandNew);
            break;
        // Every enumerator that passes the early return has a case, so only a value outside the
        // enumeration, or one added without a case, ends here and changes nothing.
        default:
            break;
    }
}

void Objective_Handler::Register(Registry& r) {
    using O = Objective;
    // Pairs each enumerator with its name, so a new objective needs an entry here as well as a
    // case in PerformStep.
    r.Enum<O>("Objective_Handler.Objective", {{"None", O::None},
                                              {"Nob", O::Nob},
                                              {"Kid", O::Kid},
                                              {"Tub", O::Tub},
                                              {"Soap", O::Soap},
                                              {"Clothe", O::Clothe},
                                              {"Milk", O::Milk},
                                              {"Feeding", O::Feeding},
                                              {"ToyElephent", O::ToyElephent},
                                              {"ToyPlane", O::ToyPlane},
                                              {"Food", O::Food},
                                              {"fatherEating", O::fatherEating},
                                              {"babyPick", O::babyPick},
                                              {"babydrop", O::babydrop},
                                              {"Toyball", O::Toyball},
                                              {"ToyBallDrop", O::ToyBallDrop},
                                              {"babypickforchair", O::babypickforchair},
                                              {"babydropinchair", O::babydropinchair},
                                              {"Toycartoon", O::Toycartoon},
                                              {"ToyCar", O::ToyCar},
                                              {"Toycartoondrop", O::Toycartoondrop},
                                              {"ToyCardrop", O::ToyCardrop},
                                              {"Bed", O::Bed},
                                              {"CartoonDrop", O::CartoonDrop},
                                              {"CarDrop", O::CarDrop},
                                              {"Milk2", O::Milk2},
                                              {"BabyClean", O::BabyClean},
                                              {"BabyDropClean", O::BabyDropClean},
                                              {"MilkPack", O::MilkPack},
                                              {"babyinhandNew", O::babyinhandNew},
                                              {"babyDropNew", O::babyDropNew}});
    r.Class<Objective_Handler>("Objective_Handler")
        .Base<Behaviour>()
        .Field("objectives", &Objective_Handler::objectives)
        .Field("EnableObjects", &Objective_Handler::EnableObjects)
        .Field("DisableObjects", &Objective_Handler::DisableObjects)
        .Method("OnClickAction", &Objective_Handler::OnClickAction);
    r.Static(Instance);
}
