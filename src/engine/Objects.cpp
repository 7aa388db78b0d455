// The platform's object API, carried out by the current world.
#include <algorithm>

#include "engine/Content.h"
#include "engine/World.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace {
// Looked up afresh on each call and not kept here, so a call acts on whichever world is current at
// that moment. The member functions of GameObject that use world_ stay with the object's own world
// instead.
World& W() {
    return World::Require("the game's object API");
}
}  // namespace

// Passes on a reference to the world's own list, not a snapshot. A caller that creates or destroys
// roots while looping over it should copy it first.
const std::vector<GameObject*>& SceneRoots() {
    return W().roots();
}

const std::vector<Component*>& ComponentsOfType(const TypeInfo& type) {
    return W().ComponentsOfType(type);
}

// Asks the registry and not the world, so a type can be looked up while no world exists.
const TypeInfo* FindTypeOf(std::type_index type) {
    return Registry::Get().FindType(type);
}

// --- Object --------------------------------------------------------------------------------

void Object::Destroy(Object* target, float delay) {
    if (target) W().Destroy(*target, delay);
}

void Object::DontDestroyOnLoad(GameObject& target) {
    W().MarkSurvivesLoad(target);
}

GameObject* Object::Instantiate(const Template& source, GameObject* parent) {
    return W().content().Instantiate(W(), source, parent);
}

GameObject* Object::Instantiate(const GameObject& original, GameObject* parent) {
    return W().content().Clone(W(), original, parent);
}

GameObject* Object::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, GameObject* parent) {
    // The copy is complete before it is placed, so whatever Clone runs on it still sees the
    // placement it was cloned with, not the position and rotation given here. A null copy is
    // returned as it is.
    GameObject* copy = W().content().Clone(W(), original, parent);
    if (copy) {
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(rotation);
    }
    return copy;
}

// --- Component -----------------------------------------------------------------------------

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
void Component::SetEnabled(bool value) {
    W().SetEnabled(*this, value);
}
bool Component::isActiveAndEnabled() const {
    return W().IsLive(*this);
}

// --- GameObject ----------------------------------------------------------------------------

void GameObject::SetName(std::string name) {
    world_->Rename(*this, std::move(name));
}

void GameObject::SetActive(bool value) {
    world_->SetActive(*this, value);
}

// Only the flag of the topmost ancestor is read. A child moved under another root therefore
// answers as that root does, whatever its own flag holds.
bool GameObject::survivesLoad() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->survivesLoad_;
}

// Builds the path from the root down by recursion, with a leading slash. A name shared by siblings
// gets a zero-based index among its namesakes only: for children Door, Lamp, Door of Room, the
// last gives same = 2 and index = 1, so "/Room/Door[1]", while the lamp is plain "/Room/Lamp". The
// index follows sibling order, so a path can change when a namesake is added or removed.
std::string GameObject::Path() const {
    std::string step = name_;
    const auto& siblings = parent_ ? parent_->children_ : world_->roots();
    int same = 0, index = 0;
    for (GameObject* s : siblings) {
        if (s->name_ != name_) continue;
        if (s == this) index = same;
        ++same;
    }
    // Every namesake is numbered once there are two, the first as [0], so no path of the group is
    // left without an index.
    if (same > 1) step += "[" + std::to_string(index) + "]";
    return (parent_ ? parent_->Path() : std::string()) + "/" + step;
}

// The first match in the order of components_ wins, and IsA lets a request for a base type find a
// derived component. The object keeps ownership of what is returned.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    Component* c = world_->AddComponentRaw(*this, type);
    // On an inactive object the new component is only attached, not activated. Null from
    // AddComponentRaw is passed on to the caller.
    if (c && activeInHierarchy_) world_->ActivateComponent(*c);
    return c;
}

// A slash anywhere makes the argument a path, so an object whose own name holds a slash is not
// looked up by name here.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = W().FindByPath(nameOrPath);
        // The path lookup can return inactive objects, as FindByPath below does, so they are
        // filtered out here.
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    return W().FindByName(nameOrPath);
}

GameObject* GameObject::FindByPath(std::string_view path) {
    return W().FindByPath(path);
}

// Collects every match and takes the first, so it costs the whole walk even when the first root
// has the tag.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    // Depth first, parents before children, in sibling order. The stack pops from its end, so
    // roots and children are pushed in reverse: with roots A and B, and children a1 and a2 under
    // A, the visits run A, a1, a2, B.
    std::vector<GameObject*> stack(W().roots().rbegin(), W().roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, since nothing below an inactive object can be active in the
        // hierarchy.
        if (!o->activeInHierarchy_) continue;
        if (o->tag_ == tag) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

GameObject* GameObject::Create(std::string name) {
    GameObject* o = W().CreateObject(std::move(name), nullptr, true);
    W().FinishCreation(*o);
    return o;
}

// --- Behaviour -----------------------------------------------------------------------------

void Behaviour::Invoke(std::string_view method, float delay) {
    // The negative rate marks a call that does not repeat.
    W().Invoke(*this, method, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    // Clamped so that a negative rate cannot be taken for the -1 of a single Invoke: -0.5 becomes
    // 0 and still repeats.
    W().Invoke(*this, method, delay, std::max(0.0f, rate));
}

void Behaviour::CancelInvoke(std::string_view method) {
    W().scheduler().Cancel(*this, method);
}
void Behaviour::CancelInvoke() {
    // An empty name stands for all of this behaviour's pending calls. IsInvoking and
    // StopAllRoutines use the same convention, so passing an empty string to the named overloads
    // has the same effect.
    W().scheduler().Cancel(*this, {});
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return W().scheduler().IsPending(*this, method);
}
bool Behaviour::IsInvoking() const {
    return W().scheduler().IsPending(*this, {});
}

void Behaviour::StartRoutine(Routine routine) {
    // Release gives up the Routine's ownership of the coroutine, so from here each path must
    // either destroy the handle or hand it to the world's routines. A null handle leaves nothing
    // to do.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!gameObject().activeInHierarchy()) {
        // Nobody else holds the released handle, so without this the coroutine's frame would leak.
        h.destroy();
        W().Log(LogLevel::Error, "StartRoutine: '" + gameObject().name() +
                                     "' is inactive, so the routine of " + type().name +
                                     " cannot run");
        return;
    }
    // Started under an empty name, unlike the overload below, which registers the method's name
    // for StopRoutine to match.
    W().routines().Start(*this, h, {});
}

void Behaviour::StartRoutine(std::string_view method, const Value& arg) {
    const MethodInfo* m = type().FindMethod(method);
    if (!m || !m->isRoutine) {
        W().Log(LogLevel::Error,
                "StartRoutine: " + type().name + " has no routine '" + std::string(method) + "'");
        return;
    }
    // Checked before m->routine creates the coroutine, so there is no handle to destroy on this
    // path.
    if (!gameObject().activeInHierarchy()) {
        W().Log(LogLevel::Error, "StartRoutine: '" + gameObject().name() +
                                     "' is inactive, so the routine '" + std::string(method) +
                                     "' cannot run");
        return;
    }
    W().routines().Start(*this, m->routine(this, arg).Release(), m->name);
}

void Behaviour::StopRoutine(std::string_view method) {
    W().routines().Stop(*this, method);
}
void Behaviour::StopAllRoutines() {
    W().routines().Stop(*this, {});
}

// --- Time, Application, Debug, SceneManager ------------------------------------------------

float Time::deltaTime() {
    return W().deltaTime();
}
float Time::unscaledDeltaTime() {
    return W().unscaledDeltaTime();
}
double Time::time() {
    return W().time();
}
double Time::unscaledTime() {
    return W().unscaledTime();
}
float Time::fixedDeltaTime() {
    // A constant of the engine: it needs no current world and does not vary with the time scale.
    return World::kFixedStep;
}
float Time::timeScale() {
    return W().timeScale();
}
void Time::SetTimeScale(float scale) {
    W().SetTimeScale(scale);
}
long Time::frameCount() {
    return W().frameCount();
}

Color RenderSettings::skyColor() {
    return W().skyColor;
}
void RenderSettings::SetSkyColor(Color sky) {
    W().skyColor = sky;
}
Color RenderSettings::sunColor() {
    return W().sunColor;
}
void RenderSettings::SetSunColor(Color sun) {
    W().sunColor = sun;
}

int Application::targetFrameRate() {
    return W().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    W().targetFrameRate = fps;
}
void Application::Quit() {
    // Only sets a flag, so the code after the call still runs.
    W().quitRequested = true;
}

int Screen::sleepTimeout() {
    return W().sleepTimeout;
}
void Screen::SetSleepTimeout(int seconds) {
    W().sleepTimeout = seconds;
}

void Debug::LogDebug(std::string_view line) {
    W().Log(LogLevel::Debug, line);
}
void Debug::Log(std::string_view line) {
    W().Log(LogLevel::Info, line);
}
void Debug::LogWarning(std::string_view line) {
    W().Log(LogLevel::Warning, line);
}
void Debug::LogError(std::string_view line) {
    W().Log(LogLevel::Error, line);
}

void SceneManager::LoadScene(std::string_view name) {
    W().RequestLoad(name);
}
void SceneManager::LoadScene(int buildIndex) {
    W().RequestLoad(buildIndex);
}
std::string SceneManager::GetActiveSceneName() {
    return W().activeScene();
}
int SceneManager::GetActiveSceneBuildIndex() {
    return W().activeSceneIndex();
}
int SceneManager::sceneCountInBuildSettings() {
    return int(W().content().buildScenes().size());
}
