#pragma once
// Background music by screen: the menu's loop on the menu and the settings, the run's loop while the
// squad runs, and silence on the result screens, whose own jingles play then. Both loops are entries of
// the scene's sound list (looping, music type), so the sound toggle and the music mute govern them; a
// scene reload builds new players, so every level starts its music from the beginning.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class MusicPlayer final : public platform::Component {
public:
    std::string menuMusic;
    std::string runMusic;

    static void Describe(platform::FieldList<MusicPlayer>& f) {
        f.Add("menuMusic", &MusicPlayer::menuMusic).Add("runMusic", &MusicPlayer::runMusic);
    }

    void Start() override;
    void OnDestroy() override;

private:
    // Plays `on` (unless it already plays) and stops `off`; an empty name plays nothing.
    void Switch(const std::string& on, const std::string& off);
    void Silence();
};

}  // namespace game
