#pragma once
// Assets named by content. A name is looked up, in this order, among the built-in meshes, the
// files under the kind's folder (audio/, sprites/, meshes/, timelines/, templates/; any
// extension for audio, sprites and meshes, a file name with its extension works too) and the
// assets declared inline earlier. An inline object declares one without a file:
//   audio clip {"name": "click", "length": 0.2}     sidecar audio/NAME.json {"length": 0.2}
//   sprite     {"name": "lock", "size": [64, 64]}    sidecar sprites/NAME.json {"size": [..]}
//   mesh       {"name": "crate"}
//   timeline   {"duration": 5.0, "tracks": ...}      file timelines/NAME.json, same keys
// A sidecar JSON beside an audio or sprite file gives what the file alone cannot tell us; an
// audio or sprite file without one has length 0 / size 0.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content.h"
#include "platform/Assets.h"
#include "platform/Registry.h"
#include "platform/detail/ContentReading.h"

class AssetStore {
public:
    explicit AssetStore(std::string folder) : folder_(std::move(folder)) {}

    // A name or an inline declaration; nullptr after reporting why through `ctx`. Faults in
    // the files behind a name go to `fileFaults`. An inline declaration without a name is
    // known by `unnamed` from then on.
    std::shared_ptr<const void> Resolve(AssetKind kind, const Value& v, ReadContext& ctx,
                                        std::vector<ContentError>& fileFaults,
                                        std::string_view unnamed);
    // By name only; nullptr (and `why`) when nothing has that name.
    std::shared_ptr<const void> Find(AssetKind kind, std::string_view name,
                                     std::vector<ContentError>& fileFaults, std::string* why);

    static constexpr size_t kKindCount = 5;

private:
    using Index = std::map<std::string, std::vector<std::string>, std::less<>>;
    using Cache = std::map<std::string, std::shared_ptr<const void>, std::less<>>;
    // What the store knows of one kind of asset.
    struct PerKind {
        Index files;
        bool scanned = false;
        Cache loaded;    // from files and built-ins
        Cache declared;  // inline declarations
    };

    const Index& FilesOf(AssetKind kind);
    std::shared_ptr<const void> Load(AssetKind kind, const std::string& name,
                                     const std::vector<std::string>& files,
                                     std::vector<ContentError>& fileFaults, std::string* why);

    std::string folder_;
    PerKind kinds_[kKindCount];
};
