#pragma once
class Registry;
// Registers the menu behaviours: main menu, mode and level selection, splash, gift spinner,
// item showroom.
void RegisterMenusTypes(Registry& r);
