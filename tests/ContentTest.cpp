// The content loader: scene and template documents, references, assets, faults, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "platform/Registry.h"

namespace {

// Every LoaderProbe hook appends here, whichever World its object lives in. The list outlives any
// single World, so it has to be emptied before each stretch of loading or copying whose hook order
// a test compares.
std::vector<std::string> events;

enum class Mood { Calm, Angry };

// A plain value type, neither an object nor a component. Its marker is a reference inside a record
// inside an array, so loading and cloning both have to reach that deep to set it.
struct Waypoint {
    std::string label;
    Vector3 at{0, 0, 0};
    Ref<GameObject> marker;
};

// Every kind of field a scene can fill, and hooks that note the order they run in.
class LoaderProbe : public Behaviour {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    Mood mood = Mood::Calm;
    Color tint;
    // The identity rotation, with the scalar part first. A document writes the scalar part last,
    // so "turn": [0, 0, 0, 1] reads as this same value.
    Quaternion turn{1, 0, 0, 0};
    Ref<GameObject> target;
    Ref<LoaderProbe> partner;
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> targets;
    std::vector<Waypoint> route;
    Asset<AudioClip> clip;
    Asset<Sprite> icon;
    Asset<Mesh> mesh;
    Asset<TimelineAsset> timeline;
    Asset<Template> spawn;
    EventList onFire;
    // These last three members are not registered as fields. They change only through Hit, HitBy
    // and Point, which lets a test tell which object an event call reached and with what argument.
    int hits = 0;
    // Starts at -1 so that a HitBy call is visible: the event in the Good scene passes 4.
    int lastArg = -1;
    GameObject* lastObject = nullptr;

    // Adds the target's name when the reference is set, so the log also shows whether references
    // were filled in before the hook ran. A probe on First aimed at Third logs "First:Awake
    // target=Third", and one without a target logs only ":Awake" after its object's name.
    void Awake() override {
        events.push_back(gameObject().name() + ":Awake" +
                         (target ? " target=" + target->name() : std::string()));
    }
    void OnEnable() override { events.push_back(gameObject().name() + ":OnEnable"); }
    void Hit() { ++hits; }
    void HitBy(int n) { lastArg = n; }
    void Point(GameObject* o) { lastObject = o; }
};

// Adds nothing of its own. It gives the tests a real subtype, so a LoaderProbe reference can ask
// for it with "#LoaderProbeChild" and GetComponent can tell it from a plain probe on the same
// object.
class LoaderProbeChild : public LoaderProbe {};

// The pure virtual method means no instance can be made, yet the type is registered by name. A
// scene that uses it must get the "abstract type" fault rather than the one for an unknown type.
class LoaderAbstract : public Behaviour {
public:
    virtual void Act() = 0;
};

// Its one field is registered as Required. Leaving the key out is a fault, but null is an accepted
// value, as the expected message "(a scene path or null)" shows.
class LoaderNeed : public Behaviour {
public:
    Ref<GameObject> must;
};

// The Registry is a single shared instance, while SetUp calls this before each test. The
// function-local static runs the lambda on the first call only, so no type is registered twice.
void RegisterLoaderTypes() {
    static const bool done = [] {
        // The scene texts also use Animator, Button and PointerEvents, which the lines below do
        // not register, so the application's own types have to be in the Registry as well.
        RegisterAllTypes();
        Registry& r = Registry::Get();
        // The strings are the spellings a document may use, and the first argument is the name a
        // fault shows: "expected one of Calm, Angry (LoaderProbe.Mood)".
        r.Enum<Mood>("LoaderProbe.Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        // Only label is Required. A route entry {"label": "end"} loads with its marker null, while
        // {"at": [0, 0, 0]} is a fault placed at the entry itself, route[0], because the missing
        // key has no place of its own.
        r.Record<Waypoint>("LoaderWaypoint")
            .Field("label", &Waypoint::label, Required)
            .Field("at", &Waypoint::at)
            .Field("marker", &Waypoint::marker);
        // The field strings are the keys a component takes in a document and reappear in fault
        // places, so renaming one breaks both the scene texts and the expected places. The method
        // strings are called with the type name in front, as in "LoaderProbe.HitBy".
        r.Class<LoaderProbe>("LoaderProbe")
            .Base<Behaviour>()
            .Field("count", &LoaderProbe::count)
            .Field("speed", &LoaderProbe::speed)
            .Field("label", &LoaderProbe::label)
            .Field("mood", &LoaderProbe::mood)
            .Field("tint", &LoaderProbe::tint)
            .Field("turn", &LoaderProbe::turn)
            .Field("target", &LoaderProbe::target)
            .Field("partner", &LoaderProbe::partner)
            .Field("anchor", &LoaderProbe::anchor)
            .Field("targets", &LoaderProbe::targets)
            .Field("route", &LoaderProbe::route)
            .Field("clip", &LoaderProbe::clip)
            .Field("icon", &LoaderProbe::icon)
            .Field("mesh", &LoaderProbe::mesh)
            .Field("timeline", &LoaderProbe::timeline)
            .Field("spawn", &LoaderProbe::spawn)
            .Field("onFire", &LoaderProbe::onFire)
            .Method("Hit", &LoaderProbe::Hit)
            .Method("HitBy", &LoaderProbe::HitBy)
            .Method("Point", &LoaderProbe::Point);
        // The Base link is what lets a partner field, declared for LoaderProbe, accept this type.
        // LoaderNeed has no such link and is refused with "'LoaderNeed' is not a LoaderProbe".
        r.Class<LoaderProbeChild>("LoaderProbeChild").Base<LoaderProbe>();
        r.Class<LoaderAbstract>("LoaderAbstract").Base<Behaviour>();
        r.Class<LoaderNeed>("LoaderNeed")
            .Base<Behaviour>()
            .Field("must", &LoaderNeed::must, Required);
        return true;
    }();
    (void)done;
}

// The build has to define HOUSEHOLD_SOURCE_DIR. Starting from the source folder makes the fixture
// paths independent of the directory the tests are run from.
const std::string kFixtures = std::string(HOUSEHOLD_SOURCE_DIR) + "/tests/content/";

// The argument is pasted in unchecked as the inside of the array, so it can be several objects
// with commas between them or something that is no object at all: Scene("3") gives "objects": [3].
std::string Scene(const std::string& objects) {
    return R"({"scene": "T", "objects": [)" + objects + "]}";
}

// One object "A" with a LoaderProbe holding `fields`.
std::string ProbeScene(const std::string& fields, const std::string& more = "") {
    // The comma before the fields is written only when there are some, which keeps the JSON valid
    // for an empty string. The second argument follows A's closing brace and must bring its own
    // comma: passing , {"name": "B"} puts a second root object after A.
    return Scene(R"({"name": "A", "components": [{"type": "LoaderProbe")" +
                 (fields.empty() ? "" : ", " + fields) + "}]}" + more);
}

// Builds from the inside out, each pass wrapping the text so far in one more parent. The result is
// depth + 1 objects deep, so Nested(70) has 70 objects named N around one Leaf.
std::string Nested(int depth) {
    std::string text = R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) text = R"({"name": "N", "children": [)" + text + "]}";
    return text;
}

// Looks in World::Current(), not in a world passed to it, so the test's World must be the current
// one. A missing object and a missing component both give null, so a single ASSERT_TRUE covers the
// two.
template <class T>
T* Find(const std::string& path) {
    GameObject* o = World::Current()->FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
}

// Starts each fault on a line of its own, for use in the message of a failed check.
std::string Faults(const std::vector<ContentError>& faults) {
    std::string s;
    for (const ContentError& f : faults) s += "\n  " + f.ToString();
    return s;
}

// Holds no World, because the tests need different options and some make a new one for each case.
// SetUp registers the types before a test body can build a World or load a scene that names them.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLoaderTypes();
        events.clear();
    }
};

// One row of the table of bad inputs. The place must match exactly, while the message needs only
// to occur within the fault's message; the name serves just to label a failure.
struct BadScene {
    const char* name;
    std::string text;
    // Usually a path through the document, and empty when the document as a whole is at fault.
    // Text that cannot be parsed gets a line and column instead: in the syntax case the fourth
    // line is four spaces and then {"name": }, which puts the stray brace in column 14.
    std::string place;
    std::string message;  // contained in the fault's message
};

// Loading is all or nothing: one fault anywhere means no object stays and no hook runs. The event
// cases at the end are found while loading, before anything is invoked. With two buttons that
// click each other, the search leaves A's onClick through /B Button.Click and returns through /A
// Button.Click. In the pointer case the side call to /Q leads nowhere and is left out of the
// reported route.
TEST_F(ContentTest, EachBadInputIsAFaultAtItsPlaceAndNothingLoads) {
    // The limit is 64 levels. objects[0] is level 1 and each ".children[0]" goes one deeper, so 64
    // of them name level 65, the first object past the limit. Nested(70) is 71 deep, and the
    // levels below that point play no part in the expected place.
    std::string deepObjects = "objects[0]";
    for (int i = 0; i < 64; ++i) deepObjects += ".children[0]";
    // The outermost array is level 1 and has an empty path, so 255 steps lead to the 256th array.
    // This fault is therefore placed at the last level within the limit, unlike the one for
    // objects, which names the first level beyond it.
    std::string deepArrays;
    for (int i = 0; i < 255; ++i) deepArrays += "[0]";
    // The large numbers each cross a different boundary. 4294967298 is 2^32 + 2 and would become 2
    // if cut down to 32 bits. 18446744073709551615 is 2^64 - 1, too big even for a signed 64-bit
    // integer, and is reported as "a number". 1e300 fits a double but not a float, so it is a
    // fault of the field, while 1e400 does not fit a double either and is reported by line and
    // column.
    const std::vector<BadScene> cases = {
        {"syntax", "{\n  \"scene\": \"T\",\n  \"objects\": [\n    {\"name\": }\n  ]\n}",
         "line 4, column 14", "malformed JSON: syntax error while parsing value"},
        {"duplicate key", R"({"scene": "T", "scene": "U", "objects": []})", "scene",
         "duplicate key 'scene'"},
        {"json too deep", std::string(300, '[') + std::string(300, ']'), deepArrays,
         "nested deeper than 256 levels"},
        {"not an object", "[]", "", "expected a scene (an object), found an array"},
        {"unknown scene key", R"({"scene": "T", "objects": [], "lights": 1})", "lights",
         "unknown key of a scene (expected scene, objects)"},
        {"scene name type", R"({"scene": 3, "objects": []})", "scene",
         "expected the scene's name, found an integer"},
        {"no objects", R"({"scene": "T"})", "", "missing required key 'objects'"},
        {"objects not array", R"({"scene": "T", "objects": {}})", "objects",
         "expected an array of objects, found an object"},
        {"object not object", Scene("3"), "objects[0]", "expected an object"},
        {"no name", Scene(R"({"tag": "Player"})"), "objects[0]", "missing required key 'name'"},
        {"name type", Scene(R"({"name": 4})"), "objects[0].name",
         "expected the object's name, found an integer"},
        {"name with slash", Scene(R"({"name": "a/b"})"), "objects[0].name",
         "a name cannot contain '/'"},
        {"unknown object key", Scene(R"({"name": "A", "colour": [1, 1, 1]})"), "objects[0].colour",
         "unknown key of an object (expected name, tag, position, rotation, scale, survivesLoad, "
         "active, components, children)"},
        {"unknown template entry key", Scene(R"({"template": "nope", "colour": 1})"),
         "objects[0].colour",
         "unknown key of a template entry (expected template, name, tag, position, rotation, "
         "scale, survivesLoad, active, overrides)"},
        {"active type", Scene(R"({"name": "A", "active": "yes"})"), "objects[0].active",
         "expected true or false, found a string"},
        {"position size", Scene(R"({"name": "A", "position": [1, 2]})"), "objects[0].position",
         "expected an array of 3 numbers, found an array of 2"},
        {"rotation element", Scene(R"({"name": "A", "rotation": [0, "90", 0]})"),
         "objects[0].rotation[1]", "expected a number, found a string"},
        {"child survives",
         Scene(R"({"name": "A", "children": [{"name": "B", "survivesLoad": true}]})"),
         "objects[0].children[0].survivesLoad", "only a root object can survive scene loads"},
        {"too deep", Scene(Nested(70)), deepObjects, "objects nested deeper than 64 levels"},
        {"component type missing", Scene(R"({"name": "A", "components": [{"count": 1}]})"),
         "objects[0].components[0]", "missing required key 'type'"},
        {"unknown component", Scene(R"({"name": "A", "components": [{"type": "Nope"}]})"),
         "objects[0].components[0].type", "unknown component type 'Nope'"},
        {"transform component", Scene(R"({"name": "A", "components": [{"type": "Transform"}]})"),
         "objects[0].components[0].type", "every object has its Transform already"},
        {"abstract component",
         Scene(R"({"name": "A", "components": [{"type": "LoaderAbstract"}]})"),
         "objects[0].components[0].type",
         "'LoaderAbstract' cannot be added: it is an abstract type"},
        {"record as component",
         Scene(R"({"name": "A", "components": [{"type": "LoaderWaypoint"}]})"),
         "objects[0].components[0].type", "'LoaderWaypoint' is a record type, not a component"},
        {"unknown field", ProbeScene(R"("sped": 2)"), "objects[0].components[0].sped",
         "unknown field of LoaderProbe"},
        {"int field", ProbeScene(R"("count": "many")"), "objects[0].components[0].count",
         "expected an integer, found a string"},
        {"int field fraction", ProbeScene(R"("count": 1.5)"), "objects[0].components[0].count",
         "expected an integer, found a number"},
        {"int field too large", ProbeScene(R"("count": 4294967298)"),
         "objects[0].components[0].count",
         "expected an integer from -2147483648 to 2147483647, found 4294967298"},
        {"int field past int64", ProbeScene(R"("count": 18446744073709551615)"),
         "objects[0].components[0].count", "expected an integer, found a number"},
        {"number past a double", "{\"scene\": \"T\",\n \"objects\": [1e400]}", "line 2, column 18",
         "the number 1e400 is out of range"},
        {"float field too large", ProbeScene(R"("speed": 1e300)"), "objects[0].components[0].speed",
         "expected a number a float can hold (within 3.4e38), found 1e+300"},
        {"vector element too large", Scene(R"({"name": "A", "scale": [1, 1, -1e39]})"),
         "objects[0].scale[2]", "expected a number a float can hold"},
        {"runtime int field too large",
         Scene(R"({"name": "A", "components": [{"type": "Animator", "layers": 4294967297}]})"),
         "objects[0].components[0].layers", "expected an integer from"},
        {"enabled type", ProbeScene(R"("enabled": 1)"), "objects[0].components[0].enabled",
         "expected true or false, found an integer"},
        {"enum name", ProbeScene(R"("mood": "Sleepy")"), "objects[0].components[0].mood",
         "expected one of Calm, Angry (LoaderProbe.Mood), found \"Sleepy\""},
        {"colour size", ProbeScene(R"("tint": [1, 0])"), "objects[0].components[0].tint",
         "expected an array of 4 numbers, found an array of 2"},
        {"path type", ProbeScene(R"("target": 5)"), "objects[0].components[0].target",
         "expected a scene path or null, found an integer"},
        {"no root object", ProbeScene(R"("target": "/Missing")"), "objects[0].components[0].target",
         "no object at '/Missing': the scene root has no child 'Missing'"},
        {"no child", ProbeScene(R"("target": "/A/B")"), "objects[0].components[0].target",
         "no object at '/A/B': '/A' has no child 'B'"},
        {"sibling index", ProbeScene(R"("target": "/A[2]")"), "objects[0].components[0].target",
         "the scene root has 1 child named 'A', so no 'A[2]'"},
        {"bad step", ProbeScene(R"("target": "/A[x]")"), "objects[0].components[0].target",
         "'A[x]' is not a path step"},
        {"array element", ProbeScene(R"("targets": ["/A", "/Gone"])"),
         "objects[0].components[0].targets[1]", "no object at '/Gone'"},
        {"no such component", ProbeScene(R"("partner": "/B")", R"(, {"name": "B"})"),
         "objects[0].components[0].partner", "'/B' has no LoaderProbe component"},
        {"explicit type not a subtype", ProbeScene(R"("partner": "/A#LoaderNeed")"),
         "objects[0].components[0].partner", "'LoaderNeed' is not a LoaderProbe"},
        {"explicit type unknown", ProbeScene(R"("partner": "/A#Zzz")"),
         "objects[0].components[0].partner", "unknown component type 'Zzz' in '/A#Zzz'"},
        {"explicit type absent", ProbeScene(R"("partner": "/A#LoaderProbeChild")"),
         "objects[0].components[0].partner", "'/A' has no LoaderProbeChild component"},
        {"required field", Scene(R"({"name": "A", "components": [{"type": "LoaderNeed"}]})"),
         "objects[0].components[0]", "missing required field 'must' (a scene path or null)"},
        {"required record field", ProbeScene(R"("route": [{"at": [0, 0, 0]}])"),
         "objects[0].components[0].route[0]", "missing required field 'label'"},
        {"unknown record field", ProbeScene(R"("route": [{"label": "a", "lable": 1}])"),
         "objects[0].components[0].route[0].lable", "unknown field of LoaderWaypoint"},
        {"record type", ProbeScene(R"("route": [7])"), "objects[0].components[0].route[0]",
         "expected an object (LoaderWaypoint), found an integer"},
        {"event method", ProbeScene(R"("onFire": [{"target": "/A", "call": "LoaderProbe.Nope"}])"),
         "objects[0].components[0].onFire[0].call", "LoaderProbe has no method 'Nope'"},
        {"event argument",
         ProbeScene(R"("onFire": [{"target": "/A", "call": "LoaderProbe.HitBy", "arg": "x"}])"),
         "objects[0].components[0].onFire[0].arg", "takes an integer argument, found a string"},
        {"event key",
         ProbeScene(R"("onFire": [{"target": "/A", "call": "LoaderProbe.Hit", "when": 1}])"),
         "objects[0].components[0].onFire[0].when",
         "unknown key of an event (expected target, call, arg)"},
        {"inline timeline key", ProbeScene(R"("timeline": {"duration": 1, "loop": true})"),
         "objects[0].components[0].timeline.loop",
         "unknown key of a timeline (expected name, duration, tracks)"},
        {"event target", ProbeScene(R"("onFire": [{"target": "/Q", "call": "LoaderProbe.Hit"}])"),
         "objects[0].components[0].onFire[0].target", "no object at '/Q'"},
        {"audio name", ProbeScene(R"("clip": "nothing")"), "objects[0].components[0].clip",
         "no audio clip 'nothing' (no file audio/nothing.* and none declared inline)"},
        {"inline audio length", ProbeScene(R"("clip": {"name": "c", "length": -1})"),
         "objects[0].components[0].clip.length", "expected a length of 0 or more seconds"},
        {"inline sprite name", ProbeScene(R"("icon": {"size": [1, 1]})"),
         "objects[0].components[0].icon", "missing required key 'name'"},
        {"inline sprite key", ProbeScene(R"("icon": {"name": "i", "colour": 1})"),
         "objects[0].components[0].icon.colour", "unknown key of a sprite (expected name, size)"},
        {"mesh name", ProbeScene(R"("mesh": "pyramid")"), "objects[0].components[0].mesh",
         "not a built-in mesh (cube, sphere, capsule, cylinder, plane, cone, torus)"},
        {"asset type", ProbeScene(R"("mesh": 3)"), "objects[0].components[0].mesh",
         "expected a mesh name"},
        {"timeline duration", ProbeScene(R"("timeline": {"tracks": []})"),
         "objects[0].components[0].timeline", "missing required key 'duration'"},
        {"template asset", ProbeScene(R"("spawn": "nope")"), "objects[0].components[0].spawn",
         "no template 'nope' (no file templates/nope.json)"},
        {"template entry", Scene(R"({"template": "nope", "name": "X"})"), "objects[0].template",
         "no template 'nope'"},
        {"a click that clicks itself", Scene(R"({"name": "A", "components": [{"type": "Button",
                   "onClick": [{"target": "/A", "call": "Button.Click"}]}]})"),
         "objects[0].components[0].onClick",
         "the event reaches itself again through /A Button.Click; it would run without end"},
        {"two buttons that click each other",
         Scene(R"({"name": "A", "components": [{"type": "Button",
                   "onClick": [{"target": "/B", "call": "Button.Click"}]}]},
                  {"name": "B", "components": [{"type": "Button",
                   "onClick": [{"target": "/A", "call": "Button.Click"}]}]})"),
         "objects[0].components[0].onClick",
         "reaches itself again through /B Button.Click, then /A Button.Click;"},
        {"a press and a release that set each other off",
         Scene(R"({"name": "P", "components": [{"type": "PointerEvents",
                   "onPointerDown": [{"target": "/P", "call": "PointerEvents.PointerUp"}],
                   "onPointerUp": [{"target": "/Q", "call": "Button.Click"},
                                   {"target": "/P", "call": "PointerEvents.PointerDown"}]}]},
                  {"name": "Q", "components": [{"type": "Button"}]})"),
         "objects[0].components[0].onPointerDown",
         "through /P PointerEvents.PointerUp, then /P PointerEvents.PointerDown;"},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a hook that ran in one case cannot fail the check in the
        // next.
        events.clear();
        // A new World for each case, so objects or inline assets from one case cannot affect
        // another.
        World world;
        // The text is handed over directly. The last argument only supplies the file name that the
        // faults carry, and no such file is opened for it.
        std::vector<ContentError> faults =
            world.content().LoadSceneText(world, c.text, "scenes/Bad.json");
        // One matching fault is enough. A case may produce others as well, and the failure message
        // lists them all.
        bool found = false;
        for (const ContentError& f : faults)
            found = found || (f.file == "scenes/Bad.json" && f.place == c.place &&
                              f.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "wanted " << c.place << ": " << c.message << "; got"
                           << Faults(faults);
        // Many of the cases contain an object that is valid in itself, such as A holding a bad
        // path, so this also checks that the good parts are dropped with the bad.
        EXPECT_TRUE(world.roots().empty());
        EXPECT_TRUE(events.empty());
    }
}

// The raw string passes the backslashes on to the JSON parser, which turns them into a real
// control character and a real line break inside the key. ToString has to write them as visible
// escapes again, or the fault would spread over two lines.
TEST_F(ContentTest, AFaultShowsControlCharactersEscaped) {
    World world;
    std::vector<ContentError> faults =
        world.content().LoadSceneText(world, ProbeScene(R"("sp\u0001ed\n": 2)"), "scenes/Bad.json");
    // Has to be an ASSERT, since the next statement reads faults[0].
    ASSERT_EQ(faults.size(), 1u) << Faults(faults);
    EXPECT_EQ(faults[0].ToString(),
              "scenes/Bad.json: objects[0].components[0].sp\\u0001ed\\n: unknown field of "
              "LoaderProbe");
}

TEST_F(ContentTest, EveryFaultOfAFileIsReportedNotJustTheFirst) {
    World world;
    auto faults = world.content().LoadSceneText(
        world, Scene(R"({"name": "A", "active": 1, "components": [{"type": "LoaderProbe",
                  "count": "x", "target": "/Gone", "route": [{}]}]},
                 {"name": "B", "components": [{"type": "Nope"}], "children": [{"name": 2}]})"),
        "scenes/Many.json");
    std::vector<std::string> places;
    for (const ContentError& f : faults) places.push_back(f.place);
    // The order shows two passes over the file. Object keys, component types and names are checked
    // first for the whole tree, then component fields, which is why both faults under objects[1]
    // come before the field faults under objects[0]. A path such as "/Gone" can be judged only
    // when all the objects are known.
    EXPECT_EQ(places, (std::vector<std::string>{
                          "objects[0].active", "objects[1].components[0].type",
                          "objects[1].children[0].name", "objects[0].components[0].count",
                          "objects[0].components[0].target", "objects[0].components[0].route[0]"}))
        << Faults(faults);
    EXPECT_EQ(faults[0].ToString(),
              "scenes/Many.json: objects[0].active: expected true or false, found an integer");
}

TEST_F(ContentTest, ASceneReadsEveryKindOfFieldAndResolvesReferencesAnywhere) {
    World world;
    // Hub comes first, so its paths under /Rows refer to objects further on in the document. The
    // two children share the name Row and are told apart by an index that counts from 0 among
    // siblings of that name. Row[0] carries a plain probe as well as the child type, so
    // "#LoaderProbeChild" is needed to say which one partner means.
    auto faults = world.content().LoadSceneText(world, R"({"scene": "Good", "objects": [
        {"name": "Hub", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2],
         "components": [{"type": "LoaderProbe", "count": 3, "speed": 2.5, "label": "hub",
                         "mood": "Angry", "tint": [1, 0, 0, 0.5], "turn": [0, 0, 0, 1],
                         "target": "/Rows/Row[1]", "partner": "/Rows/Row[0]#LoaderProbeChild",
                         "anchor": "/Rows", "targets": ["/Rows/Row[0]", null, "/Hub"],
                         "route": [{"label": "start", "at": [1, 0, 0], "marker": "/Rows"},
                                   {"label": "end"}],
                         "clip": {"name": "pop", "length": 0.2},
                         "icon": {"name": "lock", "size": [64, 32]},
                         "mesh": "capsule", "timeline": {"duration": 5},
                         "onFire": [{"target": "/Rows/Row[1]", "call": "LoaderProbe.HitBy", "arg": 4},
                                    {"target": "/Hub", "call": "LoaderProbe.Point", "arg": "/Rows"},
                                    {"target": "/Rows", "call": "GameObject.SetActive", "arg": false}]}]},
        {"name": "Rows", "children": [
            {"name": "Row", "components": [{"type": "LoaderProbe", "target": "/Hub"},
                                           {"type": "LoaderProbeChild", "enabled": false}]},
            {"name": "Row", "active": false,
             "components": [{"type": "LoaderProbe", "partner": "/Hub"}]}]}]})",
                                                "scenes/Good.json");
    ASSERT_TRUE(faults.empty()) << Faults(faults);

    auto* hub = Find<LoaderProbe>("/Hub");
    GameObject* row0 = world.FindByPath("/Rows/Row[0]");
    GameObject* row1 = world.FindByPath("/Rows/Row[1]");
    ASSERT_TRUE(hub && row0 && row1);
    EXPECT_EQ(hub->gameObject().tag(), "Player");
    EXPECT_EQ(hub->transform().localPosition, Vector3(1, 2, 3));
    // Compared with a tolerance, because the angle is computed back from the stored rotation and
    // may be off by rounding.
    EXPECT_NEAR(hub->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(hub->transform().localScale, Vector3(2, 2, 2));
    EXPECT_EQ(hub->count, 3);
    EXPECT_FLOAT_EQ(hub->speed, 2.5f);
    EXPECT_EQ(hub->label, "hub");
    EXPECT_EQ(hub->mood, Mood::Angry);
    EXPECT_EQ(hub->tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(hub->turn, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(hub->target.Get(), row1);
    // Must be the second probe on Row[0]. That component is also disabled, which does not keep a
    // reference from resolving to it.
    EXPECT_EQ(hub->partner.Get(), row0->GetComponent<LoaderProbeChild>());
    EXPECT_EQ(hub->anchor.Get(), &world.FindByPath("/Rows")->transform());
    ASSERT_EQ(hub->targets.size(), 3u);
    EXPECT_EQ(hub->targets[0].Get(), row0);
    // A null in the array keeps its slot, so the size stays 3 and the element after it does not
    // move up.
    EXPECT_FALSE(hub->targets[1]);
    EXPECT_EQ(hub->targets[2].Get(), &hub->gameObject());
    ASSERT_EQ(hub->route.size(), 2u);
    EXPECT_EQ(hub->route[0].label, "start");
    EXPECT_EQ(hub->route[0].at, Vector3(1, 0, 0));
    EXPECT_EQ(hub->route[0].marker.Get(), world.FindByPath("/Rows"));
    EXPECT_FALSE(hub->route[1].marker);
    ASSERT_TRUE(hub->clip && hub->icon && hub->mesh && hub->timeline);
    EXPECT_EQ(hub->clip->name, "pop");
    EXPECT_FLOAT_EQ(hub->clip->length, 0.2f);
    EXPECT_EQ(hub->icon->size, Vector2(64, 32));
    EXPECT_EQ(hub->mesh->name, "capsule");
    EXPECT_DOUBLE_EQ(hub->timeline->duration, 5);
    // An asset declared inline is also entered in the library under its name, so looking up "pop"
    // finds the same clip the field holds.
    EXPECT_EQ(world.content().FindAsset(AssetKind::AudioClip, "pop"), hub->clip);

    // A backward reference and one into an inactive object both resolve.
    EXPECT_EQ(row0->GetComponent<LoaderProbe>()->target.Get(), &hub->gameObject());
    EXPECT_EQ(row1->GetComponent<LoaderProbe>()->partner.Get(), hub);
    EXPECT_FALSE(row0->GetComponent<LoaderProbeChild>()->enabled());

    // The three entries carry an integer, an object given by its path, and a bool for a method of
    // GameObject itself. Row[1] is inactive and still receives its call, so an event does not need
    // an active target.
    hub->onFire.Invoke();
    EXPECT_EQ(row1->GetComponent<LoaderProbe>()->lastArg, 4);
    EXPECT_EQ(hub->lastObject, world.FindByPath("/Rows"));
    EXPECT_FALSE(world.FindByPath("/Rows")->activeSelf());
}

TEST_F(ContentTest, ObjectsWakeInDocumentOrderWithEveryReferenceAlreadySet) {
    World world;
    auto faults = world.content().LoadSceneText(world, Scene(R"(
        {"name": "First", "components": [{"type": "LoaderProbe", "target": "/Third"}],
         "children": [{"name": "Child", "components": [{"type": "LoaderProbe"}]},
                      {"name": "Asleep", "active": false, "components": [{"type": "LoaderProbe"}]}]},
        {"name": "Second", "components": [{"type": "LoaderProbe", "enabled": false},
                                          {"type": "LoaderProbe", "target": "/First/Child"}]},
        {"name": "Third", "components": [{"type": "LoaderProbe"}]})"),
                                                "scenes/Order.json");
    ASSERT_TRUE(faults.empty()) << Faults(faults);
    // Objects wake depth first, parents before children, in document order. Each component gets
    // Awake and then at once OnEnable before the next component's turn. The disabled probe on
    // Second gets Awake but no OnEnable, and Asleep, being inactive, gets neither. First can
    // already name Third, although Third wakes last, because references are set before any hook
    // runs.
    EXPECT_EQ(events, (std::vector<std::string>{"First:Awake target=Third", "First:OnEnable",
                                                "Child:Awake", "Child:OnEnable", "Second:Awake",
                                                "Second:Awake target=Child", "Second:OnEnable",
                                                "Third:Awake", "Third:OnEnable"}));
}

TEST_F(ContentTest, TemplatesResolveInsideEachInstanceAndTakeOverrides) {
    WorldOptions options;
    options.contentDir = kFixtures + "loader";
    World world(options);
    // Problems met while the content folder is opened are collected in setupErrors() instead of
    // being thrown, so they are checked before any scene is loaded from it.
    ASSERT_TRUE(world.content().setupErrors().empty()) << Faults(world.content().setupErrors());
    auto faults = world.content().LoadScene(world, "Templated");
    ASSERT_TRUE(faults.empty()) << Faults(faults);

    auto* left = Find<LoaderProbe>("/Left");
    auto* right = Find<LoaderProbe>("/Right");
    ASSERT_TRUE(left && right);
    GameObject* leftLabel = world.FindByPath("/Left/Label");
    GameObject* rightLabel = world.FindByPath("/Right/Label");
    // Left and Right hold the same kind of reference, but each must point at the Label in its own
    // instance. A path resolved just once for the template would make the two share one object.
    EXPECT_EQ(left->target.Get(), leftLabel);
    EXPECT_EQ(left->partner.Get(), left);
    EXPECT_EQ(right->target.Get(), rightLabel);
    EXPECT_EQ(leftLabel->GetComponent<LoaderProbe>()->target.Get(), &left->gameObject());
    EXPECT_EQ(left->transform().localPosition, Vector3(-2, 0, 0));
    EXPECT_EQ(left->label, "panel");

    EXPECT_EQ(right->gameObject().tag(), "Finish");
    EXPECT_EQ(right->count, 7);
    EXPECT_EQ(rightLabel->GetComponent<LoaderProbe>()->label, "right");
    // An override can also aim a reference out of the instance, at an object of the surrounding
    // scene.
    EXPECT_EQ(rightLabel->GetComponent<LoaderProbe>()->target.Get(), world.FindByPath("/Manager"));
    EXPECT_EQ(world.FindByPath("/Right/Icon"), nullptr);
    GameObject* picture = world.FindByPath("/Right/Picture");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->activeSelf());
    ASSERT_TRUE(picture->GetComponent<LoaderProbe>()->icon);
    EXPECT_EQ(picture->GetComponent<LoaderProbe>()->icon->size, Vector2(32, 16));

    // An instance takes children and components of its own, after the template's; their paths
    // are tried from the instance's root first, and the other instance has none of them.
    const auto& rightProbes = right->gameObject().components();
    ASSERT_EQ(rightProbes.size(), 3u);  // Transform, the template's probe, the added one
    // Taken by index, because GetComponent would return the template's probe, which comes first.
    // The cast is needed since the list holds its components by a base type.
    auto* added = dynamic_cast<LoaderProbe*>(rightProbes[2].get());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->label, "added");
    EXPECT_EQ(added->target.Get(), world.FindByPath("/Manager"));
    GameObject* tassel = world.FindByPath("/Right/Label/Tassel");
    ASSERT_TRUE(tassel);
    EXPECT_EQ(tassel->GetComponent<LoaderProbe>()->target.Get(), rightLabel);
    EXPECT_EQ(rightLabel->transform().childCount(), 2);
    EXPECT_EQ(Find<LoaderProbe>("/Right/Label/Medal/Label")->label, "badge");
    EXPECT_TRUE(world.FindByPath("/Right/Label/Medal")->activeInHierarchy());
    EXPECT_EQ(leftLabel->transform().childCount(), 0);
    // The Transform and the template's own probe. What the scene adds to Right must go into that
    // instance alone and not into the template that Left is built from.
    EXPECT_EQ(left->gameObject().components().size(), 2u);

    // A template built on another template, placed inactive by its scene entry.
    GameObject* badge = world.FindByPath("/Badge");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(Find<LoaderProbe>("/Badge/Label")->label, "badge");
    EXPECT_EQ(Find<LoaderProbe>("/Badge")->target.Get(), world.FindByPath("/Badge/Label"));

    auto* manager = Find<LoaderProbe>("/Manager");
    ASSERT_EQ(manager->targets.size(), 2u);
    // The opposite direction: an object of the scene refers to objects inside the instances, so
    // those have to exist before the scene's own paths are resolved.
    EXPECT_EQ(manager->targets[0].Get(), leftLabel);
    EXPECT_EQ(manager->targets[1].Get(), rightLabel);

    // From code: each instance refers to its own objects.
    Template panel;
    // Only the name is filled in. Instantiate uses it to find the template's content in the
    // library.
    panel.name = "panel";
    GameObject* one = Object::Instantiate(panel, &manager->gameObject());
    GameObject* two = Object::Instantiate(panel);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->parent(), &manager->gameObject());
    for (GameObject* instance : {one, two}) {
        // Searched from the instance's own transform, so each copy is compared with its own Label
        // and not with one found by a path from the scene root.
        Transform* label = instance->transform().Find("Label");
        ASSERT_TRUE(label);
        EXPECT_EQ(instance->GetComponent<LoaderProbe>()->target.Get(), &label->gameObject());
    }
    EXPECT_TRUE(one->activeInHierarchy());

    Template missing;
    missing.name = "nope";
    // An unknown template gives null and an entry in the world's log, not an exception, so code
    // that instantiates by name has to check the result.
    EXPECT_EQ(Object::Instantiate(missing), nullptr);
    EXPECT_NE(world.log().back().text.find("no template 'nope'"), std::string::npos);
}

// Each fault is reported against the scene file and the path of its override, not against the
// template file, since the scene is where the mistake was written.
TEST_F(ContentTest, TemplateOverrideFaultsNameTheSceneEntry) {
    WorldOptions options;
    options.contentDir = kFixtures + "loader";
    // All the cases share this World. That works because a failed load leaves nothing behind,
    // which the check on roots() confirms after each one.
    World world(options);
    struct Case {
        std::string overrides;
        std::string place;
        std::string message;
    };
    // The keys of overrides are paths inside the template, and "." stands for the instance's root.
    // As that key is itself a dot, the place shows it as overrides["."] so that it does not run
    // together with the separators. In the last case the path is tried inside the instance and
    // then from the scene root, so the message says that neither has it.
    const std::vector<Case> cases = {
        {R"({"Nope": {"active": false}})", "objects[0].overrides.Nope",
         "no object 'Nope' in the template: the template's root has no child 'Nope'"},
        {R"({"Label": {"LoaderNeed": {"must": null}}})", "objects[0].overrides.Label.LoaderNeed",
         "'Label' has no LoaderNeed component"},
        {R"({"Label": {"Zzz": 1}})", "objects[0].overrides.Label.Zzz",
         "unknown key of an override"},
        {R"({"Label": {"LoaderProbe": {"count": "x"}}})",
         "objects[0].overrides.Label.LoaderProbe.count", "expected an integer, found a string"},
        {R"({".": {"active": false}})", R"(objects[0].overrides["."].active)",
         "set the instance root's active on the template entry itself"},
        {R"({"Label": []})", "objects[0].overrides.Label", "expected an object of changes"},
        {R"({"Label": {"children": {}}})", "objects[0].overrides.Label.children",
         "expected an array of objects, found an object"},
        {R"({".": {"components": [{"type": "Nope"}]}})",
         R"(objects[0].overrides["."].components[0].type)", "unknown component type 'Nope'"},
        {R"({"Label": {"children": [{"name": "Ok"}, {"active": true}]}})",
         "objects[0].overrides.Label.children[1]", "missing required key 'name'"},
        {R"({"Label": {"children": [{"name": "Ok", "components": [{"type": "LoaderProbe",
            "target": "/Nowhere"}]}]}})",
         "objects[0].overrides.Label.children[0].components[0].target",
         "the scene root has no child 'Nowhere' (nor in the template)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrides);
        auto faults = world.content().LoadSceneText(
            world, Scene(R"({"template": "panel", "overrides": )" + c.overrides + "}"),
            "scenes/Over.json");
        bool found = false;
        for (const ContentError& f : faults)
            found = found || (f.file == "scenes/Over.json" && f.place == c.place &&
                              f.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << Faults(faults);
        EXPECT_TRUE(world.roots().empty());
    }
}

TEST_F(ContentTest, CloneRemapsReferencesInsideTheTreeAndKeepsOthers) {
    World world;
    auto faults = world.content().LoadSceneText(world, Scene(R"(
        {"name": "Outside", "components": [{"type": "LoaderProbe"}]},
        {"name": "Crate", "tag": "Respawn", "position": [4, 0, 0],
         "components": [{"type": "LoaderProbe", "target": "/Crate/Lid", "partner": "/Outside",
                         "targets": ["/Crate", "/Outside"], "mood": "Angry", "clip": {"name": "thud", "length": 0.5},
                         "route": [{"label": "r", "marker": "/Crate/Lid"}],
                         "onFire": [{"target": "/Crate/Lid", "call": "LoaderProbe.Hit"}]},
                        {"type": "LoaderProbeChild", "enabled": false}],
         "children": [{"name": "Lid", "active": false, "components": [{"type": "LoaderProbe", "target": "/Crate"}]}]})"),
                                                "scenes/Clone.json");
    ASSERT_TRUE(faults.empty()) << Faults(faults);
    GameObject* crate = world.FindByPath("/Crate");
    GameObject* outside = world.FindByPath("/Outside");
    // The copy gets a parent other than the original's, so its place in the tree cannot be
    // confused with that of /Crate.
    GameObject* holder = GameObject::Create("Holder");
    // Drops the entries made while the scene loaded, so what is compared later comes from the copy
    // alone.
    events.clear();

    GameObject* copy = Object::Instantiate(*crate, holder);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_EQ(copy->tag(), "Respawn");
    EXPECT_EQ(copy->transform().localPosition, Vector3(4, 0, 0));
    ASSERT_EQ(copy->children().size(), 1u);
    GameObject* lid = copy->children()[0];
    EXPECT_FALSE(lid->activeSelf());

    auto* probe = copy->GetComponent<LoaderProbe>();
    // A reference to something inside the copied tree moves to its counterpart in the copy, while
    // one to /Outside stays as it was. The same has to hold in arrays, in records and in event
    // targets.
    EXPECT_EQ(probe->target.Get(), lid);
    EXPECT_EQ(probe->partner.Get(), outside->GetComponent<LoaderProbe>());
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_EQ(probe->targets[0].Get(), copy);
    EXPECT_EQ(probe->targets[1].Get(), outside);
    EXPECT_EQ(probe->mood, Mood::Angry);
    // The asset is shared and not duplicated: the copy's field compares equal to the original's.
    EXPECT_EQ(probe->clip, crate->GetComponent<LoaderProbe>()->clip);
    ASSERT_EQ(probe->route.size(), 1u);
    EXPECT_EQ(probe->route[0].marker.Get(), lid);
    EXPECT_EQ(lid->GetComponent<LoaderProbe>()->target.Get(), copy);
    EXPECT_FALSE(copy->GetComponent<LoaderProbeChild>()->enabled());

    // The call must land on the copied lid. Had the event target been left alone, the original's
    // count would go up instead.
    probe->onFire.Invoke();
    EXPECT_EQ(lid->GetComponent<LoaderProbe>()->hits, 1);
    EXPECT_EQ(crate->children()[0]->GetComponent<LoaderProbe>()->hits, 0);
    // The copy keeps the name Crate. The second "Crate:Awake" comes from the disabled
    // LoaderProbeChild, which gets no OnEnable, and the inactive Lid adds nothing. The target is
    // already set when Awake runs, just as after a load.
    EXPECT_EQ(events, (std::vector<std::string>{"Crate:Awake target=Lid", "Crate:OnEnable",
                                                "Crate:Awake"}));
    for (const LogLine& line : world.log()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    // A copy placed inside its own original copies the original tree only.
    GameObject* nested = Object::Instantiate(*crate, crate);
    EXPECT_EQ(nested->children().size(), 1u);
    EXPECT_EQ(crate->children().size(), 2u);
}

TEST_F(ContentTest, ScenesLoadByNameAndReachObjectsThatSurvived) {
    WorldOptions options;
    options.contentDir = kFixtures + "loader";
    World world(options);
    EXPECT_EQ(world.content().buildScenes(),
              (std::vector<std::string>{"First", "Second", "Templated"}));
    EXPECT_EQ(world.content().settings().Find("adUnit")->AsString(), "test-unit");

    // Alone, the second scene names an object nobody made: nothing of it stays.
    auto faults = world.content().LoadScene(world, "Second");
    ASSERT_EQ(faults.size(), 2u) << Faults(faults);
    EXPECT_EQ(faults[0].ToString(),
              "scenes/Second.json: objects[0].components[0].target: no object at '/Keeper': the "
              "scene root has no child 'Keeper'");
    EXPECT_TRUE(world.roots().empty());

    // First has to be in place before Second is requested, because Second refers to /Keeper, which
    // First brings in. Each request is therefore followed by a Step of its own.
    ASSERT_TRUE(world.RequestLoad("First"));
    world.Step();
    ASSERT_TRUE(world.RequestLoad("Second"));
    world.Step();
    EXPECT_EQ(world.activeScene(), "Second");
    // The change of scene removes First's ordinary objects. Keeper is still there afterwards, so
    // the same Second that failed alone now loads and its door finds both references.
    EXPECT_EQ(world.FindByPath("/Scenery"), nullptr);
    auto* door = Find<LoaderProbe>("/Door");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->target.Get(), world.FindByPath("/Keeper"));
    EXPECT_EQ(door->partner->label, "kept");
    for (const LogLine& line : world.log()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ContentTest, AssetsComeFromFilesSidecarsAndBuiltIns) {
    // A library works without any World, so assets can be looked up on their own.
    ContentLibrary library(kFixtures + "loader");
    struct Case {
        AssetKind kind;
        const char* name;
        bool found;
    };
    // A file can be named with or without its extension, as "click" and "click.wav" show. Names
    // are kept apart by kind: "lock" is a sprite and is not found as an audio clip.
    // "../scenes/First" must not be found as a template, because a name may not lead out of the
    // folder for its kind.
    for (const Case& c : std::vector<Case>{{AssetKind::AudioClip, "click", true},
                                           {AssetKind::AudioClip, "click.wav", true},
                                           {AssetKind::AudioClip, "beep", true},
                                           {AssetKind::AudioClip, "lock", false},
                                           {AssetKind::Sprite, "lock", true},
                                           {AssetKind::Mesh, "cube", true},
                                           {AssetKind::Mesh, "pyramid", false},
                                           {AssetKind::Timeline, "intro", true},
                                           {AssetKind::Template, "panel", true},
                                           {AssetKind::Template, "../scenes/First", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(library.FindAsset(c.kind, c.name) != nullptr, c.found);
    }
    // FindAsset returns a pointer to a common base type. The static cast makes no check of its own
    // and is right only because the kind asked for matches the type cast to.
    auto click =
        std::static_pointer_cast<const AudioClip>(library.FindAsset(AssetKind::AudioClip, "click"));
    EXPECT_FLOAT_EQ(click->length, 0.25f);
    // The clip is found but has length 0, so a length of 0 does not mean that the asset is
    // missing. The sprite "lock" does the same with its size of (0, 0).
    EXPECT_FLOAT_EQ(
        std::static_pointer_cast<const AudioClip>(library.FindAsset(AssetKind::AudioClip, "beep"))
            ->length,
        0);
    EXPECT_EQ(
        std::static_pointer_cast<const Sprite>(library.FindAsset(AssetKind::Sprite, "lock"))->size,
        Vector2(0, 0));
    auto intro = std::static_pointer_cast<const TimelineAsset>(
        library.FindAsset(AssetKind::Timeline, "intro"));
    EXPECT_DOUBLE_EQ(intro->duration, 4.5);
    EXPECT_EQ(intro->tracks.ToText(), R"([{"signal": "Open", "at": 1}])");
    // Asking again gives the same object, not a second one read from the file. The comparison is
    // between pointers, not contents.
    EXPECT_EQ(library.FindAsset(AssetKind::Timeline, "intro"), intro);
}

TEST_F(ContentTest, CheckAllFindsEveryFaultOfTheFolder) {
    ContentLibrary broken(kFixtures + "broken");
    std::vector<std::string> found;
    for (const ContentError& f : broken.CheckAll()) found.push_back(f.ToString());
    // The whole list is compared, so order counts: faults in build.json and settings.json
    // themselves, then the listed scene without a file, then the scene files, then the templates.
    // One broken file does not stop the check of the others. The template that contains itself is
    // reported with its chain, "loop > loop", instead of being expanded without end.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "build.json: scenes[2]: the scene 'Misnamed' is listed twice (first at "
                         "scenes[1])",
                         "build.json: scenes[3]: expected a scene name, found an integer",
                         "settings.json: line 3, column 1: malformed JSON: syntax error while "
                         "parsing object key - unexpected '}'; expected string literal",
                         "build.json: scenes[0]: there is no file scenes/Gone.json for the scene "
                         "'Gone'",
                         "scenes/Misnamed.json: scene: expected \"Misnamed\" (a scene file is "
                         "named after its scene), found \"Other\"",
                         "scenes/Extra.json: objects[0].components[0].target: no object at "
                         "'/Nowhere': the scene root has no child 'Nowhere'",
                         "templates/bad.json: components[0].type: unknown component type 'Nope'",
                         "templates/loop.json: template: the template 'loop' contains itself "
                         "(loop > loop)"}));

    ContentLibrary good(kFixtures + "loader");
    EXPECT_TRUE(good.CheckAll().empty()) << Faults(good.CheckAll());

    ContentLibrary none("");
    EXPECT_TRUE(none.CheckAll().empty());
    EXPECT_TRUE(none.buildScenes().empty());
    // A content folder that is not there does not make the constructor throw. It leaves one setup
    // error, which the caller has to look for.
    EXPECT_EQ(ContentLibrary(kFixtures + "absent").setupErrors().size(), 1u);
}

}  // namespace
