#pragma once
// Interaction by looking, for the first-person levels. Every physics step a ray goes straight
// ahead from this object: on a "Pickable" the cross-hair turns green and the pick button shows,
// on the "WashTrigger" the shower button shows, and resting on the "DoorTriggerIMI" object
// completes the step. It also holds the models shown in the first-person hands, which the
// baby-care actions switch, and hands the pick button on to those actions.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Image;
class Registry;

class FPS_PlayerController : public Behaviour {
public:
    // The first controller created; later ones leave it alone.
    static inline Ref<FPS_PlayerController> Instance;

    Ref<Image> crossHair;
    float _maxDistance = 3;
    Ref<GameObject> PickButton;
    Ref<GameObject> ShowerBtn;
    Ref<GameObject> EmptyHand;
    Ref<GameObject> BabyInHand;
    Ref<GameObject> SoapInHand;
    Ref<GameObject> ClotheInHand;
    Ref<GameObject> MilkInHand;
    Ref<GameObject> Toy1InHand;
    Ref<GameObject> Toy2InHand;
    Ref<GameObject> FoodInHand;
    Ref<GameObject> ToyballInHand;
    Ref<GameObject> ToycartoonInHand;
    Ref<GameObject> ToycarInHand;
    Ref<GameObject> BabycleanInHand;
    Ref<GameObject> TwoFeedersInHand;
    Ref<GameObject> MilkPackInHand;
    Ref<GameObject> babyinhandNew;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Every active Objective_Handler of the scene performs its action, in document order.
    void OnClickPick();

    static void Register(Registry& r);

private:
    void LookAtNothing();
};
