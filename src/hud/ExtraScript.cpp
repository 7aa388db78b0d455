/*
 * Runs three separate jobs on one behaviour: turning a wheel, replacing a health pickup and
 * filling an image. Update turns the wheel frame by frame, while SpawnHealth and StartFilling are
 * routines that wait, do one step and then start themselves again. They are started by name, so
 * renaming one means changing the strings as well.
 */
#include "hud/ExtraScript.h"

#include <random>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

constexpr double kHealthRespawnSeconds = 20;
constexpr float kFillStep = 0.01f;

}  // namespace

void ExtraScript::Start() {
    if (canSpawnHealth) StartRoutine("SpawnHealth");
}

void ExtraScript::Update() {
    GameObject* wheel = wheelObject.Get();
    // Scaling by the frame time keeps the turn at `speed` degrees per second at any frame rate.
    if (wheel != nullptr && canRotate)
        wheel->transform().Rotate(Vector3{1, 0, 0}, speed * Time::deltaTime());
}

Routine ExtraScript::SpawnHealth() {
    // The wait comes first, so the first pickup also appears only after 20 s.
    co_await WaitForSeconds(kHealthRespawnSeconds);
    if (GameObject* old = currentObject.Get()) Object::Destroy(old);
    // Cleared before the exits below, so the reference is not left on the removed pickup when no
    // new one is made.
    currentObject.Reset();
    if (HealthSpawners.empty() || !healthPrefab) {
        // Nothing to choose from: the cycle ends instead of indexing an empty list.
        Debug::LogWarning("ExtraScript '" + gameObject().name() +
                          "': no HealthSpawners or no healthPrefab; no health pickup appears");
        co_return;
    }
    // One generator serves all instances and is seeded once, at the first spawn.
    static std::minstd_rand pick{std::random_device{}()};
    // Both bounds are inclusive, hence the - 1; the check for an empty list above keeps size() - 1
    // from wrapping round.
    std::uniform_int_distribution<size_t> any(0, HealthSpawners.size() - 1);
    if (Transform* spawner = HealthSpawners[any(pick)].Get()) {
        GameObject* pickup = Object::Instantiate(*healthPrefab);
        if (pickup != nullptr) {
            pickup->transform().SetPosition(spawner->position());
            pickup->transform().SetRotation(spawner->rotation());
            currentObject = pickup;
        }
    }
    // Reached even when the chosen slot was empty or no pickup was made; that round is skipped and
    // the next try comes 20 s later.
    StartRoutine("SpawnHealth");
}

void ExtraScript::ResetFillerImage() {
    if (auto* image = GetComponent<Image>()) image->SetFillAmount(0);
}

void ExtraScript::StartFillingImg(float amount) {
    StartRoutine("StartFilling", Value::FromFloat(amount));
}

Routine ExtraScript::StartFilling(float amount) {
    co_await WaitForSeconds(kFillStep);
    auto* image = GetComponent<Image>();
    // Filling from 0 to 0.5 takes about 50 steps and at least half a second. The comparison comes
    // before the step, so the last one can end slightly above `amount`.
    if (image != nullptr && image->fillAmount() < amount) {
        image->SetFillAmount(image->fillAmount() + kFillStep);
        StartRoutine("StartFilling", Value::FromFloat(amount));
    } else {
        StopAllRoutines();
    }
}

void ExtraScript::Register(Registry& r) {
    r.Class<ExtraScript>("ExtraScript")
        .Base<Behaviour>()
        .Field("wheelObject", &ExtraScript::wheelObject)
        .Field("speed", &ExtraScript::speed)
        .Field("canRotate", &ExtraScript::canRotate)
        .Field("canSpawnHealth", &ExtraScript::canSpawnHealth)
        .Field("HealthSpawners", &ExtraScript::HealthSpawners)
        .Field("healthPrefab", &ExtraScript::healthPrefab)
        .Field("currentObject", &ExtraScript::currentObject)
        .Method("ResetFillerImage", &ExtraScript::ResetFillerImage)
        .Method("StartFillingImg", &ExtraScript::StartFillingImg)
        .Method("StartFilling", &ExtraScript::StartFilling)
        .Method("SpawnHealth", &ExtraScript::SpawnHealth);
}
