/*
 * Steps a mission through its objectives using Progress as the index and three flags as the fade
 * state. InitObjeiveMech must run first, because Update ignores fades until Started is set.
 * Progressed, called directly or by EnemyKilled when the count runs out, raises Progress and
 * starts a fade; Update drives FadingIn to full cover, OutOfViewProcess swaps the objects, and
 * FadingOut clears the cover. The highlighted text runs on its own timers and touches none of this
 * state.
 */
#include "gameplay/ObjectiveHandler_Brio.h"

#include <algorithm>

#include "gameplay/GlobalScripts.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UI.h"

void ObjectiveHandler_Brio::Awake() {
    instance = this;
}

// Overwrites a mission index set in the scene and clears Started, so InitObjeiveMech has to be
// called after this to take effect.
void ObjectiveHandler_Brio::Start() {
    Started = false;
    currentLevel = GlobalScripts::CurrLevelIndex;
}

// Checks the mission index as well as the objective index, so callers may pass Progress - 1 or a
// Progress past the end. With three objectives, 2 is found while -1 and 3 give nullptr. The
// pointer refers into AllObjectives and is valid only until that array changes.
ObjectiveHandler_Brio::Objective* ObjectiveHandler_Brio::ObjectiveAt(int index) {
    if (currentLevel < 0 || currentLevel >= int(AllObjectives.size())) return nullptr;
    std::vector<Objective>& all = AllObjectives[currentLevel].All;
    return index >= 0 && index < int(all.size()) ? &all[index] : nullptr;
}

void ObjectiveHandler_Brio::InitObjeiveMech() {
    Objective* first = ObjectiveAt(0);
    if (first == nullptr) {
        Debug::LogWarning("ObjectiveHandler_Brio '" + gameObject().name() +
                          "': InitObjeiveMech found no objective in mission " +
                          std::to_string(currentLevel) + "; tracking does not begin");
        return;
    }
    // The first objective's objects appear at once, without a fade; only later objectives go
    // through the cover.
    Started = true;
    Progress = 0;
    if (first->type == ObjectiveTypes::Kill) Enemies = int(first->AsociatedObjects.size());
    for (const AssociatedObject& a : first->AsociatedObjects) SetActive(a.AObject, true);
}

// Progress is raised before the comparison. With three objectives, going from 0 to 1 fades to the
// next one, while going from 2 to 3 starts no fade, so the last objective's objects stay as they
// are.
void ObjectiveHandler_Brio::Progressed() {
    ++Progress;
    level_caseScenerio();
    int count = currentLevel >= 0 && currentLevel < int(AllObjectives.size())
                    ? int(AllObjectives[currentLevel].All.size())
                    : 0;
    if (Progress < count) StartFade();
}

// The cover's alpha is not reset: a call while it is fading out at 0.4 turns it round and it rises
// from 0.4 to 1.
void ObjectiveHandler_Brio::StartFade() {
    if (Image* cover = toFade.Get()) cover->gameObject().SetActive(true);
    fading = true;
    fadeIn = true;
    fadeOut = false;
}

// Kills count only while a Kill objective is current. With three associated objects Enemies goes
// 3, 2, 1, 0 and the third kill moves on; testing for <= 0 lets a Kill objective with no objects
// move on at its first kill.
void ObjectiveHandler_Brio::EnemyKilled() {
    Objective* current = ObjectiveAt(Progress);
    if (current == nullptr || current->type != ObjectiveTypes::Kill) return;
    if (--Enemies <= 0) Progressed();
}

void ObjectiveHandler_Brio::level_caseScenerio() {
    if (currentLevel == 0) Debug::Log("Current " + std::to_string(Progress));
}

void ObjectiveHandler_Brio::Update() {
    if (!Started || !fading) return;
    if (fadeIn)
        FadingIn();
    else if (fadeOut)
        FadingOut();
}

// Alpha rises by 1 per second, so a full fade takes about 1 s; at 0.98 with a 0.03 s frame it is
// clamped to 1. Without a cover image alpha counts as 1 and the swap happens on the first Update.
void ObjectiveHandler_Brio::FadingIn() {
    Image* cover = toFade.Get();
    float alpha = cover != nullptr ? cover->color.a : 1;
    if (alpha < 1) alpha = std::min(1.0f, alpha + Time::deltaTime());
    if (cover != nullptr) cover->color.a = alpha;
    if (alpha < 1) return;
    // The flags turn round in the frame that reaches full cover, and FadingOut starts on the next
    // Update, so the swap gets a fully covered frame.
    fadeIn = false;
    fadeOut = true;
    OutOfViewProcess();
}

// Mirror of FadingIn: a missing cover counts as already transparent, so the fade ends at once. The
// cover object is switched off at the end, and StartFade switches it on again.
void ObjectiveHandler_Brio::FadingOut() {
    Image* cover = toFade.Get();
    float alpha = cover != nullptr ? cover->color.a : 0;
    if (alpha > 0) alpha = std::max(0.0f, alpha - Time::deltaTime());
    if (cover != nullptr) cover->color.a = alpha;
    if (alpha > 0) return;
    fading = false;
    fadeIn = false;
    fadeOut = false;
    if (cover != nullptr) cover->gameObject().SetActive(false);
}

// The previous objective's objects are switched off before the current one's are switched on, so
// an object belonging to both stays visible. Those without DisableOnNext remain in the scene.
void ObjectiveHandler_Brio::OutOfViewProcess() {
    if (Objective* previous = ObjectiveAt(Progress - 1))
        for (const AssociatedObject& a : previous->AsociatedObjects)
            if (a.DisableOnNext) SetActive(a.AObject, false);
    // A second Progressed during the fade may have run past the last objective.
    Objective* current = ObjectiveAt(Progress);
    if (current == nullptr) return;
    for (const AssociatedObject& a : current->AsociatedObjects) SetActive(a.AObject, true);
    if (current->type == ObjectiveTypes::Kill) Enemies = int(current->AsociatedObjects.size());
}

// Both delays count from this call: the text is set now, shown after 3 s and hidden at 15 s, so it
// is visible for 12 s.
void ObjectiveHandler_Brio::checklastobjective(const std::string& text) {
    if (Text* line = lastcheckpointtext.Get()) line->text = text;
    Invoke("on_highlightedtext", 3);
    Invoke("off_highlightedtext", 15);
}

void ObjectiveHandler_Brio::settextontext(const std::string& settext) {
    if (Text* line = lastcheckpointtext.Get()) line->text = settext;
    Invoke("on_highlightedtext", 0.1f);
    Invoke("off_highlightedtext", 5);
}

// Switches the text's parent object, so whatever else sits under that parent appears and
// disappears with it. A text without a parent is left alone.
void ObjectiveHandler_Brio::on_highlightedtext() {
    Text* line = lastcheckpointtext.Get();
    if (line != nullptr && line->gameObject().parent() != nullptr)
        line->gameObject().parent()->SetActive(true);
}

void ObjectiveHandler_Brio::off_highlightedtext() {
    Text* line = lastcheckpointtext.Get();
    if (line != nullptr && line->gameObject().parent() != nullptr)
        line->gameObject().parent()->SetActive(false);
}

// Being a member, this function can also register the private fields, such as currentLevel and the
// fade flags.
void ObjectiveHandler_Brio::Register(Registry& r) {
    using Self = ObjectiveHandler_Brio;
    r.Enum<ObjectiveTypes>("ObjectiveTypes", {{"Secure", ObjectiveTypes::Secure},
                                              {"Kill", ObjectiveTypes::Kill},
                                              {"Rescue", ObjectiveTypes::Rescue}});
    r.Record<AssociatedObject>("ObjectiveHandler_Brio.AssociatedObject")
        .Field("DisableOnNext", &AssociatedObject::DisableOnNext)
        .Field("AObject", &AssociatedObject::AObject);
    r.Record<Objective>("ObjectiveHandler_Brio.Objective")
        .Field("type", &Objective::type)
        .Field("AsociatedObjects", &Objective::AsociatedObjects);
    r.Record<Level>("ObjectiveHandler_Brio.Level").Field("All", &Level::All);
    r.Class<Self>("ObjectiveHandler_Brio")
        .Base<Behaviour>()
        .Field("AllObjectives", &Self::AllObjectives)
        .Field("toFade", &Self::toFade)
        .Field("currentLevel", &Self::currentLevel)
        .Field("Started", &Self::Started)
        .Field("malestretcher", &Self::malestretcher)
        .Field("Progress", &Self::Progress)
        .Field("Enemies", &Self::Enemies)
        .Field("enemytext", &Self::enemytext)
        .Field("lastcheckpointtext", &Self::lastcheckpointtext)
        .Field("fading", &Self::fading)
        .Field("fadeIn", &Self::fadeIn)
        .Field("fadeOut", &Self::fadeOut)
        .Method("InitObjeiveMech", &Self::InitObjeiveMech)
        .Method("Progressed", &Self::Progressed)
        .Method("EnemyKilled", &Self::EnemyKilled)
        .Method("checklastobjective", &Self::checklastobjective)
        .Method("settextontext", &Self::settextontext)
        .Method("on_highlightedtext", &Self::on_highlightedtext)
        .Method("off_highlightedtext", &Self::off_highlightedtext)
        .Method("FadingIn", &Self::FadingIn)
        .Method("FadingOut", &Self::FadingOut)
        .Method("OutOfViewProcess", &Self::OutOfViewProcess)
        .Method("level_caseScenerio", &Self::level_caseScenerio);
    r.Static(ObjectiveHandler_Brio::instance);
}
