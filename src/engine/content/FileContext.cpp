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

void FileContext::Error(const std::string& message) {
    faults_.push_back({file_, steps_.After({}), message});
    ++count_;
}

bool CheckKeys(const Value& v, std::initializer_list<std::string_view> allowed,
               std::string_view what, ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Error("expected " + std::string(what) + " (an object), found " + v.KindName());
        return false;
    }
    bool ok = true;
    for (const auto& [key, member] : v.AsObject()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (known) continue;
        ok = false;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        ctx.Enter(key);
        ctx.Error("unknown key of " + std::string(what) + " (expected " + list + ")");
        ctx.Leave();
    }
    return ok;
}
