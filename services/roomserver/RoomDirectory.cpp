/*
 * Keeps the shared list of servers and waiting rooms in Redis through six Lua scripts, each sent
 * with a common prelude. The methods turn their arguments into ARGV, run a script through link_
 * and check the shape of the answer before using it. Seats move in steps: claimSeat takes one off
 * a room's free count, arrive redeems the hold when the client shows its token, and occupancy
 * recomputes the count from the players present. heartbeat must keep running, since the server and
 * room keys expire without it.
 */
#include "services/roomserver/RoomDirectory.h"

#include <random>

namespace {

// Shared by every script: ARGV[1] is the key prefix, ARGV[2] this server's id. Keys are built
// inside the scripts, so the directory needs one Redis, not a Redis Cluster.
constexpr const char* kPrelude = R"lua(
local p, me = ARGV[1], ARGV[2]
local function key(...) return p .. table.concat({...}, ':') end
local function live(server)
  return server and redis.call('EXISTS', key('server', server)) == 1
end
local function drop(rid)
  local room = key('room', rid)
  local lobby = redis.call('HGET', room, 'lobby')
  local server = redis.call('HGET', room, 'server')
  if lobby then redis.call('ZREM', key('open', lobby), rid) end
  if server then redis.call('SREM', key('rooms', server), rid) end
  redis.call('DEL', room)
end
-- A room with a free seat waits in its lobby, oldest first.
local function offer(rid, room)
  local lobby = redis.call('HGET', room, 'lobby')
  if tonumber(redis.call('HGET', room, 'free')) > 0 then
    redis.call('ZADD', key('open', lobby), tonumber(string.sub(rid, 2)), rid)
  else
    redis.call('ZREM', key('open', lobby), rid)
  end
end
local function newRoom(lobby, server, size, ttl)
  local rid = 'r' .. redis.call('INCR', key('next'))
  local room = key('room', rid)
  redis.call('HSET', room, 'server', server, 'lobby', lobby, 'size', size, 'free', size - 1)
  redis.call('PEXPIRE', room, ttl)
  redis.call('SADD', key('rooms', server), rid)
  offer(rid, room)
  -- Counted at once, so rooms placed between two heartbeats spread over the servers.
  redis.call('ZINCRBY', key('servers'), 1, server)
  return rid, room
end
local function holds(room)
  local list = {}
  for _, field in ipairs(redis.call('HKEYS', room)) do
    if string.sub(field, 1, 5) == 'hold:' then table.insert(list, field) end
  end
  return list
end
)lua";

// ARGV: lobby, size, hold ms, token, ttl ms.
constexpr const char* kClaim = R"lua(
local lobby, size, hold, token, ttl = ARGV[3], tonumber(ARGV[4]), ARGV[5], ARGV[6], ARGV[7]
local function seat(rid, room, server)
  if server ~= me then
    redis.call('HSET', room, 'hold:' .. token, '1')
    redis.call('SET', key('claim', token), rid, 'PX', hold)
  end
  return {rid, server, redis.call('HGET', key('server', server), 'address'), redis.call('HGET', room, 'size')}
end
local open = key('open', lobby)
while true do
  local first = redis.call('ZRANGE', open, 0, 0)
  if #first == 0 then break end
  local rid = first[1]
  local room = key('room', rid)
  local server = redis.call('HGET', room, 'server')
  local free = tonumber(redis.call('HGET', room, 'free') or '0')
  if live(server) and free > 0 then
    redis.call('HSET', room, 'free', free - 1)
    offer(rid, room)
    return seat(rid, room, server)
  end
  -- Full, or its server has gone (its room's key may have lapsed with it).
  redis.call('ZREM', open, rid)
  if not live(server) then drop(rid) end
end
for _, server in ipairs(redis.call('ZRANGE', key('servers'), 0, -1)) do
  if live(server) then
    local rid, room = newRoom(lobby, server, size, ttl)
    return seat(rid, room, server)
  end
  redis.call('ZREM', key('servers'), server)
end
return false
)lua";

// ARGV: lobby, size, ttl ms.
constexpr const char* kOpen = R"lua(
local rid = newRoom(ARGV[3], me, tonumber(ARGV[4]), ARGV[5])
return rid
)lua";

// ARGV: token. The claim stays for the right server when shown to another.
constexpr const char* kArrive = R"lua(
local token = ARGV[3]
local rid = redis.call('GET', key('claim', token))
if not rid then return false end
local room = key('room', rid)
if redis.call('HGET', room, 'server') ~= me then return false end
redis.call('DEL', key('claim', token))
if redis.call('HDEL', room, 'hold:' .. token) == 0 then return false end
return {rid, redis.call('HGET', room, 'lobby'), redis.call('HGET', room, 'size')}
)lua";

// ARGV: room, occupied seats.
constexpr const char* kOccupancy = R"lua(
local rid, occupied = ARGV[3], tonumber(ARGV[4])
local room = key('room', rid)
if redis.call('HGET', room, 'server') ~= me then return 0 end
local held = #holds(room)
if occupied + held == 0 then
  drop(rid)
  return 0
end
redis.call('HSET', room, 'free', math.max(0, tonumber(redis.call('HGET', room, 'size')) - occupied - held))
offer(rid, room)
return 1
)lua";

// ARGV: address, load, ttl ms.
constexpr const char* kHeartbeat = R"lua(
local address, load, ttl = ARGV[3], ARGV[4], ARGV[5]
local server = key('server', me)
redis.call('HSET', server, 'address', address, 'load', load)
redis.call('PEXPIRE', server, ttl)
redis.call('ZADD', key('servers'), load, me)
local rooms = key('rooms', me)
for _, rid in ipairs(redis.call('SMEMBERS', rooms)) do
  local room = key('room', rid)
  if redis.call('EXISTS', room) == 0 then
    redis.call('SREM', rooms, rid)
  else
    redis.call('PEXPIRE', room, ttl)
    local returned = 0
    for _, field in ipairs(holds(room)) do
      if redis.call('EXISTS', key('claim', string.sub(field, 6))) == 0 then
        redis.call('HDEL', room, field)
        returned = returned + 1
      end
    end
    if returned > 0 then
      local free = redis.call('HINCRBY', room, 'free', returned)
      if free >= tonumber(redis.call('HGET', room, 'size')) then drop(rid) else offer(rid, room) end
    end
  end
end
redis.call('PEXPIRE', rooms, ttl)
return 1
)lua";

// drop also takes each room out of its lobby's waiting list, which deleting the room keys alone
// would not do.
constexpr const char* kWithdraw = R"lua(
for _, rid in ipairs(redis.call('SMEMBERS', key('rooms', me))) do drop(rid) end
redis.call('DEL', key('rooms', me), key('server', me))
redis.call('ZREM', key('servers'), me)
return 1
)lua";

// The prelude's functions are local to a chunk, so they must be joined to the body as one script.
// The empty digest makes the first run load it.
RedisLink::Script script(const char* body) {
    return {std::string(kPrelude) + body, {}};
}

// Gives two digits for each byte, so 8 bytes make 16 characters; the byte 175 becomes "af".
std::string randomHex(size_t bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        unsigned byte = source() & 0xFF;
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0xF]);
    }
    return out;
}

// The scripts return the size as a Redis string, so it is read from text; anything that is not a
// number gives 0.
int sizeOf(const RedisLink::Reply& reply) {
    try {
        return std::stoi(reply.text);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// The id is new for every directory object, so a restarted server does not take over its former
// rooms; those lapse with the old id's keys.
RoomDirectory::RoomDirectory(const Settings& settings, RedisLink::Endpoint endpoint)
    : settings_(settings), link_(std::move(endpoint), settings.redisTimeoutMs), serverId_(randomHex(8)),
      claim_(script(kClaim)), open_(script(kOpen)), arrive_(script(kArrive)), occupancy_(script(kOccupancy)),
      heartbeat_(script(kHeartbeat)), withdraw_(script(kWithdraw)) {}

// Does not withdraw: unless withdraw was called, the entry stays until its keys expire.
RoomDirectory::~RoomDirectory() = default;

std::unique_ptr<RoomDirectory> RoomDirectory::connect(const Settings& settings, std::string& error) {
    auto endpoint = RedisLink::parseUrl(settings.redisUrl, error);
    if (!endpoint) {
        return nullptr;
    }
    std::unique_ptr<RoomDirectory> directory(new RoomDirectory(settings, std::move(*endpoint)));
    // Tests the connection and registers in one step. The server's key must exist before rooms are
    // claimed, because the claim script skips servers without one.
    if (!directory->heartbeat(0)) {
        error = "cannot register with Redis: " + directory->lastError();
        return nullptr;
    }
    return directory;
}

// Puts the prefix and server id in front as ARGV[1] and ARGV[2], so each script's own arguments
// start at ARGV[3].
std::optional<RedisLink::Reply> RoomDirectory::run(RedisLink::Script& script, std::vector<std::string> args) {
    args.insert(args.begin(), {settings_.prefix, serverId_});
    return link_.run(script, args);
}

// The script takes the waiting room with the lowest number, removing full rooms and those of dead
// servers as it meets them. With none left it opens a room on the least loaded live server,
// already counting this seat: size 4 starts with 3 free. If the room is on another server, it also
// stores a hold in the room and a claim key that expires after seatHoldMs.
std::optional<RoomDirectory::Seat> RoomDirectory::claimSeat(const std::string& lobby, int size) {
    std::string token = randomHex(16);
    auto reply =
        run(claim_, {lobby, std::to_string(size), std::to_string(settings_.seatHoldMs), token, ttl()});
    // A script that finds no live server returns false, which arrives as Nil and ends here as
    // well.
    if (!reply || reply->kind != RedisLink::Reply::Kind::List || reply->items.size() != 4) {
        return std::nullopt;
    }
    const auto& items = reply->items;
    Seat seat{items[0].text, items[1].text, items[2].text, sizeOf(items[3]), {}};
    // A room on this server has no hold in Redis, so its seat carries no token; the seat counts as
    // free again at the next occupancy call unless that call includes it.
    if (seat.server != serverId_) {
        seat.token = token;
    }
    return seat;
}

// The script sets free to size - 1 for the creator and makes no hold, so a room of size 1 never
// enters the waiting list.
std::optional<std::string> RoomDirectory::openRoom(const std::string& lobby, int size) {
    auto reply = run(open_, {lobby, std::to_string(size), ttl()});
    if (!reply || reply->kind != RedisLink::Reply::Kind::Text) {
        return std::nullopt;
    }
    return reply->text;
}

// Removes the claim and the hold but leaves the free count alone, since the seat only changes from
// held to occupied. The next occupancy call must therefore include this player, or the seat is
// offered again.
std::optional<RoomDirectory::Arrival> RoomDirectory::arrive(const std::string& token) {
    auto reply = run(arrive_, {token});
    if (!reply || reply->kind != RedisLink::Reply::Kind::List || reply->items.size() != 3) {
        return std::nullopt;
    }
    return Arrival{reply->items[0].text, reply->items[1].text, sizeOf(reply->items[2])};
}

// Sets free to size - occupied - held, never below 0: size 4 with 2 players and 1 hold leaves 1. A
// room this server does not own is left untouched, and the result is ignored.
void RoomDirectory::occupancy(const std::string& room, int occupied) {
    run(occupancy_, {room, std::to_string(occupied)});
}

// Replaces the score that claims raised since the last beat with the real load, and renews the
// keys for three intervals, 3000 ms by default. Holds whose claim key has expired are removed and
// their seats added back to free; a room whose free count thereby reaches its size is dropped. So
// an unused seat returns at the first beat after seatHoldMs, not at that moment.
bool RoomDirectory::heartbeat(int load) {
    return run(heartbeat_, {settings_.publicAddress, std::to_string(load), ttl()}).has_value();
}

// Failure is ignored: if Redis cannot be reached, the server's key expires by itself, and later
// claims clear its leftover entries from the lists.
void RoomDirectory::withdraw() {
    run(withdraw_, {});
}
