#pragma once
// The mission tracker of the combat maps. A mission is a list of objectives (secure, kill,
// rescue), each owning scene objects that appear while it is current. Moving on fades a cover
// image in, swaps the old objective's objects for the new one's while the cover hides the view,
// and fades the cover out again. Kill objectives count down their enemies, one per associated
// object. The scene's events call every operation; nothing in the level flow does.
//
//   idle -> InitObjeiveMech -> tracking -> Progressed -> fading in -> (opaque: swap objects)
//        -> fading out -> tracking ... -> finished (Progress == objective count)

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Image;
class Registry;
class Text;

class ObjectiveHandler_Brio : public Behaviour {
public:
    enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

    struct AssociatedObject {
        bool DisableOnNext = false;
        Ref<GameObject> AObject;
    };
    struct Objective {
        ObjectiveTypes type = ObjectiveTypes::Secure;
        std::vector<AssociatedObject> AsociatedObjects;
    };
    struct Level {
        std::vector<Objective> All;
    };

    static inline Ref<ObjectiveHandler_Brio> instance;

    std::vector<Level> AllObjectives;
    Ref<Image> toFade;
    Ref<GameObject> malestretcher;
    int Progress = 0;
    int Enemies = 0;
    Ref<Text> enemytext;
    Ref<Text> lastcheckpointtext;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Begins at the first objective of the mission; a mission without objectives is a warning
    // and tracking does not begin.
    void InitObjeiveMech();
    void Progressed();
    void EnemyKilled();
    void checklastobjective(const std::string& text);
    void settextontext(const std::string& settext);
    void on_highlightedtext();
    void off_highlightedtext();
    void FadingIn();
    void FadingOut();
    void OutOfViewProcess();
    void level_caseScenerio();

    static void Register(Registry& r);

private:
    // The objective at `index` of the current mission; nullptr past either end.
    Objective* ObjectiveAt(int index);
    void StartFade();

    int currentLevel = 0;
    bool Started = false;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
};
