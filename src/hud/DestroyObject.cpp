#include "hud/DestroyObject.h"

#include "platform/Registry.h"

void DestroyObject::Start() {
    Invoke("DestroyThisObj", destroyTime);
}

void DestroyObject::DestroyThisObj() {
    if (extraObject) Destroy(extraObject.Get());
    Destroy(gameObject());
}

void DestroyObject::Register(Registry& r) {
    r.Class<DestroyObject>("DestroyObject")
        .Base<Behaviour>()
        .Field("destroyTime", &DestroyObject::destroyTime)
        .Field("extraObject", &DestroyObject::extraObject)
        .Method("DestroyThisObj", &DestroyObject::DestroyThisObj);
}
