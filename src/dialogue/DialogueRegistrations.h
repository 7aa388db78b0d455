#pragma once
// Registers every type of this folder, from one list.

class Registry;

void RegisterDialogueTypes(Registry& r);
