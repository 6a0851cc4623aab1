#pragma once

namespace scenes {

// The pitch of the match scenes: surface and markings, borders, both goals with their trigger
// volumes and posts, and the centre of side 1's goal that the computer aims at.
enum class GoalTriggers { OnePerGoal, BothInRightGoal };
void buildPitch(GoalTriggers triggers = GoalTriggers::OnePerGoal);

} // namespace scenes
