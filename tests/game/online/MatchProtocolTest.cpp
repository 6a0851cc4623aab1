/*
 * Checks two rules of the match protocol: which content each event may carry, and how each event
 * is delivered. The content cases differ in the number and types of their values, since most of
 * the vectors are simply default ones. Neither test needs a service or a scene.
 */
#include "game/online/MatchProtocol.h"

#include <gtest/gtest.h>

#include <string>

using eng::Vec3;
using matchprotocol::Event;

TEST(MatchProtocolTest, EachEventAcceptsOnlyItsOwnContent) {
    // The accepted shapes: seven vectors for the arrow, two vectors and an int for the ball, and
    // the same with a name before the int for a unit.
    const RealtimeList arrow{Vec3{}, Vec3{}, Vec3{}, Vec3{}, Vec3{}, Vec3{}, Vec3{}};
    const RealtimeList ball{Vec3{}, Vec3{}, int32_t{30}};
    const RealtimeList unit{Vec3{}, Vec3{}, std::string("PlayerUnit-1"), int32_t{30}};
    struct Case {
        Event event;
        std::optional<RealtimeList> content;
        bool handled;
    };
    // No content and an empty list are different inputs: HideArrow takes both, while BallMotion
    // and Restart refuse to come without content.
    const std::vector<Case> cases{
        {Event::ShowArrow, arrow, true},
        {Event::ShowArrow, RealtimeList{Vec3{}}, false},
        {Event::HideArrow, std::nullopt, true},
        {Event::HideArrow, RealtimeList{}, true},
        {Event::HideArrow, RealtimeList{true}, false},
        {Event::Shoot, RealtimeList{Vec3{}, std::string("PlayerUnit-2")}, true},
        {Event::BallMotion, ball, true},
        {Event::BallMotion, RealtimeList{Vec3{}, Vec3{}, 30.0f}, false}, // a float is not an int
        {Event::BallMotion, std::nullopt, false},
        {Event::UnitMotion, unit, true},
        {Event::UnitMotion, ball, false},
        {Event::PostShoot, RealtimeList{std::string("Player_2")}, true},
        {Event::TurnChange, RealtimeList{true}, true},
        {Event::TurnChange, RealtimeList{int32_t{1}}, false},
        {Event::TurnChange, RealtimeList{true, true}, false},
        {Event::Restart, RealtimeList{std::string("Ana")}, true},
        {Event::Restart, std::nullopt, false},
        {Event::RestartConfirm, std::nullopt, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchprotocol::contentMatches(c.event, c.content), c.handled)
            << "event " << int(matchprotocol::code(c.event)) << " with "
            << (c.content ? toText(*c.content) : "none");
    }
}

TEST(MatchProtocolTest, OnlyMotionIsSequenced) {
    // Walks the events by their numeric codes; 4 and 5 are the motion events, and the other eight
    // must be reliable.
    for (std::uint8_t code = 1; code <= 10; ++code) {
        auto event = static_cast<Event>(code);
        bool motion = code == 4 || code == 5;
        EXPECT_EQ(matchprotocol::deliveryOf(event),
                  motion ? RealtimeDelivery::UnreliableSequenced : RealtimeDelivery::Reliable)
            << int(code);
    }
}
