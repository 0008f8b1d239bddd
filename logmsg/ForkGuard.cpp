/*
 * Holds every registered lock across fork() through a pthread_atfork handler, so the child starts
 * with none of them held mid-update. Prepare locks the manager mutexes, calls each participant's
 * PrepareFork, then locks the leaf mutexes. Parent and Child undo these steps in reverse order.
 * Each list has its own guard, held from Prepare until the release, so no list can change during a
 * fork.
 */
#include "logmsg/internal/ForkGuard.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <vector>

namespace ostro::logmsg {
namespace {

// Never freed: fork() may come while static objects are being destroyed.
struct Registry {
  std::mutex managersLock;
  std::vector<std::recursive_mutex*> managers;
  std::mutex participantsLock;
  std::vector<ForkParticipant*> participants;
  std::mutex leavesLock;
  std::vector<std::mutex*> leaves;
};

// A function-local static is set up once, on first use, even under concurrent calls.
Registry& R() {
  static Registry* registry = new Registry;
  return *registry;
}

void Prepare() {
  Registry& r = R();
  r.managersLock.lock();
  for (std::recursive_mutex* m : r.managers) m->lock();
  r.participantsLock.lock();
  for (ForkParticipant* p : r.participants) p->PrepareFork();
  r.leavesLock.lock();
  for (std::mutex* m : r.leaves) m->lock();
}

template <typename AfterFork>
void Release(AfterFork afterFork, bool inChild) {
  Registry& r = R();
  // Leaves are unlocked first and managers last, the reverse of the order Prepare took them.
  for (auto it = r.leaves.rbegin(); it != r.leaves.rend(); ++it) (*it)->unlock();
  r.leavesLock.unlock();
  for (auto it = r.participants.rbegin(); it != r.participants.rend(); ++it) afterFork(*it);
  r.participantsLock.unlock();
  for (auto it = r.managers.rbegin(); it != r.managers.rend(); ++it) {
    // A recursive mutex knows its owner by thread id, and the child's thread
    // has another one: it cannot unlock what its parent thread locked, so the
    // child gets a fresh, unlocked mutex in its place.
    if (inChild)
      new (*it) std::recursive_mutex();
    else
      (*it)->unlock();
  }
  r.managersLock.unlock();
}

void Parent() {
  Release([](ForkParticipant* p) { p->ParentAfterFork(); }, false);
}

void Child() {
  Release([](ForkParticipant* p) { p->ChildAfterFork(); }, true);
}

void InstallOnce() {
  static std::once_flag once;
  // The handlers are installed once, however many registrations follow.
  std::call_once(once, [] { pthread_atfork(Prepare, Parent, Child); });
}

template <typename T>
void Add(std::mutex& lock, std::vector<T*>& list, T* item) {
  InstallOnce();
  std::lock_guard guard(lock);
  // The item is added while holding the list's guard, so an Add made during a fork waits until
  // Release.
  list.push_back(item);
}

template <typename T>
void Remove(std::mutex& lock, std::vector<T*>& list, T* item) {
  std::lock_guard guard(lock);
  auto it = std::find(list.begin(), list.end(), item);
  // Only the first matching entry is removed; removing a pointer that is not in the list does
  // nothing.
  if (it != list.end()) list.erase(it);
}

}  // namespace

void AddForkManagerLock(std::recursive_mutex* lock) {
  Add(R().managersLock, R().managers, lock);
}
void RemoveForkManagerLock(std::recursive_mutex* lock) {
  Remove(R().managersLock, R().managers, lock);
}
void AddForkParticipant(ForkParticipant* participant) {
  Add(R().participantsLock, R().participants, participant);
}
void RemoveForkParticipant(ForkParticipant* participant) {
  Remove(R().participantsLock, R().participants, participant);
}
void AddForkLeafLock(std::mutex* lock) {
  Add(R().leavesLock, R().leaves, lock);
}
void RemoveForkLeafLock(std::mutex* lock) {
  Remove(R().leavesLock, R().leaves, lock);
}

}  // namespace ostro::logmsg
