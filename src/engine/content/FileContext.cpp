/*
 * Refuses scene paths and assets by reporting a fault and returning null, and resolves component
 * references through whichever ReadContext the caller passes. Both report through Error, which
 * here stamps a fault with the file and the steps entered so far.
 */
#include "engine/content/FileContext.h"

GameObject* FileContext::ResolveObject(std::string_view) {
    Error("a scene path cannot be used in this file");
    return nullptr;
}

Component* FileContext::ResolveComponent(std::string_view, const TypeInfo&) {
    Error("a scene path cannot be used in this file");
    return nullptr;
}

std::shared_ptr<const void> FileContext::ResolveAsset(AssetKind, const Value&) {
    Error("an asset cannot be named in this file");
    return nullptr;
}

Component* ResolveComponentPath(ReadContext& ctx, std::string_view path, const TypeInfo& type) {
    // "Door#Lamp" splits into "Door" and "Lamp"; without a '#', substr up to npos keeps the whole
    // path.
    size_t hash = path.find('#');
    std::string_view objectPath = path.substr(0, hash);
    const TypeInfo* wanted = &type;
    if (hash != std::string_view::npos) {
        std::string_view name = path.substr(hash + 1);
        const TypeInfo* named = Registry::Get().FindType(name);
        if (!named || !named->isComponent) {
            ctx.Error("unknown component type '" + std::string(name) + "' in '" +
                      std::string(path) + "'");
            return nullptr;
        }
        // The named type may only narrow `type`, so the caller can rely on getting a kind of what
        // it asked for.
        if (!named->IsA(type)) {
            ctx.Error("'" + std::string(name) + "' is not a " + type.name + " (in '" +
                      std::string(path) + "')");
            return nullptr;
        }
        wanted = named;
    }
    GameObject* object = ctx.ResolveObject(objectPath);
    // No message here: ResolveObject reports its own failure, as the one above does.
    if (!object) return nullptr;
    Component* c = object->GetComponent(*wanted);
    if (!c) ctx.Error("'" + std::string(objectPath) + "' has no " + wanted->name + " component");
    return c;
}

void FileContext::Error(const std::string& message) {
    // With an empty base, the steps "tracks", "[2]", "time" give "tracks[2].time".
    faults_.push_back({file_, steps_.After({}), message});
    ++count_;
}
