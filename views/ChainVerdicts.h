// The answers of the views' filter chains and markers for the messages of a
// log file, worked out on another thread while the file is read, so that
// accepting the messages afterwards only looks the answers up.
//
// The thread that owns the views makes the table and adds the views
// (AddView copies their chains: the live chains are never touched by
// another thread). Then one thread at a time calls Evaluate for the
// messages, in the order in which they will be accepted. Once that is over,
// the owning thread attaches the table (Attach): from then on the live
// chains that still equal their copies take their answers from it
// (TZRKFilterController::IsObjectAvailable), and evaluate whatever it does
// not answer.
//
// What is answered is exactly what the live chain would say when the
// message is accepted:
// - a chain testing DateTimeReceived is never answered: the collector sets
//   it only when it accepts the message;
// - messages of the subtype given to the constructor are never answered:
//   the receiving side changes their subtype before it tests them;
// - a chain that raises (a pattern that does not compile, a match out of
//   its budget) has no answer, so that the live chain raises as it would;
// - the markers of a view are tried in order as a marker list tries them,
//   up to the first that passes: the markers after it have no answer. Which
//   marker took the message is kept too, so that the view's marker list
//   asks once instead of once per marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Guid.h"
#include "logmsg/LogMessage.h"

class TZRKFilterController;
class TZRKLogView;
class TZRKMarkerList;

class TZRKChainVerdicts : public std::enable_shared_from_this<TZRKChainVerdicts> {
 public:
  // Messages whose subtype is `changedOnReceipt` get no answers.
  explicit TZRKChainVerdicts(const ostro::Guid& changedOnReceipt);
  ~TZRKChainVerdicts();
  TZRKChainVerdicts(const TZRKChainVerdicts&) = delete;
  TZRKChainVerdicts& operator=(const TZRKChainVerdicts&) = delete;

  // Copies the view's chain and its markers' chains (an empty chain needs
  // no answers). A view added twice counts once.
  void AddView(const TZRKLogView& view);
  // Whether no chain was copied: nothing to work out.
  bool Empty() const { return FChains.empty(); }

  // A copy of the table's chains, in the same slots and with the same views'
  // plans, and no answers: it works out answers on another thread (Evaluate,
  // TakeRows) that this table then hands out (PutRows). Made on the thread
  // that owns the views, like the table.
  std::shared_ptr<TZRKChainVerdicts> MakeTwin() const;

  // Answers worked out for some messages, in order: one row for each message,
  // of one answer per chain and then the taking marker of each view.
  struct TRows {
    std::vector<const TZRKLogMessage*> Messages;
    std::vector<int8_t> Answers;
  };
  // Hands over the rows worked out so far; the table starts again without
  // rows (its chains stay).
  TRows TakeRows();
  // Makes `rows` (worked out by this table or its twin) the table's only
  // rows. Rows of another width are refused: the table then has none. Their
  // messages must stay alive and unchanged while they are the table's rows.
  void PutRows(TRows rows);

  // Makes room for the rows of `messages` more messages.
  void Reserve(size_t messages);
  // Works out the answers for the next message. The message must stay
  // alive and unchanged until the table is attached and then for as long as
  // the table is.
  void Evaluate(const TZRKLogMessage& message);
  // The messages evaluated so far.
  size_t Count() const { return FMessages.size(); }

  // Gives every chain of `views` (their filter chains and their markers')
  // that equals its copy the answers, and takes them from every chain that
  // holds answers of this table but no longer equals its copy; the same for
  // the views' marker lists, which take the answers while each of their
  // markers answered here is still the one at its place. Called again, it
  // checks the chains anew. The table must be owned by a std::shared_ptr.
  void Attach(std::span<TZRKLogView* const> views);
  // Takes the answers from every chain and marker list of `views` that holds
  // this table's, and forgets the answers: chains out of reach that still
  // hold the table get no more answers from it.
  void Detach(std::span<TZRKLogView* const> views);

  // The slot of a chain's answers, -1 when it has none.
  int SlotOf(const TZRKFilterController& live) const;
  // The answer of chain `slot` for `message`: 1 passes, 0 fails, -1 no
  // answer (not a message of the table, or none worked out). Messages are
  // looked up in the order of the table, near the last one found; a message
  // is recognised by its address and its arrival number.
  int Answer(const TZRKLogMessage& message, int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= FChains.size()) return -1;
    const size_t row = Row(message);
    return row == kNoRow ? -1 : FAnswers[row * Stride() + static_cast<size_t>(slot)];
  }

  // What the marker list of view `plan` does with `message`: the index of the
  // first marker that takes it, kNoMarker when none does, -1 when it is not
  // known (not a message of the table, or a marker without answers reached).
  static constexpr int kNoMarker = -2;
  int MarkerTaking(const TZRKLogMessage& message, int plan) const {
    if (plan < 0 || static_cast<size_t>(plan) >= FPlans.size()) return -1;
    const size_t row = Row(message);
    if (row == kNoRow) return -1;
    const int8_t taker = FAnswers[row * Stride() + FChains.size() + static_cast<size_t>(plan)];
    return taker < 0 ? -1 : taker == 0 ? kNoMarker : taker - 1;
  }

 private:
  static constexpr size_t kNoRow = SIZE_MAX;
  static constexpr int8_t kUnknown = -1;

  struct Chain {
    const TZRKFilterController* Live;  // only compared, never followed
    std::unique_ptr<TZRKFilterController> Copy;
    bool Dead = false;  // raised in a way that does not depend on the message
  };
  // One view: its filter chain's slot (-1: empty or never answered) and its
  // markers' slots in order (-1: a marker never answered).
  struct Plan {
    const TZRKLogView* View;
    int Filter = -1;
    std::vector<int> Markers;
  };

  // One row's width: an answer per chain, a taking marker per view.
  size_t Stride() const { return FChains.size() + FPlans.size(); }
  int AddChain(const TZRKFilterController& chain);
  int8_t Try(int slot, const TZRKLogMessage& message);
  size_t Row(const TZRKLogMessage& message) const {
    const size_t c = FCursor;
    if (c < FMessages.size() && FMessages[c] == &message && FArrivals[c] == message.Arrival())
      return c;
    return Seek(message);
  }
  size_t Seek(const TZRKLogMessage& message) const;
  size_t Found(size_t row, const TZRKLogMessage& message) const;
  void Offer(TZRKFilterController& live);
  void OfferMarkers(const TZRKLogView& view, TZRKMarkerList& list);

  ostro::Guid FChangedOnReceipt;
  std::vector<Chain> FChains;
  std::vector<Plan> FPlans;
  std::unordered_map<const TZRKFilterController*, int> FSlots;
  std::vector<const TZRKLogMessage*> FMessages;
  std::vector<int8_t> FAnswers;  // Count() rows of Stride() answers
  // The arrival number each row's message had when it was first found (0:
  // not found yet): a message that later takes the address of a freed one
  // is not taken for it.
  mutable std::vector<uint32_t> FArrivals;
  mutable size_t FCursor = 0;
};
