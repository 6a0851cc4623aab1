#pragma once

#include "services/roomserver/RedisLink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What every brassfield-rooms process sharing one Redis knows: the live servers with the address
// clients reach them at and their load, and the rooms that wait for players. A server's key lives
// three heartbeats, so a server that dies drops out within seconds and its rooms are no longer
// offered. Every change is one Lua script, so two servers never hand out the same seat.
// Keys (under the prefix): server:ID (address, load), servers (load of each), room:ID (server,
// lobby, size, free seats, one hold: field per seat kept for a client on its way), rooms:SERVER,
// open:LOBBY (waiting rooms, oldest first), claim:TOKEN (the room a client was sent to).
class RoomDirectory {
  public:
    struct Settings {
        std::string redisUrl;      // redis://[:PASSWORD@]HOST[:PORT][/DB]
        std::string publicAddress; // HOST:PORT at which clients reach this server
        int heartbeatMs = 1000;
        int seatHoldMs = 10000; // how long a seat waits for the client that was sent to it
        int redisTimeoutMs = 1000;
        std::string prefix = "brassfield:rooms:";
    };
    // A place claimed in a room of the directory.
    struct Seat {
        std::string room;
        std::string server;
        std::string address; // HOST:PORT of the server holding the room
        int size = 0;
        std::string token; // what the client shows that server; empty when the room is here
    };
    // The seat a client sent here has come to take.
    struct Arrival {
        std::string room;
        std::string lobby;
        int size = 0;
    };

    // Registers this server at once; none, with the reason in error, when Redis cannot be used.
    static std::unique_ptr<RoomDirectory> connect(const Settings& settings, std::string& error);
    ~RoomDirectory();

    // A seat in the oldest waiting room of the lobby on any live server, or else in a new room of
    // `size` on the live server with the least load. None when Redis cannot be reached.
    std::optional<Seat> claimSeat(const std::string& lobby, int size);
    // A waiting room here whose first seat its creator has taken.
    std::optional<std::string> openRoom(const std::string& lobby, int size);
    // Takes the seat held for the token, once, when its room is on this server.
    std::optional<Arrival> arrive(const std::string& token);
    // How many seats of a room here are taken; a room with nobody in it and no seat held goes.
    void occupancy(const std::string& room, int occupied);
    // Refreshes this server's keys and gives back seats whose client never came. Due every
    // heartbeatMs; false when Redis could not be reached.
    bool heartbeat(int load);
    // The server and its rooms leave the directory at once (a polite shutdown).
    void withdraw();

    const std::string& serverId() const { return serverId_; }
    const Settings& settings() const { return settings_; }
    const std::string& lastError() const { return link_.lastError(); }

  private:
    RoomDirectory(const Settings& settings, RedisLink::Endpoint endpoint);
    std::optional<RedisLink::Reply> run(RedisLink::Script& script, std::vector<std::string> args);
    std::string ttl() const { return std::to_string(settings_.heartbeatMs * 3); }

    Settings settings_;
    RedisLink link_;
    std::string serverId_;
    RedisLink::Script claim_, open_, arrive_, occupancy_, heartbeat_, withdraw_;
};
