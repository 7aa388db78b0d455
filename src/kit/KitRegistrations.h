#pragma once
// Registers the control schemes and camera systems of src/kit, from one list.

class Registry;

void RegisterKitTypes(Registry& r);
