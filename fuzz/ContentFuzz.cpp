// The content loader under random input: each input is a scene document, built into a new world
// over the shipped content (so its template entries and asset names resolve as in the game) and
// then run for a few frames, so what the loader brings to life (navigation meshes, physics,
// Awake, Start, the first updates) runs too; then every button it made is clicked and every
// pointer target pressed and released once, so the event lists it binds run as well. Faulty
// content must come back as content errors; anything that crashes, leaks, overflows or hangs
// here is a fault of the runtime.
//
// Built with -DHOUSEHOLD_FUZZ=ON (clang, libFuzzer) this is a fuzzer; otherwise ReplayMain.cpp
// turns it into a program that runs the inputs it is given once each (the kept regressions).
// JsonMutator.cpp gives the fuzzer its mutations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "fuzz/ContentFuzz.h"

#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/Pointer.h"
#include "engine/World.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {

std::string ContentFolder() {
    const char* folder = std::getenv("HOUSEHOLD_FUZZ_CONTENT");
    return folder && *folder ? folder : HOUSEHOLD_SOURCE_DIR "/content";
}

// Every live object with a component of type T, as weak references: what they run may destroy
// or deactivate any of them.
template <class T>
std::vector<Ref<GameObject>> ObjectsWith(World& world) {
    std::vector<Ref<GameObject>> objects;
    for (Component* c : world.ComponentsOfType(TypeOf(typeid(T))))
        objects.emplace_back(&c->gameObject());
    return objects;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterAllTypes();
    return 0;
}

std::string RunSceneInput(std::string_view text) {
    static const std::string folder = ContentFolder();
    WorldOptions options;
    options.contentDir = folder;
    World world(std::move(options));
    const std::vector<ContentError> faults =
        world.content().LoadSceneText(world, text, "scenes/Fuzzed.json");
    if (!faults.empty())
        return "rejected (" + std::to_string(faults.size()) +
               " faults; the first: " + faults.front().ToString().substr(0, 300) + ")";
    world.RunFrames(3);
    const std::vector<Ref<GameObject>> buttons = ObjectsWith<Button>(world);
    for (const Ref<GameObject>& o : buttons)
        if (GameObject* live = o.Get()) ClickButton(*live);
    const std::vector<Ref<GameObject>> targets = ObjectsWith<PointerEvents>(world);
    for (const Ref<GameObject>& o : targets) {
        if (GameObject* live = o.Get()) PointerDownOn(*live);
        if (GameObject* live = o.Get()) PointerUpOn(*live);
    }
    world.RunFrames(2);
    size_t warnings = 0, errors = 0;
    for (const LogLine& l : world.log()) {
        warnings += l.level == LogLevel::Warning;
        errors += l.level == LogLevel::Error;
    }
    return "loaded; " + std::to_string(buttons.size()) + " buttons clicked, " +
           std::to_string(targets.size()) + " pointer targets pressed; " +
           std::to_string(warnings) + " warnings, " + std::to_string(errors) + " errors logged";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunSceneInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
