/*
 * Feeds recorded frames to the engine one at a time. restoreStart sets the starting state first;
 * each playFrame call then runs one frame, staying on the same entry until its repeats are used
 * up.
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/app/Engine.h"

namespace eng {

void ReplayPlayer::restoreStart(Engine& engine) {
    Random::restore(recording_.random);
    Time::restore(recording_.clock);
    engine.setFixedTimePending(recording_.fixedPending);
    screen_ = recording_.screen;
    Screen::setSize(screen_.width, screen_.height);
}

void ReplayPlayer::playFrame(Engine& engine) {
    if (finished()) {
        return;
    }
    const RecordedFrame& frame = recording_.frames[run_];
    std::vector<InputEvent> events;
    if (played_ == 0) {
        // the pointer stood where the recording found it; a move puts it there without a press
        events.push_back({.type = InputEvent::Type::PointerMove, .position = recording_.mouse});
    }
    // Screen, input and hook apply once per entry, before its first frame. With repeats of 3 and
    // 1, the hook hears 0 at the first call and 1 at the fourth.
    if (repeatsDone_ == 0) {
        if (frame.screen) {
            screen_ = *frame.screen;
            Screen::setSize(screen_.width, screen_.height);
        }
        events.insert(events.end(), frame.input.begin(), frame.input.end());
        if (frameHook_) {
            frameHook_(run_);
        }
    }
    engine.runFrame(frame.seconds, events);
    ++played_;
    if (++repeatsDone_ >= frame.repeat) {
        ++run_;
        repeatsDone_ = 0;
    }
}

} // namespace eng
