/*
 * Translates pose requests into animator parameters: Move is 1 for running and 0 for idle, while
 * winning and rolling are flags of their own.
 */
#include "core/AnimatorControl.h"

namespace game {

void AnimatorControl::Describe(platform::FieldList<AnimatorControl>& f) {
    f.Add("animator", &AnimatorControl::animator);
    f.Method("PlayerRunning", &AnimatorControl::PlayerRunning)
        .Method("PlayerIdle", &AnimatorControl::PlayerIdle)
        .Method("PlayerWin", &AnimatorControl::PlayerWin)
        .Method("PlayerRoll", &AnimatorControl::PlayerRoll);
}

// A squad without its model (a scene fault) simply shows no pose.
void AnimatorControl::PlayerRunning() {
    if (platform::Animator* a = animator.Get()) a->SetFloat("Move", 1.0f);
}
void AnimatorControl::PlayerIdle() {
    if (platform::Animator* a = animator.Get()) a->SetFloat("Move", 0.0f);
}
// Raises the flag without touching Move, which keeps its last value; no method here lowers the
// flag again, and the same holds for Roll.
void AnimatorControl::PlayerWin() {
    if (platform::Animator* a = animator.Get()) a->SetBool("PlayerWin", true);
}
void AnimatorControl::PlayerRoll() {
    if (platform::Animator* a = animator.Get()) a->SetBool("Roll", true);
}

}  // namespace game
