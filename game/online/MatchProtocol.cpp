/*
 * Defines what each match event carries and how it travels. contentMatches checks a payload's
 * shape, deliveryOf picks the channel, and send raises the event through the room service.
 */
#include "game/online/MatchProtocol.h"

#include "engine/core/Math.h"
#include "game/online/MatchSnapshot.h"
#include "services/rooms/RealtimeService.h"

#include <string>

namespace matchprotocol {

using eng::Vec3;

// send does not run this check, so a change to an event's values needs the same change here.
// Events that require content fail on an absent list before it is dereferenced.
bool contentMatches(Event event, const std::optional<RealtimeList>& content) {
    switch (event) {
    case Event::HideArrow:
    case Event::RestartConfirm:
    case Event::ResumeRequest: return !content || content->empty();
    case Event::ShowArrow: return content && content->hasShape<Vec3, Vec3, Vec3, Vec3, Vec3, Vec3, Vec3>();
    case Event::Shoot: return content && content->hasShape<Vec3, std::string>();
    case Event::BallMotion: return content && content->hasShape<Vec3, Vec3, std::int32_t>();
    case Event::UnitMotion: return content && content->hasShape<Vec3, Vec3, std::string, std::int32_t>();
    case Event::PostShoot:
    case Event::Restart: return content && content->hasShape<std::string>();
    case Event::TurnChange: return content && content->hasShape<bool>();
    case Event::Snapshot: return decodeSnapshot(content).has_value();
    }
    // Reached by a value that is no named Event, such as one cast from an unknown code.
    return false;
}

RealtimeDelivery deliveryOf(Event event) {
    // Motion is sent repeatedly, so a lost update is replaced by the next one; the other events
    // have to arrive.
    return event == Event::BallMotion || event == Event::UnitMotion ? RealtimeDelivery::UnreliableSequenced
                                                                    : RealtimeDelivery::Reliable;
}

// An event that cannot go out is dropped, neither queued nor reported to the caller.
void send(Event event, const std::optional<RealtimeList>& content) {
    // Without a session nobody would hear it, nor while a broken link is being mended.
    if (auto* service = RealtimeService::instance();
        service && service->hasSession() && !service->isRejoining()) {
        service->raiseEvent(code(event), content, deliveryOf(event));
    }
}

} // namespace matchprotocol
