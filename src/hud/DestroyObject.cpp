/*
 * Ends its object's life after destroyTime seconds, either by destroying it here or, for a
 * cutscene, by leaving it to GameManager::StartGamePlay.
 */
#include "hud/DestroyObject.h"

#include "gameplay/GameManager.h"
#include "platform/Registry.h"

void DestroyObject::Start() {
    if (gameObject().CompareTag("Cutscene")) {
        // The return below keeps the two paths apart, so a cutscene object is never also scheduled
        // for DestroyThisObj.
        StartRoutine("HideThisScene");
        return;
    }
    Invoke("DestroyThisObj", destroyTime);
}

void DestroyObject::DestroyThisObj() {
    if (extraObject) Destroy(extraObject.Get());
    Destroy(gameObject());
}

Routine DestroyObject::HideThisScene() {
    co_await WaitForSeconds(destroyTime);
    // With no GameManager present nothing happens and the cutscene object stays.
    if (GameManager* gm = GameManager::instance.Get()) gm->StartGamePlay(&gameObject());
}

void DestroyObject::Register(Registry& r) {
    r.Class<DestroyObject>("DestroyObject")
        .Base<Behaviour>()
        .Field("destroyTime", &DestroyObject::destroyTime)
        .Field("extraObject", &DestroyObject::extraObject)
        .Method("DestroyThisObj", &DestroyObject::DestroyThisObj)
        .Method("HideThisScene", &DestroyObject::HideThisScene);
}
