#pragma once
// The player's health as text ("Health : 73") and as a filling bar. The shooter kit's player
// writes its hit points into healthGui; the bar follows from 2 s after start, once the kit's
// player has been found, or from the moment a player still inactive then becomes active.

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class FPSPlayer;
class Image;
class Registry;
class Text;

class HealthText : public Behaviour {
public:
    float healthGui = 0;
    Color textColor = Color::White();
    bool showNegativeHP = true;
    Ref<Image> healthBarFiller;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void FillHealthBar();
    void CheckForHealth();

    static void Register(Registry& r);

private:
    void FollowPlayer();

    float oldHealthGui = -512;
    Ref<Text> guiTextComponent;
    float maxHitPoints = 0;
    float currentHealthpoints = 0;
    float fillPoints = 0;
    Ref<FPSPlayer> fPSPlayer;
    bool searched_ = false;  // CheckForHealth has run
};
