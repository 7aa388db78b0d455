#pragma once
// One segment of the prize wheel: what it pays and the picture the pop-up shows for it. Its
// collider carries the tag "Item" so the pointer knows it.

#include "platform/Assets.h"
#include "platform/Behaviour.h"

class Registry;

class SpinnerItem : public Behaviour {
public:
    enum RewardType { Coins = 0, Item = 1 };

    RewardType GiftType = Coins;
    Asset<Sprite> RewardImage;
    int RewardAmount = 200;

    void AddReward();

    static void Register(Registry& r);
};
