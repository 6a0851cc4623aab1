/*
 * Talks to a room server through a RoomUplink and turns its messages into state changes and
 * listener callbacks. Requests go through send, which checks limits and encodes; arrivals are put
 * in a locked inbox by the uplink's callback and drained by receiveAll on the service queue, which
 * passes each to apply or linkEnded. startLink raises session_ for each new link, so that whatever
 * an older link still reports is discarded. Code that runs later, or goes on after callbacks,
 * holds a weak copy of token_ to notice that the client is gone.
 */
#include "services/rooms/RoomClient.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"

#include <charconv>

// Splits at the last colon. With nothing before it, as in ":7000", the host keeps Address's
// default. On failure error holds the text for the user and nothing is returned.
std::optional<RoomClient::Address> RoomClient::parseAddress(const std::string& text, std::string& error) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        error = "'" + text + "' is not HOST:PORT";
        return std::nullopt;
    }
    Address address;
    if (colon > 0) {
        address.host = text.substr(0, colon);
    }
    std::string portText = text.substr(colon + 1);
    // Wider than a port on purpose: 70000 is read in full and refused by the range check, where a
    // 16-bit cast would have turned it into 4464.
    unsigned port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end test refuses trailing characters: "80x" parses as 80 but stops before the x.
    if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() || port == 0 ||
        port > 65535) {
        error = "'" + text + "' needs a port from 1 to 65535";
        return std::nullopt;
    }
    address.port = static_cast<std::uint16_t>(port);
    return address;
}

RoomClient::RoomClient(SceneLoader sceneLoader, Address address, std::unique_ptr<RoomUplink> uplink)
    : RealtimeService(std::move(sceneLoader)), address_(std::move(address)), uplink_(std::move(uplink)) {}

RoomClient::RoomClient(SceneLoader sceneLoader, Address address, Timeouts timeouts)
    : RoomClient(std::move(sceneLoader), std::move(address), std::make_unique<EnetRoomUplink>(timeouts)) {}

RoomClient::RoomClient(SceneLoader sceneLoader, Address address)
    : RoomClient(std::move(sceneLoader), std::move(address), Timeouts{}) {}

RoomClient::~RoomClient() {
    // Closed while the inbox and its mutex still exist, because the uplink's callback writes to
    // them through this.
    uplink_->close();
}

void RoomClient::connectUsingSettings(const std::string& gameVersion) {
    if (!require(State::Disconnected, "connectUsingSettings")) {
        return;
    }
    // Runs after the state check but before anything changes, so the hook still finds the service
    // disconnected.
    if (beforeConnect_) {
        beforeConnect_();
    }
    state_ = State::Connecting;
    gameVersion_ = gameVersion;
    // Larger than a real round trip, so adoptClock accepts the first sample of the new connection.
    bestRoundTrip_ = 1e9;
    // Drops the floor serverTime keeps, as the next server's clock may stand lower than the last
    // one's.
    lastServerTime_ = 0;
    startLink(address_);
}

// The number must rise before openLink hands it to the uplink. Hello goes first on each link
// started here and carries the whole nickname and property table, so a rejoin or redirect needs no
// separate resend of them.
void RoomClient::startLink(const Address& address) {
    ++session_;
    openLink(address);
    send(wire::Hello{gameVersion_, nickname_, properties_}, "connectUsingSettings");
}

// Opens a link under the current session_ without greeting the server; restore relies on that.
void RoomClient::openLink(const Address& address) {
    linked_ = address;
    std::weak_ptr<int> alive = token_;
    uplink_->open(address, session_, [this, alive](RoomInbound in) {
        std::lock_guard lock(inboxMutex_);
        inbox_.push_back(std::move(in));
        // One drain serves all that arrives before it runs: three messages in a row post a single
        // receiveAll.
        if (!drainPosted_) {
            drainPosted_ = true;
            eng::ServiceQueue::post([this, alive] {
                if (!alive.expired()) {
                    receiveAll();
                }
            });
        }
    });
}

void RoomClient::setNickname(const std::string& nickname) {
    // Checked before storing, because nickname_ goes into every later Hello; send's own check
    // would come too late to keep a bad name out.
    if (std::string problem = wire::limitProblem(wire::SetNickname{nickname}); !problem.empty()) {
        eng::Log::warning("Realtime service: setNickname refused: " + problem);
        return;
    }
    nickname_ = nickname;
    refreshOwnMember();
    if (state_ != State::Disconnected) {
        send(wire::SetNickname{nickname}, "setNickname");
    }
}

void RoomClient::setLocalPlayerProperties(const RealtimeTable& properties) {
    RealtimeTable merged = properties_;
    mergeInto(merged, properties);
    // The limit is tested on the merged table, not just the new keys, since the next Hello sends
    // all of it. Two writes that fit separately may be too large together.
    if (std::string problem = wire::limitProblem(wire::SetPlayerProperties{merged}); !problem.empty()) {
        eng::Log::warning("Realtime service: setLocalPlayerProperties refused: " + problem);
        return;
    }
    properties_ = std::move(merged);
    refreshOwnMember();
    if (state_ != State::Disconnected) {
        // Only the given keys travel.
        send(wire::SetPlayerProperties{properties}, "setLocalPlayerProperties");
    }
}

void RoomClient::joinRandomRoom() {
    if (require(State::ConnectedToMaster, "joinRandomRoom")) {
        state_ = State::Joining;
        send(wire::JoinRandom{}, "joinRandomRoom");
    }
}

void RoomClient::rejoinRoom(const SeatTicket& ticket) {
    if (require(State::ConnectedToMaster, "rejoinRoom")) {
        // Joining, not Rejoining: this is a request by the game, so success is announced with
        // joinedRoom and failure leaves the device connected to the master server.
        state_ = State::Joining;
        send(wire::Rejoin{ticket.room, ticket.actor, ticket.secret}, "rejoinRoom");
    }
}

void RoomClient::openRoom(int maxPlayers) {
    send(wire::CreateRoom{maxPlayers}, "createRoom");
}

void RoomClient::setRoomProperties(const RealtimeTable& properties) {
    if (!require(State::InRoom, "setRoomProperties")) {
        return;
    }
    // Tested ahead of the local merge; otherwise a write that send refuses would remain in this
    // device's copy and reach nobody else.
    if (std::string problem = wire::limitProblem(wire::SetRoomProperties{properties}); !problem.empty()) {
        eng::Log::warning("Realtime service: setRoomProperties refused: " + problem);
        return;
    }
    mergeInto(room_->properties, properties);
    send(wire::SetRoomProperties{properties}, "setRoomProperties");
}

void RoomClient::raiseEvent(uint8_t code, const std::optional<RealtimeList>& content,
                            RealtimeDelivery delivery) {
    if (!require(State::InRoom, "raiseEvent")) {
        return;
    }
    send(wire::RaiseEvent{code, content, delivery}, "raiseEvent");
}

// A better clock sample can lower the offset, so the last result acts as a floor. After returning
// 50.2, a computed 50.1 still gives 50.2 until the clock has caught up.
double RoomClient::serverTime() const {
    lastServerTime_ = std::max(lastServerTime_, steadyNow() + clockOffset_.load());
    return lastServerTime_;
}

void RoomClient::disconnect() {
    if (state_ == State::Disconnected) {
        eng::Log::warning("Realtime service: disconnect ignored: not connected");
        return;
    }
    uplink_->close();
    // Comes before deliver, so the farewell is queued under the new connection count. Inbox
    // messages not yet handled are dropped by receiveAll, through the state or, after a reconnect,
    // the session number.
    endConnection();
    deliver([this] { applyDisconnect(RealtimeDisconnectCause::DisconnectByClient); }, true);
}

void RoomClient::send(const wire::ClientMessage& message, const char* operation) {
    if (std::string problem = wire::limitProblem(message); !problem.empty()) {
        eng::Log::warning(eng::cat("Realtime service: ", operation, " refused: ", problem));
        return;
    }
    // Only events choose their delivery; every other message changes shared state or awaits an
    // answer and goes reliably.
    RealtimeDelivery delivery = RealtimeDelivery::Reliable;
    if (const auto* event = std::get_if<wire::RaiseEvent>(&message)) {
        delivery = event->delivery;
    }
    uplink_->send(wire::encode(message), delivery);
}

// Takes the whole inbox under the lock and handles it without, so the uplink can go on reporting
// while listeners run. drainPosted_ is cleared under the same lock: a message arriving just after
// the swap posts a new drain instead of being stranded.
void RoomClient::receiveAll() {
    std::vector<RoomInbound> arrived;
    {
        std::lock_guard lock(inboxMutex_);
        arrived.swap(inbox_);
        drainPosted_ = false;
    }
    // The tap gets the batch before stale sessions are filtered out, so a replay receives them too
    // and drops them by the same test.
    if (tap_.arrived) {
        tap_.arrived(arrived);
    }
    std::weak_ptr<int> alive = token_;
    for (RoomInbound& in : arrived) {
        // A listener may destroy the service or disconnect inside a callback.
        if (alive.expired() || in.session != session_ || state_ == State::Disconnected) {
            return;
        }
        if (in.message) {
            apply(*in.message);
        } else {
            // An arrival without a message reports that the link itself ended.
            linkEnded(in.cause);
        }
    }
}

// Answers to a request count only in the state that waits for them, so a late Joined or
// JoinRandomFailed does nothing. In each branch notify or an apply function comes last, since a
// listener may have destroyed the client by the time it returns.
void RoomClient::apply(const wire::ServerMessage& message) {
    std::visit(
        [this]<class M>(const M& m) {
            if constexpr (std::is_same_v<M, wire::Welcome>) {
                if (state_ == State::Connecting) {
                    adoptClock(m.serverTime, roundTrip() / 1000.0);
                    // Set before notifying, so that a listener can call joinRandomRoom straight
                    // from connectedToMaster; in Connecting it would be refused.
                    state_ = State::ConnectedToMaster;
                    notify([](RealtimeListener& listener) { listener.connectedToMaster(); });
                } else if (state_ == State::Rejoining || state_ == State::Joining) {
                    // Back after a broken link, or at the server a redirect led to.
                    adoptClock(m.serverTime, roundTrip() / 1000.0);
                }
            } else if constexpr (std::is_same_v<M, wire::Joined>) {
                if (state_ == State::Joining) {
                    applyJoined(m.room);
                } else if (state_ == State::Rejoining) {
                    eng::Log::info("Realtime service: took the seat back");
                    state_ = State::InRoom;
                    // The server's room replaces the old copy whole, as members and properties may
                    // have changed during the break.
                    room_ = m.room;
                    refreshOwnMember();
                    notify([](RealtimeListener& listener) { listener.connectionResumed(); });
                }
            } else if constexpr (std::is_same_v<M, wire::SeatGranted>) {
                // room_ is set by Joined, so a grant handled before it, or for another room, is
                // ignored.
                if (room_ && room_->name == m.room) {
                    seat_ = SeatTicket{m.room, m.actor, m.secret, m.graceSeconds};
                }
            } else if constexpr (std::is_same_v<M, wire::MemberAway>) {
                applyMemberAway(m.actor, m.graceSeconds);
            } else if constexpr (std::is_same_v<M, wire::MemberBack>) {
                applyMemberBack(m.member);
            } else if constexpr (std::is_same_v<M, wire::RejoinFailed>) {
                eng::Log::warning("Realtime service: the seat could not be taken back: " + m.message);
                if (state_ == State::Joining) {
                    state_ = State::ConnectedToMaster;
                    notify([&m](RealtimeListener& listener) { listener.rejoinFailed(m.message); });
                } else if (state_ == State::Rejoining) {
                    // The server has answered that the seat is gone, so trying until the deadline
                    // is pointless. Listeners hear the cause that first broke the link.
                    uplink_->close();
                    endConnection();
                    applyDisconnect(lostCause_);
                }
            } else if constexpr (std::is_same_v<M, wire::JoinRandomFailed>) {
                if (state_ == State::Joining) {
                    state_ = State::ConnectedToMaster;
                    notify(
                        [&m](RealtimeListener& listener) { listener.joinRandomFailed(m.code, m.message); });
                }
            } else if constexpr (std::is_same_v<M, wire::MemberEntered>) {
                applyMemberEntered(m.member);
            } else if constexpr (std::is_same_v<M, wire::MemberLeft>) {
                applyMemberLeft(m.actor, m.newMasterActor);
            } else if constexpr (std::is_same_v<M, wire::MemberChanged>) {
                applyMemberChanged(m.member);
            } else if constexpr (std::is_same_v<M, wire::RoomPropertiesChanged>) {
                applyRoomProperties(m.changed);
            } else if constexpr (std::is_same_v<M, wire::EventArrived>) {
                // applyEvent does not look at the room itself, so events outside one are stopped
                // here.
                if (state_ == State::InRoom) {
                    applyEvent(m.code, m.content, m.senderActor);
                }
            } else if constexpr (std::is_same_v<M, wire::Pong>) {
                // The round trip is the time now less the client time in the answer: 12.08 - 12.00
                // gives 0.08 s.
                adoptClock(m.serverTime, steadyNow() - m.clientTime);
            } else if constexpr (std::is_same_v<M, wire::Refused>) {
                eng::Log::warning("Realtime service: the room server refused a request: " + m.message);
            } else if constexpr (std::is_same_v<M, wire::Redirect>) {
                if (state_ == State::Joining) {
                    follow(m);
                }
            }
        },
        message);
}

void RoomClient::linkEnded(RealtimeDisconnectCause cause) {
    eng::Log::info(eng::cat("Realtime service: the link to ", linked_.host, ":", linked_.port, " ended"));
    uplink_->close();
    if (tryRejoin(cause)) {
        return;
    }
    // Read before endConnection resets the state. If ConnectionLost began the rejoining and its
    // last attempt ended with ConnectFailed, listeners are told ConnectionLost.
    const RealtimeDisconnectCause reported = state_ == State::Rejoining ? lostCause_ : cause;
    endConnection();
    applyDisconnect(reported);
}

// Entered at the first break in a room, which sets the deadline, and again whenever a rejoin
// attempt's link ends, which keeps it. With a break at 100 s and 20 s of grace, an attempt ending
// at 119 s starts another, and one ending at 120 s returns false. True means the caller has
// nothing left to do and must not touch the client.
bool RoomClient::tryRejoin(RealtimeDisconnectCause cause) {
    // A server that closed the connection on purpose will not keep the seat either.
    const bool brokenInRoom = state_ == State::InRoom && seat_ && seat_->graceSeconds > 0 &&
                              cause != RealtimeDisconnectCause::ServerDisconnect;
    if (brokenInRoom) {
        rejoinUntil_ = steadyNow() + seat_->graceSeconds;
        lostCause_ = cause;
        state_ = State::Rejoining;
        eng::Log::warning(eng::cat("Realtime service: the link broke; taking the seat back for up to ",
                                   seat_->graceSeconds, " s"));
        std::weak_ptr<int> alive = token_;
        // The grace is copied into the callback because a listener that disconnects resets seat_
        // while others are still to be called.
        notify([grace = seat_->graceSeconds](RealtimeListener& listener) {
            listener.connectionInterrupted(grace);
        });
        // A listener may have disconnected or destroyed the service.
        if (alive.expired() || state_ != State::Rejoining) {
            return true;
        }
    }
    if (state_ != State::Rejoining || steadyNow() >= rejoinUntil_) {
        return false;
    }
    startLink(linked_); // the server that holds the room
    // Sent right behind Hello without waiting for Welcome; the state stays Rejoining until Joined
    // or RejoinFailed arrives.
    send(wire::Rejoin{seat_->room, seat_->actor, seat_->secret}, "rejoinRoom");
    return true;
}

// The state stays Joining throughout, so the new server's Welcome only sets the clock and
// connectedToMaster is not announced twice.
void RoomClient::follow(const wire::Redirect& redirect) {
    std::string error;
    auto target = parseAddress(redirect.address, error);
    if (!target) {
        eng::Log::warning("Realtime service: a redirect to a malformed address was ignored: " + error);
        // The old link is still open, so the device returns to the master server and the join is
        // reported as finding no room.
        state_ = State::ConnectedToMaster;
        notify([](RealtimeListener& listener) {
            listener.joinRandomFailed(kJoinRandomNoMatchCode, "No match found");
        });
        return;
    }
    eng::Log::info("Realtime service: the room is on " + redirect.address);
    // A new connection, with the clock of the server that holds the room; what the old one still
    // sends is dropped.
    bestRoundTrip_ = 1e9;
    lastServerTime_ = 0;
    startLink(*target);
    send(wire::TakeSeat{redirect.token}, "joinRandomRoom");
}

// The server's stamp is taken to be half a round trip old. A stamp of 500.0 with a 0.08 s trip,
// read at 20.0 on the local clock, gives an offset of 480.04. A sample equal to the best is
// accepted, so the newer one wins.
void RoomClient::adoptClock(double serverTime, double roundTripSeconds) {
    // The sample that travelled fastest says the most about where the server's clock stands.
    if (roundTripSeconds < 0 || roundTripSeconds > bestRoundTrip_) {
        return;
    }
    bestRoundTrip_ = roundTripSeconds;
    clockOffset_ = serverTime + roundTripSeconds / 2 - steadyNow();
}

int RoomClient::ping() const {
    return uplink_->isOpen() ? roundTrip() : 0;
}

// Every clock reading in this class goes through here so the tap sees it. A direct read of the
// uplink would be absent from the recorded readings and put a replay out of step; roundTrip
// follows the same rule.
double RoomClient::steadyNow() const {
    const double now = uplink_->steadySeconds();
    if (tap_.clock) {
        tap_.clock(now);
    }
    return now;
}

int RoomClient::roundTrip() const {
    const int milliseconds = uplink_->roundTripMs();
    if (tap_.roundTrip) {
        tap_.roundTrip(milliseconds);
    }
    return milliseconds;
}

// Stores the raw offset and floor instead of calling serverTime, so taking a snapshot adds no
// clock reading for the tap.
RoomClient::Snapshot RoomClient::snapshot() const {
    return Snapshot{.state = state_,
                    .gameVersion = gameVersion_,
                    .nickname = nickname_,
                    .properties = properties_,
                    .room = room_,
                    .seat = seat_,
                    .linked = linked_,
                    .linkOpen = uplink_->isOpen(),
                    .session = session_,
                    .clockOffset = clockOffset_.load(),
                    .bestRoundTrip = bestRoundTrip_,
                    .lastServerTime = lastServerTime_,
                    .rejoinUntil = rejoinUntil_,
                    .lostCause = lostCause_};
}

// Puts the fields back without calling any listener. endConnection must run first, since it clears
// the state, room and seat that are then filled in.
void RoomClient::restore(const Snapshot& snapshot) {
    uplink_->close();
    endConnection(); // what was queued for the client's own state goes with it
    state_ = snapshot.state;
    gameVersion_ = snapshot.gameVersion;
    nickname_ = snapshot.nickname;
    properties_ = snapshot.properties;
    room_ = snapshot.room;
    seat_ = snapshot.seat;
    session_ = snapshot.session;
    clockOffset_ = snapshot.clockOffset;
    bestRoundTrip_ = snapshot.bestRoundTrip;
    lastServerTime_ = snapshot.lastServerTime;
    rejoinUntil_ = snapshot.rejoinUntil;
    lostCause_ = snapshot.lostCause;
    linked_ = snapshot.linked;
    if (snapshot.linkOpen) {
        // openLink, not startLink: the restored state is already past the greeting, and arrivals
        // must carry the restored session number to get through receiveAll.
        openLink(snapshot.linked);
    }
}
