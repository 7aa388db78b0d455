/*
 * Turns asset references in content into shared, read-only assets. A string is looked up by name
 * among loaded assets, built-in meshes, files and inline declarations; an object is read as an
 * inline declaration and remembered under its name for later lookups. Each kind's folder is
 * scanned once, on first need, into an index of names, and a file is loaded only when a name asks
 * for it. Faults in the referring document go to the context, those inside asset files to the
 * separate fault list.
 */
#include "engine/content/AssetStore.h"

#include <filesystem>
#include <iterator>

#include "engine/content/DocumentCache.h"
#include "engine/content/FileContext.h"
#include "engine/content/JsonReader.h"

namespace {

// The meshes every content folder has without a file.
constexpr std::string_view kBuiltInMeshes[] = {"cube",  "sphere", "capsule", "cylinder",
                                               "plane", "cone",   "torus"};

std::string BuiltInMeshList() {
    std::string list;
    for (std::string_view m : kBuiltInMeshes) list += (list.empty() ? "" : ", ") + std::string(m);
    return list;
}

bool IsBuiltInMesh(std::string_view name) {
    for (std::string_view m : kBuiltInMeshes)
        if (m == name) return true;
    return false;
}

// Everything that differs from one kind of asset to the next, in AssetKind order.
struct KindInfo {
    const char* folder;
    const char* text;      // for messages
    std::string expected;  // what a field of this kind takes
    // Timelines and templates are JSON documents themselves; the other kinds are data files of
    // any format, audio clips and sprites perhaps with a JSON sidecar.
    bool jsonOnly;
    bool sidecar;
};

// The rows are picked by the enum's number, so their order must follow AssetKind; the assertion
// catches a missing row but not two swapped ones. The table is made on the first call because some
// texts are put together at run time.
const KindInfo& InfoOf(AssetKind kind) {
    static const KindInfo kinds[] = {
        {"audio", "audio clip", "an audio clip name or {\"name\", \"length\"}", false, true},
        {"sprites", "sprite", "a sprite name or {\"name\", \"size\"}", false, true},
        {"meshes", "mesh",
         "a mesh name (" + BuiltInMeshList() + " or a file under meshes/) or {\"name\"}", false,
         false},
        {"timelines", "timeline", "a timeline name or {\"duration\", \"tracks\"}", true, false},
        {"templates", "template", "a template name", true, false},
    };
    static_assert(std::size(kinds) == AssetStore::kKindCount);
    return kinds[int(kind)];
}

// Drops only the last extension and keeps subfolders: "ui/click.wav" gives "ui/click", and
// "a.b.png" gives "a.b".
std::string StemOf(const std::string& relative) {
    std::filesystem::path p(relative);
    return (p.parent_path() / p.stem()).generic_string();
}

// `out` may hold the negative number after a failure, so callers must go by the result. The place
// scope puts the key into the reported position.
bool ReadNonNegative(const Value& v, const char* key, float& out, const char* expect,
                     ReadContext& ctx) {
    PlaceScope at(ctx, key);
    bool ok = ReadValue(v, out, ctx);
    if (ok && out < 0) {
        ctx.Error(std::string("expected ") + expect + ", found " + v.ToText());
        ok = false;
    }
    return ok;
}

// The keys of an asset declaration (inline, a sidecar or a timeline file) into a new asset;
// nullptr after reporting every fault. An inline declaration's name was read by the caller.
std::shared_ptr<const void> ReadDeclaration(AssetKind kind, const Value& v, std::string name,
                                            bool inlined, ReadContext& ctx) {
    if (kind == AssetKind::Template) {
        ctx.Error("expected " + InfoOf(kind).expected + ", found " + v.KindName());
        return nullptr;
    }
    // A timeline file is the asset itself, whereas for the other kinds the JSON file only stands
    // beside the data, and messages say so.
    const bool sidecar = !inlined && kind != AssetKind::Timeline;
    const std::string what = (kind == AssetKind::AudioClip ? "an " : "a ") +
                             std::string(InfoOf(kind).text) + (sidecar ? " sidecar" : "");
    MemberReader r(v, what, ctx);
    if (!r.isObject()) return nullptr;
    // Asked for only so that the reader knows the key; the value has already come in through
    // `name`. In a file the key is not asked for, because the file's own name names the asset.
    if (inlined) r.Optional("name");
    bool ok = true;
    std::shared_ptr<const void> asset;
    switch (kind) {
        case AssetKind::AudioClip: {
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            if (const Value* length = r.Optional("length"))
                ok = ReadNonNegative(*length, "length", clip->length,
                                     "a length of 0 or more seconds", ctx);
            asset = clip;
            break;
        }
        case AssetKind::Sprite: {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = std::move(name);
            if (const Value* size = r.Optional("size")) {
                PlaceScope at(ctx, "size");
                ok = ReadValue(*size, sprite->size, ctx);
                if (ok && (sprite->size.x < 0 || sprite->size.y < 0)) {
                    ctx.Error("expected a size of 0 or more, found " + size->ToText());
                    ok = false;
                }
            }
            asset = sprite;
            break;
        }
        case AssetKind::Mesh: {
            auto mesh = std::make_shared<Mesh>();
            mesh->name = std::move(name);
            asset = mesh;
            break;
        }
        case AssetKind::Timeline: {
            auto timeline = std::make_shared<TimelineAsset>();
            timeline->name = std::move(name);
            if (const Value* duration = r.Required("duration", "a number of seconds")) {
                float seconds = 0;
                ok = ReadNonNegative(*duration, "duration", seconds,
                                     "a duration of 0 or more seconds", ctx);
                // `seconds` serves only the check above. The duration is taken from the value
                // again, since a float would turn 0.1 into about 0.100000001.
                timeline->duration = duration->IsNumber() ? duration->AsNumber() : 0;
            } else {
                ok = false;
            }
            // Tracks are kept as raw data, and their contents are not checked here.
            if (const Value* tracks = r.Optional("tracks")) timeline->tracks = *tracks;
            asset = timeline;
            break;
        }
        case AssetKind::Template:
            break;
    }
    // Close stands first so that it runs even after a bad member; the other way round, && would
    // skip it and its faults would go unreported.
    ok = r.Close() && ok;
    return ok ? asset : nullptr;
}

}  // namespace

// Returns null only after an error has been put into `ctx`. `unnamed` is the name given to an
// inline timeline that has none; the other kinds must bring their own.
std::shared_ptr<const void> AssetStore::Resolve(AssetKind kind, const Value& v, ReadContext& ctx,
                                                std::vector<ContentError>& fileFaults,
                                                std::string_view unnamed) {
    if (v.IsString()) {
        std::string why;
        auto asset = Find(kind, v.AsString(), fileFaults, &why);
        if (!asset) ctx.Error(why);
        return asset;
    }
    if (!v.IsObject() || kind == AssetKind::Template) {
        ctx.Error("expected " + InfoOf(kind).expected + ", found " + v.KindName());
        return nullptr;
    }
    // A bad name does not end the reading: the rest of the declaration is still checked, so that
    // its faults are reported in the same run, and the asset is dropped afterwards.
    bool ok = true;
    std::string name;
    if (const Value* given = v.Find("name")) {
        if (given->IsString() && !given->AsString().empty()) {
            name = given->AsString();
        } else {
            PlaceScope at(ctx, "name");
            ctx.Error(std::string("expected the ") + InfoOf(kind).text + "'s name, found " +
                      (given->IsString() ? "an empty string" : given->KindName()));
            ok = false;
        }
    } else if (kind == AssetKind::Timeline) {
        name = std::string(unnamed);
    } else {
        ctx.Error(std::string("missing required key 'name' (an inline ") + InfoOf(kind).text +
                  " is known by its name)");
        ok = false;
    }
    auto asset = ReadDeclaration(kind, v, name, true, ctx);
    if (!asset || !ok) return nullptr;
    // A later declaration of the same name replaces this entry for lookups, while holders of the
    // earlier asset keep theirs. The declared asset is returned here even if a file has the same
    // name, although Find would prefer the file.
    kinds_[int(kind)].declared[name] = asset;
    return asset;
}

// The order decides who wins a name: a built-in mesh before a file, a file before an inline
// declaration. With a file meshes/cube.obj, "cube" is still the built-in mesh and "cube.obj" names
// the file.
std::shared_ptr<const void> AssetStore::Find(AssetKind kind, std::string_view name,
                                             std::vector<ContentError>& fileFaults,
                                             std::string* why) {
    PerKind& k = kinds_[int(kind)];
    const KindInfo& info = InfoOf(kind);
    if (auto it = k.loaded.find(name); it != k.loaded.end()) return it->second;
    if (kind == AssetKind::Mesh && IsBuiltInMesh(name)) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::string(name);
        // Remembered so that each later lookup shares this one mesh.
        k.loaded.emplace(mesh->name, mesh);
        return mesh;
    }
    const Index& files = FilesOf(kind);
    if (auto it = files.find(name); it != files.end()) {
        // A faulty file yields null without falling back to an inline declaration. The failure is
        // not remembered, so the next lookup loads again and adds the file's faults to its own
        // list.
        auto asset = Load(kind, std::string(name), it->second, fileFaults, why);
        if (asset) k.loaded.emplace(std::string(name), asset);
        return asset;
    }
    if (auto it = k.declared.find(name); it != k.declared.end()) return it->second;
    // For a clip "boom" the text reads: no audio clip 'boom' (no file audio/boom.* and none
    // declared inline).
    if (why) {
        std::string n(name);
        *why = std::string("no ") + info.text + " '" + n + "' (";
        if (kind == AssetKind::Mesh) *why += "not a built-in mesh (" + BuiltInMeshList() + "), ";
        *why += "no file " + std::string(info.folder) + "/" + n + (info.jsonOnly ? ".json" : ".*");
        *why += kind == AssetKind::Template ? ")" : " and none declared inline)";
    }
    return nullptr;
}

// Lists data files under two names, so audio/ui/click.wav answers to both "ui/click" and
// "ui/click.wav". JSON-only kinds are listed without the extension alone. Files that appear after
// the scan are not noticed.
const AssetStore::Index& AssetStore::FilesOf(AssetKind kind) {
    PerKind& k = kinds_[int(kind)];
    const KindInfo& info = InfoOf(kind);
    if (k.scanned || folder_.empty()) return k.files;
    k.scanned = true;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(folder_) / info.folder;
    // File system errors land here instead of being thrown: a missing folder gives an empty index,
    // and a walk that fails midway keeps what it had found.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return k.files;
    for (fs::recursive_directory_iterator
             it(dir, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string relative = it->path().lexically_relative(dir).generic_string();
        std::string stem = StemOf(relative);
        std::string extension = it->path().extension().string();
        if (stem.empty() || stem.back() == '/') continue;
        if (info.jsonOnly && extension != ".json") continue;
        k.files[stem].push_back(relative);
        // A file without an extension is already listed under its whole name by the line above; a
        // second entry would double it.
        if (!info.jsonOnly && !extension.empty()) k.files[relative].push_back(relative);
    }
    return k.files;
}

// Makes the asset from its JSON description if there is one, otherwise from the name alone with
// default values; data files are not opened here. `files` must not be empty, which holds for index
// entries because each is created by adding a file.
std::shared_ptr<const void> AssetStore::Load(AssetKind kind, const std::string& name,
                                             const std::vector<std::string>& files,
                                             std::vector<ContentError>& fileFaults,
                                             std::string* why) {
    const KindInfo& info = InfoOf(kind);
    const std::string folder = info.folder;
    std::string declaration;  // the JSON file that describes the asset, if any
    if (kind == AssetKind::Timeline) {
        declaration = files.front();
    } else if (info.sidecar) {
        const Index& index = FilesOf(kind);
        // Looked up by stem because the name may carry an extension: "click.wav" lists only
        // itself, while "click" lists click.wav and click.json together. A lone click.json is
        // enough to make the asset.
        auto it = index.find(StemOf(files.front()));
        if (it != index.end())
            for (const std::string& f : it->second)
                if (f == it->first + ".json") declaration = f;
    }
    if (declaration.empty()) {
        switch (kind) {
            case AssetKind::AudioClip: {
                auto clip = std::make_shared<AudioClip>();
                clip->name = name;
                return clip;
            }
            case AssetKind::Sprite: {
                auto sprite = std::make_shared<Sprite>();
                sprite->name = name;
                return sprite;
            }
            case AssetKind::Mesh: {
                auto mesh = std::make_shared<Mesh>();
                mesh->name = name;
                return mesh;
            }
            // A template's file is not read at this point; the asset carries only its name.
            case AssetKind::Template: {
                auto source = std::make_shared<Template>();
                source->name = name;
                return source;
            }
            // A timeline has its declaration set above, so this case is here only to complete the
            // switch.
            case AssetKind::Timeline:
                break;
        }
    }
    // `read` must outlive `doc`, which refers into the shared document.
    std::shared_ptr<const ContentDocument> read = LoadDocument(folder_, folder + "/" + declaration);
    const ContentDocument& doc = *read;
    // The document's own faults are copied on each load and come before those that reading the
    // declaration adds to the same list.
    fileFaults.insert(fileFaults.end(), doc.faults.begin(), doc.faults.end());
    std::shared_ptr<const void> asset;
    if (doc.usable) {
        FileContext ctx(doc.file, fileFaults);
        asset = ReadDeclaration(kind, doc.root, name, false, ctx);
    }
    // A document may be usable despite faults. It is still read, so that mistakes in its keys are
    // reported as well, but the asset is then withheld.
    if (!doc.faults.empty()) asset.reset();
    if (!asset && why)
        *why = std::string("the ") + info.text + " '" + name + "' is faulty (see " + doc.file + ")";
    return asset;
}
