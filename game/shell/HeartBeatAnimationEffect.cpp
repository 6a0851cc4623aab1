/*
 * Repeats a swell and settle of the object's scale. start records both sizes and arms the first
 * beat, update turns an armed flag into one running routine, and the routine arms the flag again
 * when it ends at the starting size.
 */
#include "game/shell/HeartBeatAnimationEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void HeartBeatAnimationEffect::start() {
    const eng::Vec3 scale = transform().localScale();
    startScale_ = {scale.x, scale.y};
    endScale_ = startScale_ * intensity;
    armed_ = true;
}

void HeartBeatAnimationEffect::update() {
    if (armed_) {
        // Cleared before the routine starts, so later frames cannot launch a second pulse over the
        // first.
        armed_ = false;
        startRoutine(pulse());
    }
}

eng::Routine HeartBeatAnimationEffect::pulse() {
    eng::Transform& transform = this->transform();
    const eng::Vec2 from = startScale_, to = endScale_;
    // At animSpeed 1 the swell takes about 0.18 s and the settle 0.5 s; with the fixed pauses of
    // 0.1 s and 0.2 s a beat lasts roughly one second.
    const float growRate = 5.5f * animSpeed, settleRate = 2 * animSpeed;
    // depth stays as it is: a flattened box collider would no longer be hit by the pointer's ray
    const float depth = transform.localScale().z;
    co_await eng::waitSeconds(0.1f);
    float t = 0;
    do {
        t += eng::Time::deltaTime() * growRate;
        transform.setLocalScale({eng::smoothstep(from.x, to.x, t), eng::smoothstep(from.y, to.y, t), depth});
        co_await eng::nextFrame();
    } while (t <= 1);
    if (transform.localScale().x >= to.x) {
        float r = 0;
        do {
            r += eng::Time::deltaTime() * settleRate;
            transform.setLocalScale(
                {eng::smoothstep(to.x, from.x, r), eng::smoothstep(to.y, from.y, r), depth});
            co_await eng::nextFrame();
        } while (r <= 1);
    }
    // Only width is compared, and the next beat depends on it: an object left wider than its
    // starting size is not armed again.
    if (transform.localScale().x <= from.x) {
        co_await eng::waitSeconds(0.2f);
        armed_ = true;
    }
}
