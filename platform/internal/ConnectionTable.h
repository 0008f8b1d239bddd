// The receiving window's connections, kept in two orders so that the window's
// bookkeeping costs the same with one producer connected or thousands:
//
//  - idle order: every connection, the one idle longest (no bytes for the
//    longest time) first. When the window must make room it closes the first
//    one, never a connection that has just arrived.
//  - stall order: only the connections that hold part of a frame, the one
//    whose frame stopped growing first longest ago first. The stall time-out
//    looks at the front only.
//
// Moving a connection to the back of either order is constant time.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/internal/FrameReader.h"
#include "platform/internal/UniqueFd.h"

namespace ostro::platform {

class ConnectionTable;

struct Connection {
  using Clock = std::chrono::steady_clock;
  Connection(UniqueFd socket, size_t maxPayload, Clock::time_point now)
      : fd(std::move(socket)), reader(maxPayload), lastActivity(now) {}

  UniqueFd fd;
  FrameReader reader;
  // When the connection was accepted or bytes last arrived on it.
  Clock::time_point lastActivity;

 private:
  friend class ConnectionTable;
  std::list<Connection*>::iterator idleAt_;
  std::list<Connection*>::iterator stallAt_;
  bool stalling_ = false;  // in the stall order
};

class ConnectionTable {
 public:
  using Clock = Connection::Clock;

  // Takes a new connection; it is the least idle one.
  Connection& Add(UniqueFd socket, size_t maxPayload, Clock::time_point now);
  // The connection on that descriptor, or null.
  Connection* Find(int fd);
  // Closes and frees the connection.
  void Remove(Connection& c);
  // Records that bytes arrived on c at `now` (call after its reader took
  // them): c becomes the least idle, and joins or leaves the stall order by
  // whether its reader now holds part of a frame.
  void Touched(Connection& c, Clock::time_point now);

  size_t Size() const { return byFd_.size(); }

  // The connection idle longest. Up to `maxSkips` connections for which
  // `busy` is true are passed over (they have work waiting and are not idle
  // at all); when every one looked at was busy, the first of them is taken.
  // Null when there is no connection.
  Connection* Idlest(const std::function<bool(const Connection&)>& busy, size_t maxSkips) const;
  // The connection holding part of a frame that has not grown for the
  // longest time, or null.
  Connection* LongestStalled() const;

 private:
  std::unordered_map<int, std::unique_ptr<Connection>> byFd_;
  std::list<Connection*> idle_;
  std::list<Connection*> stall_;
};

}  // namespace ostro::platform
