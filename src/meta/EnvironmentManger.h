#pragma once
// Environment themes: the game's look follows the stored theme index (0 to 4, advanced once per cycle of
// levels). Six components each pick entry [index] of a list set in the scene, once, when they are created:
//   EnvironmentManger  the side scenery set          BackgroundAndFog   camera background and fog colour
//   FinishPlatForm     finish platform and mountain  ChangRoadMaterial  the road piece's material
//   GradiandColors     sprite gradient tints         ProgresBarColor    progress bar colours
// None of them changes the index, so a new theme shows from the next load of the game scene. Every
// per-theme list needs five entries; a shorter one is reported and left alone.
//
// EnvironmentManger shows one set of side scenery and hides the others. With developer keys on, N steps
// to the next set for this scene visit only (the stored index stays).
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace game {

class EnvironmentManger final : public platform::Component {
public:
    static inline platform::Handle<EnvironmentManger> instance;

    int32_t length = 0;  // number of scenery sets
    int32_t indexCount = 0;
    std::vector<platform::Handle<platform::GameObject>> sideEnvironment;

    static void Describe(platform::FieldList<EnvironmentManger>& f) {
        f.Add("length", &EnvironmentManger::length)
            .Add("indexCount", &EnvironmentManger::indexCount)
            .Add("sideEnvironment", &EnvironmentManger::sideEnvironment)
            .Method("ChangeEnvironemnt", &EnvironmentManger::ChangeEnvironemnt);
    }

    void Awake() override;
    void Update() override;
    // Hides every scenery set, then shows set [indexCount].
    void ChangeEnvironemnt();

    // A fresh process: no registered manager (tests).
    static void ResetStatics();
};

}  // namespace game
