#include "app/GameTypes.h"

#include "combat/CombatTypes.h"
#include "core/CoreTypes.h"
#include "core/DevKeys.h"
#include "core/GameEvents.h"
#include "core/PlayerDetection.h"
#include "core/RoadManager.h"
#include "core/UIManager.h"
#include "meta/Audio_Manager.h"
#include "meta/EnvironmentManger.h"
#include "meta/LevelDone.h"
#include "meta/MetaTypes.h"
#include "meta/ShockButton.h"
#include "meta/SoundButton.h"
#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "meta/Tips.h"
#include "sdk/SdkTypes.h"

namespace game {

void RegisterGameTypes() {
    platform::RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterCombatTypes();
    RegisterMetaTypes();
    RegisterSdkTypes();
}

void SetBuildList(platform::Engine& engine) {
    // The loading scene first: the game starts there, and it loads the game scene (its LoadingBar's
    // level is the game scene's index). A level reloads the game scene itself, never the loading scene.
    engine.scenes().SetBuildList({
        {"Loading", "scenes/Loading.json"},
        {"Game", "scenes/Game.json"},
        {"Shop", "scenes/Shop.json"},
    });
    AddHarnessScenes(engine);
    // Layer numbers that documents may name; the physics layer matrix uses the same numbers.
    engine.assets().SetLayerNames({"Default", "TransparentFX", "IgnoreRaycast", "", "Water", "UI", "", "",
                                   "Player", "Enemies", "Bullets", "Items", "Gates", "Finish", "Stop", "Road"});
    // Bullets hit only what can take damage; enemies touch only the squad. Everything else still meets
    // the squad (gates, doors, barriers, the finish).
    enum { kPlayer = 8, kEnemies = 9, kBullets = 10, kItems = 11 };
    platform::PhysicsWorld& physics = engine.physics();
    for (int layer = 0; layer < platform::PhysicsWorld::kLayerCount; ++layer) {
        physics.SetLayerCollision(kBullets, layer, layer == kEnemies || layer == kItems);
        physics.SetLayerCollision(kEnemies, layer, layer == kPlayer || layer == kBullets);
    }
}

void AddHarnessScenes(platform::Engine& engine) {
    if (!DevKeys::Enabled()) return;
    std::vector<platform::SceneEntry> list = engine.scenes().buildList();
    for (const char* name : {"main", "ExampleAD", "ExamplePay", "ExampleGift", "SdkPanels"})
        list.push_back({name, std::string("scenes/harness/") + name + ".json"});
    engine.scenes().SetBuildList(std::move(list));
}

void ResetGameStatics() {
    UIManager::ResetStatics();
    RoadManager::ResetStatics();
    PlayerDetection::ResetStatics();
    Audio_Manager::ResetStatics();
    LevelDone::ResetStatics();
    SoundButton::ResetStatics();
    ShockButton::ResetStatics();
    Tips::ResetStatics();
    ResetSdkStatics();
    EnvironmentManger::ResetStatics();
    GameEvents::Reset();
}

}  // namespace game
