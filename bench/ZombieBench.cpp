// The zombie mode under load: 200 zombies of the shipped template chasing the player across an
// open map with buildings, walking the navigation mesh as a crowd, while the player fires a
// hitscan weapon every frame: navigation, crowd steering, physics and ray casts together.
// Every zombie starts within its template's chase range of the player, and the bench states how
// many are chasing or attacking once it has run. Reported as simulated seconds per wall-clock
// second (timed round the frames, not by CPU time) and as the frame's cost per zombie. Beside it,
// the navigation mesh built from the shipped combat map's static colliders.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "BenchBehaviour.h"
#include "engine/World.h"
#include "kit/Kit.h"
#include "kit/Shooter.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"

namespace {

constexpr int kZombies = 200;
constexpr int kFramesPerIteration = 60;  // one simulated second at 60 frames a second

WorldOptions ShippedContent() {
    WorldOptions options;
    options.contentDir = std::string(HOUSEHOLD_SOURCE_DIR) + "/content";
    return options;
}

GameObject* Box(World& world, const std::string& name, Vector3 position, Vector3 size) {
    GameObject* o = world.CreateObject(name, nullptr);
    o->transform().localPosition = position;
    auto* box = static_cast<BoxCollider*>(world.AddComponentRaw(*o, TypeOf(typeid(BoxCollider))));
    box->size = size;
    box->center = {0, size.y / 2, 0};
    world.FinishCreation(*o);
    return o;
}

// The map, the player with a weapon that never runs dry, and the zombies on a ring round it.
void BuildArena(World& world) {
    Box(world, "Ground", {0, -1, 0}, {200, 1, 200});
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.785f;
        Box(world, "House" + std::to_string(i), {25 * std::cos(a), 0, 25 * std::sin(a)}, {6, 4, 6});
    }
    NavMesh::Build();

    GameObject* kit = world.CreateObject("Kit", nullptr);
    world.AddComponentRaw(*kit, TypeOf(typeid(NPCRegistry)));
    GameObject* body = world.CreateObject("Body", kit);
    world.AddComponentRaw(*body, TypeOf(typeid(Rigidbody)));
    auto* capsule = static_cast<CapsuleCollider*>(
        world.AddComponentRaw(*body, TypeOf(typeid(CapsuleCollider))));
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    auto* player = static_cast<FPSPlayer*>(world.AddComponentRaw(*body, TypeOf(typeid(FPSPlayer))));
    player->hitPoints = player->maxHitPoints = 1e9f;
    GameObject* eye = world.CreateObject("Eye", kit);
    world.AddComponentRaw(*eye, TypeOf(typeid(FirstPersonRig)));
    GameObject* gun = world.CreateObject("Gun", eye);
    auto* weapon = static_cast<FPSWeapon*>(world.AddComponentRaw(*gun, TypeOf(typeid(FPSWeapon))));
    weapon->damage = 0;  // every shot lands and reports, none kills
    weapon->fireRate = 0;
    weapon->spareBullets = -1;
    weapon->magazineSize = weapon->bulletsLeft = 1 << 30;
    auto* carried =
        static_cast<PlayerWeapons*>(world.AddComponentRaw(*eye, TypeOf(typeid(PlayerWeapons))));
    carried->weapons.push_back(weapon);
    world.FinishCreation(*kit);

    for (int i = 0; i < kZombies; ++i) {
        float a = float(i) * 6.2832f / kZombies;
        float r = 30 + float(i % 5) * 2;  // the template's chaseRange is 40
        GameObject* z = Object::Instantiate(Template{"zombie"});
        z->transform().SetPosition({r * std::cos(a), 0, r * std::sin(a)});
    }
    Input::SetButton("Fire1", true);
    Input::SetAxis("Mouse X", 0.2f);  // the player sweeps round, shooting
}

void BM_Zombie_Chase200(benchmark::State& state) {
    RegisterBenchTypes();
    World world(ShippedContent());
    BuildArena(world);
    world.RunFrames(120);  // everyone on the move
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.RunFrames(kFramesPerIteration);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = double(kFramesPerIteration) * double(state.iterations());
    // Chasing, or at the player and attacking (which an enemy does standing still).
    int engaged = 0;
    for (Enemy* enemy : Object::FindObjectsOfType<Enemy>())
        engaged += enemy->chasing || enemy->attacks > 0 ? 1 : 0;
    if (engaged < kZombies) state.SkipWithError("not every zombie is chasing the player");
    state.counters["engaged"] = engaged;
    state.counters["sim_per_wall"] = frames / 60.0 / wall;
    // Wall seconds per zombie per frame (printed with an SI prefix: 1.5u is 1.5 µs).
    state.counters["s_per_zombie_frame"] = wall / (frames * kZombies);
}
BENCHMARK(BM_Zombie_Chase200)->Unit(benchmark::kMillisecond);

void BM_Zombie_NavMeshBuildShippedMap(benchmark::State& state) {
    RegisterBenchTypes();
    World world(ShippedContent());
    world.RequestLoad("FPSGameplay");
    world.Step();
    world.Step();
    for (auto _ : state)
        if (!NavMesh::Build()) state.SkipWithError("the combat map has no walkable ground");
    state.counters["polygons"] = NavMesh::polygonCount();
}
BENCHMARK(BM_Zombie_NavMeshBuildShippedMap)->Unit(benchmark::kMillisecond);

}  // namespace
