// Keeps the producer library usable in a child process made by fork().
//
// A child has only the thread that called fork(); every other thread's locks
// stay as they were at that moment, possibly held forever. So the library
// takes its locks just before fork() and gives them back just after it, in
// the parent and in the child alike, and the transports start afresh in the
// child (ChildAfterFork). Locks are taken in this order, which is also the
// order in which the library nests them elsewhere:
//   1. the managers' locks (a manager may create a transport while it holds
//      its lock);
//   2. each transport's locks (ForkParticipant::PrepareFork);
//   3. leaf locks: locks under which nothing else is taken.
#pragma once

#include <mutex>

namespace ostro::logmsg {

class ForkParticipant {
 public:
  // Takes the participant's locks (before fork, in the parent).
  virtual void PrepareFork() = 0;
  // Gives them back (after fork, in the parent).
  virtual void ParentAfterFork() = 0;
  // Gives them back in the child and leaves the participant usable there.
  virtual void ChildAfterFork() = 0;

 protected:
  ~ForkParticipant() = default;
};

// Registration; removing must happen before the object goes.
void AddForkManagerLock(std::recursive_mutex* lock);
void RemoveForkManagerLock(std::recursive_mutex* lock);
void AddForkParticipant(ForkParticipant* participant);
void RemoveForkParticipant(ForkParticipant* participant);
void AddForkLeafLock(std::mutex* lock);
void RemoveForkLeafLock(std::mutex* lock);

}  // namespace ostro::logmsg
