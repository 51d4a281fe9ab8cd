/*
 * Turns UIManager's screen events into play and stop calls on the Audio_Manager. Start subscribes
 * one handler per event and then applies the current state by hand, and OnDestroy removes the same
 * subscriptions. Both loops are changed through Switch, which asks Playing before it acts, so a
 * repeated event leaves a running loop alone.
 */
#include "meta/MusicPlayer.h"

#include "core/UIManager.h"
#include "meta/Audio_Manager.h"
#include "platform/audio/AudioSource.h"

namespace game {

namespace {
// Only the first entry with this name counts; an unknown name or an entry without a Source reads
// as not playing.
bool Playing(Audio_Manager& audio, const std::string& name) {
    for (const Sound& s : audio.sounds)
        if (s.name == name) return s.Source && s.Source->isPlaying();
    return false;
}
}  // namespace

void MusicPlayer::Start() {
    UIManager::onMenuSet.Add(this, "MenuMusic", [this] { Switch(menuMusic, runMusic); });
    UIManager::onSettingsSet.Add(this, "MenuMusic", [this] { Switch(menuMusic, runMusic); });
    UIManager::onGameSet.Add(this, "RunMusic", [this] { Switch(runMusic, menuMusic); });
    UIManager::onLevelCompleteSet.Add(this, "Silence", [this] { Silence(); });
    UIManager::onGiftSet.Add(this, "Silence", [this] { Silence(); });
    UIManager::onGameoverSet.Add(this, "Silence", [this] { Silence(); });
    // The hub may have shown its first screen before this started.
    if (UIManager::gameState == GameState::GAME)
        Switch(runMusic, menuMusic);
    else if (UIManager::gameState == GameState::MENU || UIManager::gameState == GameState::SETTINGS)
        Switch(menuMusic, runMusic);
}

void MusicPlayer::OnDestroy() {
    // Owner and name must match those given in Start. The handlers capture this, and the events
    // are static, so one left behind would outlive the player.
    UIManager::onMenuSet.Remove(this, "MenuMusic");
    UIManager::onSettingsSet.Remove(this, "MenuMusic");
    UIManager::onGameSet.Remove(this, "RunMusic");
    UIManager::onLevelCompleteSet.Remove(this, "Silence");
    UIManager::onGiftSet.Remove(this, "Silence");
    UIManager::onGameoverSet.Remove(this, "Silence");
}

void MusicPlayer::Switch(const std::string& on, const std::string& off) {
    Audio_Manager* audio = Audio_Manager::instance.Get();
    // Without an Audio_Manager the request is dropped, not kept for later.
    if (!audio) return;
    if (!off.empty() && Playing(*audio, off)) audio->stop(off);
    // Playing a name restarts it: a loop already running goes on instead.
    if (!on.empty() && !Playing(*audio, on)) audio->play(on);
}

void MusicPlayer::Silence() {
    // Switch stops one name at a time, hence two calls.
    Switch("", runMusic);
    Switch("", menuMusic);
}

}  // namespace game
