/*
 * Gathers the registration of the world behaviours into one call: RegisterWorldTypes hands the
 * Registry it is given to each listed class's static Register, one after another, and keeps no
 * state of its own. Including a header here registers nothing by itself, so a new behaviour needs
 * both its include and its own line in the function.
 */
#include "world/WorldRegistrations.h"

#include "platform/Registry.h"
#include "world/AmbulanceSiren.h"
#include "world/AnimalAI.h"
#include "world/AutoRotate.h"
#include "world/BabyThinkProps.h"
#include "world/ChairBabyThink.h"
#include "world/ConversionOnTrigger.h"
#include "world/DirectionTriggers.h"
#include "world/Direction_Arroq.h"
#include "world/Dusk.h"
#include "world/FootStepHighlight.h"
#include "world/GradleBabyThink.h"
#include "world/ITSTyreRotation.h"
#include "world/ItemRotationScript.h"
#include "world/Object_Highligh.h"
#include "world/Objective_Handler.h"
#include "world/RiseOverTime.h"
#include "world/RoadKeeper.h"
#include "world/RoomDataShowHide.h"
#include "world/Rotate.h"
#include "world/Siren_Light.h"
#include "world/SpritesImageAnimation.h"
#include "world/TubBabyThink.h"
#include "world/WrongWayAlert.h"
#include "world/babylaugh.h"
#include "world/bedBabyThink.h"

void RegisterWorldTypes(Registry& r) {
    Objective_Handler::Register(r);
    Dusk::Register(r);
    RoadKeeper::Register(r);
    RiseOverTime::Register(r);
    babylaugh::Register(r);
    AnimalAI::Register(r);
    // The base is entered ahead of TubBabyThink and bedBabyThink, which derive from it and add
    // only their own Instance slot and Register.
    BabyThinkProps::Register(r);
    ChairBabyThink::Register(r);
    GradleBabyThink::Register(r);
    TubBabyThink::Register(r);
    bedBabyThink::Register(r);
    AmbulanceSiren::Register(r);
    Siren_Light::Register(r);
    RoomDataShowHide::Register(r);
    ConversionOnTrigger::Register(r);
    DirectionTriggers::Register(r);
    Direction_Arroq::Register(r);
    FootStepHighlight::Register(r);
    Object_Highligh::Register(r);
    WrongWayAlert::Register(r);
    Rotate::Register(r);
    AutoRotate::Register(r);
    ItemRotationScript::Register(r);
    ITSTyreRotation::Register(r);
    SpritesImageAnimation::Register(r);
}
