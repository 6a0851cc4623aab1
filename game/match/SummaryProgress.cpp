/*
 * Turns stored experience figures into a bar and animates that bar and a coin label.
 * showExperience computes the two fractions, draws the bar at the first one and returns both, so
 * the caller can pass them on to growBar when the animation is due. Both routines advance by frame
 * time and write through the setters at the end, which accept missing objects.
 */
#include "game/match/SummaryProgress.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/progression/XpManager.h"

#include <algorithm>

namespace {

constexpr float kBarHeight = 1.023f;
constexpr float kBarRate = 0.5f;
constexpr float kCoinRate = 0.4f;

} // namespace

SummaryProgress::Fill SummaryProgress::fractions(int awardedXp) {
    const eng::Vec3 level = XpManager::getCurrentLevel();
    const float prev = XpManager::prevStep;
    Fill fill;
    // With prev 1000, level.y 1500 and level.z 2000, now is 500 / 1000 = 0.5. An award of 350 then
    // gives a start of about 0.5 - 0.35 = 0.15, while -100 gives about 0.6, so the bar shrinks.
    fill.now = (level.y - prev) / (level.z - prev);
    // A lost online match takes experience away: divided by a first level's start of 0 that gives a
    // start far past the full bar, drawn across the whole screen. The bar keeps within its frame.
    fill.start = std::clamp(fill.now - static_cast<float>(awardedXp) / (prev + 0.001f), 0.0f, 1.0f);
    return fill;
}

SummaryProgress::Fill SummaryProgress::showExperience(eng::GameObject* xpDyn, eng::GameObject* xpBar,
                                                      int awardedXp) {
    const Fill fill = fractions(awardedXp);
    setText(xpDyn, eng::cat(XpManager::playerXP, "/", XpManager::nextStep));
    eng::Log::info(eng::cat("xpBarScaleX: ", fill.now));
    eng::Log::info(eng::cat("xpBarScaleStart: ", fill.start));
    setBarScale(xpBar, fill.start);
    return fill;
}

// A negative number brings its own sign, so only the plus is added here; zero reads "(+0)".
std::string SummaryProgress::awardedText(int awardedXp) {
    return eng::cat("(", awardedXp >= 0 ? "+" : "", awardedXp, ")");
}

eng::Routine SummaryProgress::growBar(eng::GameObject* xpBar, Fill fill) {
    for (float t = 0; t < 1;) {
        // Time advances before drawing, so the last pass runs with t at or above 1, and the end
        // position relies on how smoothstep treats such values.
        t += eng::Time::deltaTime() * kBarRate;
        setBarScale(xpBar, eng::smoothstep(fill.start, fill.now, t));
        co_await eng::nextFrame();
    }
}

eng::Routine SummaryProgress::countCoins(eng::GameObject* label, int coins) {
    for (float w = 0; w < 1;) {
        w += eng::Time::deltaTime() * kCoinRate;
        // The cast drops the fraction, so 149.8 shows as "+149".
        setText(label, eng::cat("+", static_cast<int>(eng::smoothstep(0, static_cast<float>(coins), w))));
        co_await eng::nextFrame();
    }
}

// A null object or one without a TextMesh is skipped, so callers may leave their labels unset.
void SummaryProgress::setText(eng::GameObject* object, const std::string& text) {
    if (auto* mesh = object ? object->getComponent<eng::TextMesh>() : nullptr) {
        mesh->text = text;
    }
}

void SummaryProgress::setBarScale(eng::GameObject* xpBar, float x) {
    if (xpBar) {
        xpBar->transform().setLocalScale({x, kBarHeight, 1});
    }
}
