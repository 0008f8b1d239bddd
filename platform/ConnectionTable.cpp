/*
 * Owns each connection in a map keyed by descriptor. It also keeps two lists of pointers: all
 * connections ordered by last activity with the idlest first, and those holding a partial frame
 * ordered the same way. Each Connection stores its own positions in both lists, so Touched and
 * Remove work in constant time. Touched must follow every read for the ordering to hold.
 */
#include "platform/internal/ConnectionTable.h"

namespace ostro::platform {

Connection& ConnectionTable::Add(UniqueFd socket, size_t maxPayload, Clock::time_point now) {
  int fd = socket.Get();
  auto connection = std::make_unique<Connection>(std::move(socket), maxPayload, now);
  Connection& c = *connection;
  idle_.push_back(&c);
  c.idleAt_ = std::prev(idle_.end());
  // If the map insert throws, the list entry is taken back out and the unique_ptr frees the
  // connection.
  try {
    byFd_.emplace(fd, std::move(connection));
  } catch (...) {
    idle_.erase(c.idleAt_);
    throw;
  }
  return c;
}

Connection* ConnectionTable::Find(int fd) {
  auto it = byFd_.find(fd);
  return it == byFd_.end() ? nullptr : it->second.get();
}

void ConnectionTable::Remove(Connection& c) {
  // The list entries go first, because erasing the map entry destroys the connection.
  idle_.erase(c.idleAt_);
  if (c.stalling_) stall_.erase(c.stallAt_);
  byFd_.erase(c.fd.Get());
}

void ConnectionTable::Touched(Connection& c, Clock::time_point now) {
  c.lastActivity = now;
  idle_.splice(idle_.end(), idle_, c.idleAt_);
  bool partial = c.reader.HasPartial();
  if (partial && c.stalling_) {
    stall_.splice(stall_.end(), stall_, c.stallAt_);
  } else if (partial) {
    stall_.push_back(&c);
    c.stallAt_ = std::prev(stall_.end());
    c.stalling_ = true;
  } else if (c.stalling_) {
    stall_.erase(c.stallAt_);
    c.stalling_ = false;
  }
}

// Checks at most maxSkips+1 connections from the idle end. For example, with maxSkips 32 and the
// first 33 all busy, it returns the idlest one anyway.
Connection* ConnectionTable::Idlest(const std::function<bool(const Connection&)>& busy,
                                    size_t maxSkips) const {
  if (idle_.empty()) return nullptr;
  size_t skipped = 0;
  for (Connection* c : idle_) {
    if (!busy(*c)) return c;
    if (++skipped > maxSkips) break;
  }
  return idle_.front();
}

Connection* ConnectionTable::LongestStalled() const {
  return stall_.empty() ? nullptr : stall_.front();
}

}  // namespace ostro::platform
