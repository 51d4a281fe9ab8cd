#pragma once
// A small combat scene built in code: the squad object "Player" (tagged "Player", with a collider, the
// fire-rate clock, "BulletParent" and the seven muzzles "ShootPoint1".."ShootPoint7" side by side along x),
// the scene's ShootControl with a bullet template, a sound player whose every start is recorded, and the
// level-complete pieces the health components report to. Haptics are switched on and recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BulletsHandler.h"
#include "combat/ShootControl.h"
#include "core/UIManager.h"
#include "meta/Audio_Manager.h"
#include "meta/CoinPanel.h"
#include "meta/LevelDone.h"
#include "meta/ShockButton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "support/GameFixture.h"

namespace game::testing {

class CombatFixture : public GameFixture {
protected:
    static constexpr float kMuzzleSpacing = 0.3f;
    static constexpr const char* kShotSound = "Shot";

    // Bullets fly along +z at 15 units per second; a hit effect is optional.
    static std::string BulletJson(bool withHit, float destroyRange = 100.0f) {
        std::string mover = R"("type": "ProjectileMover", "speed": 15, "destroyRange": )" +
                            std::to_string(destroyRange);
        if (withHit) mover += R"(, "hit": "hit_fx", "hitOffset": 0.5, "Detached": ["@trail"])";
        return R"({"objects": [{"name": "Bullet", "layer": "Bullets", "components": [
                    {"type": "SphereCollider", "radius": 0.1},
                    {"type": "Rigidbody"},
                    {)" + mover + R"(},
                    {"type": "Damage"}],
                  "children": [{"name": "Trail", "id": "trail", "components": [
                    {"type": "ParticleSystem", "duration": 0.4, "startLifetime": 0.3, "playOnAwake": false}]}]}]})";
    }

    void SetUp() override {
        GameFixture::SetUp();
        ShockButton::state = true;
        store().SetInt("BULLETDAMAGE", 1);
        ASSERT_NE(engine->assets().AddDocument("templates/hit_fx.json", R"({"objects": [{"name": "HitFx",
                    "components": [{"type": "ParticleSystem", "duration": 0.3, "playOnAwake": false}]}]})"),
                  nullptr)
            << engine->assets().lastError();
        ASSERT_NE(engine->assets().AddDocument("templates/popup.json", R"({"objects": [{"name": "Popup",
                    "components": [{"type": "WorldText"}, {"type": "TextBonus", "coinText": "@Popup"}]}]})"),
                  nullptr)
            << engine->assets().lastError();
        SetBullet(false);
    }

    // Replaces the bullet template (before BuildSquad, or between volleys).
    void SetBullet(bool withHit, float destroyRange = 100.0f) {
        bulletDoc = engine->assets().AddDocument("templates/bullet.json", BulletJson(withHit, destroyRange));
        ASSERT_NE(bulletDoc, nullptr) << engine->assets().lastError();
        if (ShootControl* sc = shootControl.Get()) sc->shootVFX = Ref("bullet");
    }

    platform::TemplateRef Ref(const std::string& name) {
        return platform::TemplateRef{name, engine->assets().Template(name)};
    }

    // Sounds by name; each plays a clip of the same name.
    void AddAudio(const std::vector<std::string>& names) {
        platform::GameObject* go = scene().CreateObject("Audio_Manager");
        auto* audio = go->AddComponent<Audio_Manager>();
        for (const auto& n : names) {
            Sound s;
            s.name = n;
            s.audioType = AudioType::Sound;
            s.Clip = n;
            audio->sounds.push_back(s);
            engine->audio().RegisterClip(n, platform::AudioClip::Silent(n, 0.2f));
        }
    }
    int Plays(const std::string& clip) {
        auto& device = dynamic_cast<platform::NullAudioDevice&>(engine->audio().device());
        int n = 0;
        for (const auto& p : device.Played()) n += p.clip == clip;
        return n;
    }
    std::vector<int> Haptics() {
        return dynamic_cast<platform::RecordingHaptics&>(engine->haptics()).Played();
    }

    // The squad at the origin, facing +z, and the scene's ShootControl. Started by the next frame.
    void BuildSquad() {
        platform::GameObject* p = scene().CreateObject("Player");
        p->tag = "Player";
        p->layer = 8;
        p->AddComponent<platform::SphereCollider>()->radius = 0.5f;
        handler = p->AddComponent<BulletsHandler>();
        handler->shootRate = 0.5f;
        player = p;
        platform::GameObject* parent = scene().CreateObject("BulletParent");
        for (int i = 0; i < ShootControl::kMuzzles; ++i) {
            platform::GameObject* m = scene().CreateObject("ShootPoint" + std::to_string(i + 1), &p->transform());
            m->transform().SetLocalPosition({kMuzzleSpacing * static_cast<float>(i), 0.0f, 1.0f});
        }
        bulletParent = parent;
        platform::GameObject* sc = scene().CreateObject("ShootControl");
        shootControl = sc->AddComponent<ShootControl>();
        shootControl->bulletSound = kShotSound;
        shootControl->shootVFX = Ref("bullet");
    }

    // The level-complete pieces: a LevelDone without a meter and a CoinPanel pulsing `CoinCounter`.
    void AddRewardScreen() {
        platform::GameObject* go = scene().CreateObject("LevelDone");
        levelDone = go->AddComponent<LevelDone>();
        platform::GameObject* counter = scene().CreateObject("CoinCounter");
        coinPanel = scene().CreateObject("CoinPanel")->AddComponent<CoinPanel>();
        coinPanel->ObjforAnimation = counter;
        coinPanel->scale = glm::vec3(1.5f);
        coinPanel->time = 0.2f;
    }

    int BulletCount() { return bulletParent ? bulletParent->transform().childCount() : 0; }

    // A target in front of the muzzles: a thin wall as wide as all seven, without any health, on a layer
    // that bullets meet (Items).
    platform::GameObject* Wall(const std::string& name, float z) {
        platform::GameObject* go = scene().CreateObject(name);
        go->layer = 11;
        go->transform().SetPosition({kMuzzleSpacing * 3.0f, 0.0f, z});
        go->AddComponent<platform::BoxCollider>()->size = {4.0f, 2.0f, 0.2f};
        return go;
    }

    static void SetGame() { UIManager::gameState = GameState::GAME; }

    platform::Scene& scene() { return engine->scene(); }

    const platform::TemplateDoc* bulletDoc = nullptr;
    platform::Handle<platform::GameObject> player;
    platform::Handle<platform::GameObject> bulletParent;
    platform::Handle<BulletsHandler> handler;
    platform::Handle<ShootControl> shootControl;
    platform::Handle<LevelDone> levelDone;
    platform::Handle<CoinPanel> coinPanel;
};

}  // namespace game::testing
