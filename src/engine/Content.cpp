// Placeholder; the JSON scene loader replaces this file.
#include "engine/Content.h"

struct ContentLibrary::Impl {};
std::string ContentError::ToString() const {
    return file + ": " + place + ": " + message;
}
ContentLibrary::ContentLibrary(std::string folder) : folder_(std::move(folder)) {}
ContentLibrary::~ContentLibrary() = default;
int ContentLibrary::BuildIndex(std::string_view) const {
    return -1;
}
std::vector<ContentError> ContentLibrary::LoadScene(World&, std::string_view) {
    return {};
}
std::vector<ContentError> ContentLibrary::LoadSceneText(World&, std::string_view,
                                                        std::string_view) {
    return {};
}
GameObject* ContentLibrary::Instantiate(World&, const Template&, GameObject*) {
    return nullptr;
}
GameObject* ContentLibrary::Clone(World&, const GameObject&, GameObject*) {
    return nullptr;
}
std::shared_ptr<const void> ContentLibrary::FindAsset(AssetKind, std::string_view) const {
    return {};
}
std::vector<ContentError> ContentLibrary::CheckAll() {
    return {};
}
