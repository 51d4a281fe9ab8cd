#pragma once
// The built-in player of the headless (and watched) autoplay. It plays through the same input path as a
// person: it presses on-screen controls by name, and it steers by pressing, dragging and releasing the
// pointer. In a run it looks ahead for the gate or door that helps most (the higher bullet count), lines
// up with the enemies it has to shoot (the boss and flying enemies included), and otherwise keeps to the
// middle of the road. On the menu it buys the upgrades its wallet covers (or one by advert when it covers
// none) and every few levels visits the shop to buy the cheapest character it can afford; on the gift
// screen it opens three chests and the bonus gift; on the result screens it claims or retries. Adverts it
// meets like a player: an interstitial or big native card is closed after a look, a rewarded video is
// watched to its end (never closed), and without an advert (the no-advert tip) it claims plainly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameState.h"
#include "platform/scene/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace game {

class ADManager;
class BulletBonus;
class Door;
class EnemyHealth;
class BigEnemyHealth;
class FlyingEnemyHealth;
class ItemHealth;

class AutoplayBot {
public:
    AutoplayBot(platform::Engine& engine, int levels);

    // Feeds this frame's pointer input; call before Engine::RunFrame.
    void BeforeFrame();
    // Watches the state the frame left behind; call after Engine::RunFrame.
    void AfterFrame();

    bool Done() const { return played_ >= levels_ && settled_; }
    int levelsWon() const { return won_; }
    int levelsLost() const { return lost_; }
    int levelsPlayed() const { return played_; }

    // One line per finished level ("level 3 won ...").
    std::function<void(const std::string&)> onLevelLine;

private:
    void Menu();
    void Claim();
    void Shop();
    void Gift();
    void Steer();
    float ChooseTargetX(const platform::GameObject& squad) const;
    // Collects what lies on the road (gates, doors, targets) into seen_.
    void LookAround();
    template <class T> void Keep(std::vector<platform::Handle<T>>& list);
    template <class T> static std::vector<T*> Live(const std::vector<platform::Handle<T>>& list);
    void Release();
    // Presses a control by name; false (and nothing pressed) while the last press cools down.
    bool PressControl(const char* name);
    // The named control is on screen (active, full size) and would take a press.
    bool Pressable(const char* name) const;
    void FinishLevel(bool won);
    // An advert covers the screens: true while it does (the bot then presses nothing else).
    bool Adverts();
    bool Shown(const char* name) const;

    platform::Engine& engine_;
    int levels_;
    int played_ = 0, won_ = 0, lost_ = 0;
    bool settled_ = true;  // the scene after the last level has been loaded
    GameState lastState_ = GameState::MENU;
    int stateFrames_ = 0;  // frames spent in the current state
    int pressCooldown_ = 0;
    int advertFrames_ = 0;  // frames the current advert card has been looked at
    bool levelCounted_ = false;
    int64_t killsAtStart_ = 0;
    std::string pendingLine_;

    // The menu visit: one advert upgrade at most, and whether the shop was visited this time.
    int menuVisit_ = -1;  // levels played when the current menu visit began
    bool advertUsed_ = false;
    bool shopVisited_ = false;
    int shopFrames_ = 0;
    bool boughtInShop_ = false;
    int chestsOpened_ = 0;
    uint32_t themesSeen_ = 0;  // one bit per theme index met at the start of a level

    platform::Handle<platform::GameObject> squad_;
    platform::Handle<ADManager> ads_;  // the advert placeholders of the current scene
    int adsLoad_ = -1;                 // the scene load it was looked for in
    struct Seen {
        std::vector<platform::Handle<BulletBonus>> gates;
        std::vector<platform::Handle<Door>> doors;
        std::vector<platform::Handle<EnemyHealth>> enemies;
        std::vector<platform::Handle<BigEnemyHealth>> bosses;
        std::vector<platform::Handle<FlyingEnemyHealth>> flyers;
        std::vector<platform::Handle<ItemHealth>> items;
    } seen_;
    int seenFrames_ = 0;

    // Steering: a press that started at the screen centre with the squad at clickedX_.
    bool pressing_ = false;
    float clickedX_ = 0.0f;
    float segmentTarget_ = 0.0f;
    int releaseFrames_ = 0;
};

}  // namespace game
