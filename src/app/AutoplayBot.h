#pragma once
// The built-in player of the headless (and watched) autoplay. It plays through the same input path as a
// person: it presses on-screen controls by name, and it steers by pressing, dragging and releasing the
// pointer. In a run it looks ahead for the gate or door that helps most (the higher bullet count), lines
// up with the enemies it has to shoot, and otherwise keeps to the middle of the road. On the result
// screens it claims, forfeits and retries, or continues.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "core/GameState.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace game {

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
    void Steer();
    float ChooseTargetX(const platform::GameObject& squad) const;
    void Release();
    void PressControl(const char* name);
    void FinishLevel(bool won);

    platform::Engine& engine_;
    int levels_;
    int played_ = 0, won_ = 0, lost_ = 0;
    bool settled_ = true;  // the scene after the last level has been loaded
    GameState lastState_ = GameState::MENU;
    int stateFrames_ = 0;  // frames spent in the current state
    int pressCooldown_ = 0;
    bool levelCounted_ = false;
    int64_t killsAtStart_ = 0;
    std::string pendingLine_;

    // Steering: a press that started at the screen centre with the squad at clickedX_.
    bool pressing_ = false;
    float clickedX_ = 0.0f;
    float segmentTarget_ = 0.0f;
    int releaseFrames_ = 0;
};

}  // namespace game
