#pragma once
class Registry;
// Registers the platform-service behaviours: ads facade, analytics, messaging, daily rewards,
// sharing, rating and store links.
void RegisterServicesTypes(Registry& r);
