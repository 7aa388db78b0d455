#pragma once
// Registers every type of this folder, from one list.

class Registry;

void RegisterTasksTypes(Registry& r);
