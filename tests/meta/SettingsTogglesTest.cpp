// The sound and vibration toggles: stored 0 means on, the switch flips and stores, sound goes through the
// master volume, and the toggle's image follows.
#include <gtest/gtest.h>

#include "meta/RewardScene.h"
#include "meta/ShockButton.h"
#include "meta/SoundButton.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using testing::RewardSceneFixture;

// Drives the sound and vibration toggles of a built scene and checks the static switch, the stored
// integer, the master volume and the sprite against each other. A test that needs another starting
// state writes the store first, then builds the scene and presses a toggle by its object name.
// Stored values run opposite to the switch: 0 reads as on and 1 as off.
class SettingsTogglesTest : public RewardSceneFixture {
protected:
    std::string Sprite(const char* name) { return Find(name)->GetComponent<platform::Image>()->sprite; }
    float master() { return engine->audio().masterVolume(); }
};

// Both statics are read before a scene is built, so the expected false is their state without a
// toggle, not a stored choice.
TEST_F(SettingsTogglesTest, SwitchesReadOffUntilAToggleIsCreated) {
    EXPECT_FALSE(SoundButton::IsSoundOn());
    EXPECT_FALSE(ShockButton::IsShockOn());
}

TEST_F(SettingsTogglesTest, FreshInstallStartsWithSoundAndVibrationOn) {
    Build();
    EXPECT_TRUE(SoundButton::IsSoundOn());
    EXPECT_TRUE(ShockButton::IsShockOn());
    EXPECT_EQ(master(), 1.0f);
    EXPECT_EQ(Sprite("SoundToggle"), "sound_on");
    EXPECT_EQ(Sprite("ShockToggle"), "shock_on");
}

TEST_F(SettingsTogglesTest, StoredOffIsAppliedWhenCreated) {
    // The store is written before Build, since the state is asserted right after it with no frame
    // in between.
    store().SetInt("SOUNDS", 1);
    store().SetInt("SHOCK", 1);
    Build();
    EXPECT_FALSE(SoundButton::IsSoundOn());
    EXPECT_FALSE(ShockButton::IsShockOn());
    EXPECT_EQ(master(), 0.0f);
    EXPECT_EQ(Sprite("SoundToggle"), "sound_off");
    EXPECT_EQ(Sprite("ShockToggle"), "shock_off");
}

TEST_F(SettingsTogglesTest, SwitchingFlipsStoresAndShows) {
    Load();
    // Each toggle is pressed twice to cover both directions, 0 to 1 and back to 0.
    Press("SoundToggle");
    EXPECT_FALSE(SoundButton::IsSoundOn());
    EXPECT_EQ(store().GetInt("SOUNDS"), 1);
    EXPECT_EQ(master(), 0.0f);
    EXPECT_EQ(Sprite("SoundToggle"), "sound_off");
    Press("SoundToggle");
    EXPECT_TRUE(SoundButton::IsSoundOn());
    EXPECT_EQ(store().GetInt("SOUNDS"), 0);
    EXPECT_EQ(master(), 1.0f);
    EXPECT_EQ(Sprite("SoundToggle"), "sound_on");

    Press("ShockToggle");
    EXPECT_FALSE(ShockButton::IsShockOn());
    EXPECT_EQ(store().GetInt("SHOCK"), 1);
    EXPECT_EQ(Sprite("ShockToggle"), "shock_off");
    EXPECT_EQ(master(), 1.0f) << "vibration has nothing to do with the volume";
    Press("ShockToggle");
    EXPECT_TRUE(ShockButton::IsShockOn());
    EXPECT_EQ(store().GetInt("SHOCK"), 0);
    EXPECT_EQ(Sprite("ShockToggle"), "shock_on");
}

TEST_F(SettingsTogglesTest, ChoiceAndVolumeSurviveTheNextLoad) {
    Load();
    Press("SoundToggle");
    // The test itself never writes the store, so the reloaded scene can only be off because of the
    // press.
    engine->scenes().LoadScene(0);
    Frames(1);
    EXPECT_FALSE(SoundButton::IsSoundOn());
    EXPECT_EQ(master(), 0.0f);
    EXPECT_EQ(Sprite("SoundToggle"), "sound_off");
}

}  // namespace
}  // namespace game
