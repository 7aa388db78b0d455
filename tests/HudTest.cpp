// The sound manager's choice of source and clip for every sound type under both switches, the
// story scene's own music start, and HUD buttons that outlive their controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "app/Registrations.h"
#include "engine/World.h"
#include "gameplay/GameConfiguration.h"
#include "hud/SoundManager.h"
#include "hud/UiController.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace {

// The checks below tell clips apart by name alone, so each sound in a test needs a clip with a
// name of its own.
Asset<AudioClip> Clip(const std::string& name) {
    return std::make_shared<const AudioClip>(AudioClip{name, 2});
}

class HudTest : public WorldTest {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }

    // Turns playOnAwake off before the caller finishes creating the parent, so a source that is
    // heard later was started by the sound manager and not by itself. The caller still has to
    // finish the parent object.
    AudioSource& Source(const std::string& name, GameObject* parent) {
        AudioSource& source = Place<AudioSource>(Make(name, parent));
        source.playOnAwake = false;
        return source;
    }
    // Reads both "not playing" and "playing with no clip" as "", the same text the case table uses
    // for silence. A clip without a name would look silent too.
    static std::string Playing(const AudioSource& source) {
        return source.isPlaying() && source.clip ? source.clip->name : "";
    }

    // A started sound manager with its music and effects sources and every clip.
    struct Sounds {
        SoundManager& manager;
        AudioSource& music;
        AudioSource& effects;
    };
    // The sources hang under the root, so the one FinishCreation call on the root covers them as
    // well. Sources and clips are assigned before that call and before the first frame, so they
    // are in place by the time the manager starts. The references returned stay good only while
    // the world keeps these objects.
    Sounds MakeSounds() {
        GameObject* root = Make("Sound");
        SoundManager& sm = Place<SoundManager>(root);
        Sounds out{sm, Source("Music", root), Source("Effects", root)};
        sm.BGAudioSource = out.music;
        sm.SoundAudioSource = out.effects;
        sm.BGSound = Clip("theme");
        sm.btnClickSound = Clip("click");
        sm.gameOverSound = Clip("lose");
        sm.gameCompleteSound = Clip("win");
        sm.Code = Clip("beep");
        world.FinishCreation(*root);
        world.Step();
        return out;
    }
};

struct SoundCase {
    SoundType type;
    int music;  // stored switch: 0 on, 1 off
    int sound;
    const char* musicHeard;  // clip name, "" for silence
    const char* effectHeard;
};

class PlaySoundsCase : public HudTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(PlaySoundsCase, PlaysTheTypesClipOnItsSourceWhenItsSwitchIsOn) {
    const SoundCase& c = GetParam();
    // Both switches are stored before the manager is made, so they are there whether it reads them
    // when it starts or at each sound.
    PlayerPrefs::SetInt(GameConfiguration::MusicKey, c.music);
    PlayerPrefs::SetInt(GameConfiguration::SoundKey, c.sound);
    // The members of Sounds are references, so these three names are the live components in the
    // world and not copies of them.
    auto [sm, music, effects] = MakeSounds();
    sm.PlaySounds(c.type);
    // Both sources are checked in each case, so a clip sent to the wrong source fails as surely as
    // one that is missing.
    EXPECT_EQ(Playing(music), c.musicHeard);
    EXPECT_EQ(Playing(effects), c.effectHeard);
}

// BG_sound with the sound switch off still plays "theme", and Code with the music switch off still
// plays "beep": each type heeds its own switch and ignores the other.
INSTANTIATE_TEST_SUITE_P(SoundManager, PlaySoundsCase,
                         ::testing::Values(SoundCase{SoundType::BG_sound, 0, 0, "theme", ""},
                                           SoundCase{SoundType::BG_sound, 0, 1, "theme", ""},
                                           SoundCase{SoundType::BG_sound, 1, 0, "", ""},
                                           SoundCase{SoundType::btn_click, 0, 0, "", "click"},
                                           SoundCase{SoundType::gameOver, 0, 0, "", "lose"},
                                           SoundCase{SoundType::gameComplete, 0, 0, "", "win"},
                                           SoundCase{SoundType::Code, 0, 0, "", "beep"},
                                           SoundCase{SoundType::Code, 1, 0, "", "beep"},
                                           SoundCase{SoundType::btn_click, 0, 1, "", ""},
                                           SoundCase{SoundType::gameOver, 0, 1, "", ""},
                                           SoundCase{SoundType::gameComplete, 0, 1, "", ""},
                                           SoundCase{SoundType::Code, 0, 1, "", ""}));

TEST_F(HudTest, StopSoundsStopsOnlyTheSourceOfTheType) {
    auto [sm, music, effects] = MakeSounds();
    sm.PlaySounds(SoundType::BG_sound);
    sm.PlaySounds(SoundType::Code);
    sm.StopSounds(SoundType::Code);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(effects.isPlaying());
    // Starts the effects source again, so the second half also begins with both playing and can
    // show that stopping the music leaves the effects alone.
    sm.PlaySounds(SoundType::Code);
    sm.StopSounds(SoundType::BG_sound);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(effects.isPlaying());
}

TEST_F(HudTest, ASoundManagerWithoutSourcesStaysSilent) {
    GameObject* root = Make("Sound");
    SoundManager& sm = Place<SoundManager>(root);
    sm.btnClickSound = Clip("click");
    world.FinishCreation(*root);
    world.Step();
    // A button click has a clip but no source, while the other two types have neither. The
    // instance check afterwards shows that the manager still started and registered itself.
    for (SoundType type : {SoundType::BG_sound, SoundType::btn_click, SoundType::Code}) {
        sm.PlaySounds(type);
        sm.StopSounds(type);
    }
    EXPECT_EQ(SoundManager::instance.Get(), &sm);
}

struct SceneMusicCase {
    const char* scene;
    int music;
    bool heard;
};

// Not built on the world fixture, because the test makes its own World with the content folder set
// in its options.
class SceneMusic : public ::testing::TestWithParam<SceneMusicCase> {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }
};

TEST_P(SceneMusic, OnlyTheStoryScenePlaysItsMusicFromTheStart) {
    const SceneMusicCase& c = GetParam();
    WorldOptions options;
    // HOUSEHOLD_SOURCE_DIR has to be a string literal, since it is joined to the path by literal
    // concatenation.
    options.contentDir = HOUSEHOLD_SOURCE_DIR "/tests/content/hud";
    World world(options);
    PlayerPrefs::SetInt(GameConfiguration::MusicKey, c.music);
    ASSERT_TRUE(world.RequestLoad(c.scene));
    world.Step();  // the load, at the end of this frame
    world.Step();  // the scene's first frame: its Starts
    GameObject* music = world.FindByPath("/Sound/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetComponent<AudioSource>()->isPlaying(), c.heard);
}

// The last case keeps the music switch on in another scene, so its silence comes from the scene
// and not from the switch.
INSTANTIATE_TEST_SUITE_P(SoundManager, SceneMusic,
                         ::testing::Values(SceneMusicCase{"Gameplay", 0, true},
                                           SceneMusicCase{"Gameplay", 1, false},
                                           SceneMusicCase{"FPSGameplayChange", 0, false}));

TEST_F(HudTest, ButtonsThatOutliveTheirControllerClickIntoNothing) {
    // The button is a root object of its own, so destroying the canvas later removes the
    // controller and leaves the button alive.
    GameObject* pause = Make("PauseBtn");
    Button& button = Place<Button>(pause);
    world.FinishCreation(*pause);
    GameObject* hud = Make("Canvas");
    UiController& ui = Place<UiController>(hud);
    ui.pauseBtn = button;
    world.FinishCreation(*hud);
    ui.Init();

    world.DestroyNow(*hud);
    // The button itself still accepts the click. A time scale still at 1 shows that no pause took
    // hold.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(world.timeScale(), 1);
    EXPECT_FALSE(UiController::instance);
}

}  // namespace
