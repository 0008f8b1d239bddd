#include "views/ChainVerdicts.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "views/FilterController.h"
#include "views/LogView.h"
#include "views/RegExp.h"

namespace {

// How far from where a message is expected it is looked for: live messages
// accepted between the file's shift the arrival numbers a little.
constexpr size_t kSeekWindow = 64;

}  // namespace

TZRKChainVerdicts::TZRKChainVerdicts(const ostro::Guid& changedOnReceipt)
    : FChangedOnReceipt(changedOnReceipt) {}

TZRKChainVerdicts::~TZRKChainVerdicts() = default;

int TZRKChainVerdicts::AddChain(const TZRKFilterController& chain) {
  // An empty chain passes everything at no cost; the receipt time is not
  // known before the message is accepted.
  if (chain.Count() < 2 || chain.TestsProperty(u"DateTimeReceived")) return -1;
  if (auto it = FSlots.find(&chain); it != FSlots.end()) return it->second;
  Chain c{&chain, std::make_unique<TZRKFilterController>(chain.TestedClass())};
  c.Copy->Assign(chain);
  FChains.push_back(std::move(c));
  const int slot = static_cast<int>(FChains.size() - 1);
  FSlots.emplace(&chain, slot);
  return slot;
}

void TZRKChainVerdicts::AddView(const TZRKLogView& view) {
  if (std::any_of(FPlans.begin(), FPlans.end(), [&](const Plan& p) { return p.View == &view; }))
    return;
  Plan plan{&view, -1, {}};
  plan.Filter = AddChain(view.FilterController());
  const TZRKMarkerList& markers = view.Markers();
  for (int i = 0; i < markers.Count(); ++i)
    plan.Markers.push_back(AddChain(markers.GetMarker(i)->FilterController()));
  FPlans.push_back(std::move(plan));
}

std::shared_ptr<TZRKChainVerdicts> TZRKChainVerdicts::MakeTwin() const {
  auto twin = std::make_shared<TZRKChainVerdicts>(FChangedOnReceipt);
  for (const Chain& c : FChains) {
    Chain copy{c.Live, std::make_unique<TZRKFilterController>(c.Copy->TestedClass()), c.Dead};
    copy.Copy->Assign(*c.Copy);
    twin->FChains.push_back(std::move(copy));
  }
  twin->FPlans = FPlans;
  twin->FSlots = FSlots;
  return twin;
}

TZRKChainVerdicts::TRows TZRKChainVerdicts::TakeRows() {
  TRows rows{std::move(FMessages), std::move(FAnswers)};
  FMessages.clear();
  FAnswers.clear();
  FArrivals.clear();
  FCursor = 0;
  return rows;
}

void TZRKChainVerdicts::PutRows(TRows rows) {
  FCursor = 0;
  if (rows.Answers.size() != rows.Messages.size() * Stride()) {
    FMessages.clear();
    FAnswers.clear();
    FArrivals.clear();
    return;
  }
  FMessages = std::move(rows.Messages);
  FAnswers = std::move(rows.Answers);
  FArrivals.assign(FMessages.size(), 0);
}

int8_t TZRKChainVerdicts::Try(int slot, const TZRKLogMessage& message) {
  Chain& c = FChains[static_cast<size_t>(slot)];
  if (c.Dead) return kUnknown;
  try {
    return c.Copy->IsObjectAvailable(message) ? 1 : 0;
  } catch (const EZRKRegExprError& e) {
    // A pattern that does not compile raises for every message; running out
    // of the match budget depends on the message.
    if (e.ErrorCode() != 1014) c.Dead = true;
  } catch (...) {
    c.Dead = true;
  }
  return kUnknown;
}

void TZRKChainVerdicts::Reserve(size_t messages) {
  const size_t rows = FMessages.size() + messages;
  FAnswers.reserve(rows * Stride());
  FArrivals.reserve(rows);
  FMessages.reserve(rows);
}

void TZRKChainVerdicts::Evaluate(const TZRKLogMessage& message) {
  const size_t stride = Stride();
  const size_t row = FMessages.size();
  try {
    FAnswers.resize((row + 1) * stride, kUnknown);
    FArrivals.push_back(0);
    FMessages.push_back(&message);
  } catch (...) {
    FAnswers.resize(row * stride);
    FArrivals.resize(row);
    throw;
  }
  if (message.MessageSubType().Equal(FChangedOnReceipt)) return;
  // Views test data and flow messages; only data messages are marked.
  const TZRKLogMessageType type = message.MessageType();
  if (type != mtDataMessage && type != mtFlowMessage) return;
  int8_t* answers = FAnswers.data() + row * stride;
  int8_t* takers = answers + FChains.size();
  for (size_t p = 0; p < FPlans.size(); ++p) {
    const Plan& plan = FPlans[p];
    if (plan.Filter >= 0) {
      const int8_t a = Try(plan.Filter, message);
      answers[plan.Filter] = a;
      if (a == 0) continue;  // the view does not show it: its markers are not asked
    }
    if (type != mtDataMessage) continue;
    int8_t taker = 0;  // no marker takes it
    for (size_t k = 0; k < plan.Markers.size(); ++k) {
      const int slot = plan.Markers[k];
      // A marker without answers: the ones after it may not be asked.
      if (slot < 0) {
        taker = kUnknown;
        break;
      }
      const int8_t a = Try(slot, message);
      answers[slot] = a;
      if (a != 0) {
        taker = a < 0 || k + 1 > INT8_MAX ? kUnknown : static_cast<int8_t>(k + 1);
        break;
      }
    }
    takers[p] = taker;
  }
}

size_t TZRKChainVerdicts::Found(size_t row, const TZRKLogMessage& message) const {
  const uint32_t arrival = message.Arrival();
  if (FArrivals[row] != 0 && FArrivals[row] != arrival) return kNoRow;
  FArrivals[row] = arrival;
  FCursor = row;
  return row;
}

size_t TZRKChainVerdicts::Seek(const TZRKLogMessage& message) const {
  const size_t n = FMessages.size();
  auto scan = [&](size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, n); ++i)
      if (FMessages[i] == &message) return Found(i, message);
    return kNoRow;
  };
  // Mostly the next message, or one a few places further.
  size_t row = scan(FCursor, FCursor + kSeekWindow);
  if (row != kNoRow || FCursor >= n) return row;
  // After a run of messages no chain was asked about: where the arrival
  // numbers put it.
  const uint32_t known = FArrivals[FCursor];
  if (known == 0 || message.Arrival() == 0) return kNoRow;
  const size_t guess = FCursor + static_cast<uint32_t>(message.Arrival() - known);
  if (guess >= n + kSeekWindow) return kNoRow;
  return scan(guess > kSeekWindow ? guess - kSeekWindow : 0, guess + kSeekWindow);
}

int TZRKChainVerdicts::SlotOf(const TZRKFilterController& live) const {
  auto it = FSlots.find(&live);
  return it == FSlots.end() ? -1 : it->second;
}

void TZRKChainVerdicts::Offer(TZRKFilterController& live) {
  const int slot = SlotOf(live);
  // The same address may hold another chain by now: only an equal one takes
  // the answers.
  if (slot >= 0 && live.SameChainAs(*FChains[size_t(slot)].Copy)) {
    live.SetVerdicts(shared_from_this(), slot);
  } else if (live.Verdicts() == this) {
    live.SetVerdicts(nullptr, 0);
  }
}

void TZRKChainVerdicts::OfferMarkers(const TZRKLogView& view, TZRKMarkerList& list) {
  auto plan =
      std::find_if(FPlans.begin(), FPlans.end(), [&](const Plan& p) { return p.View == &view; });
  bool same = plan != FPlans.end() && plan->Markers.size() == static_cast<size_t>(list.Count());
  // A marker answered here must be the one at its place, still equal to its
  // copy (which Offer has just checked). Where a marker has no answers the
  // taker is never known past it, whatever it is now.
  for (int i = 0; same && i < list.Count(); ++i) {
    const int slot = plan->Markers[static_cast<size_t>(i)];
    const TZRKFilterController& live = list.GetMarker(i)->FilterController();
    same = slot < 0 || (live.Verdicts() == this && SlotOf(live) == slot);
  }
  if (same)
    list.SetVerdicts(shared_from_this(), static_cast<int>(plan - FPlans.begin()));
  else if (list.Verdicts() == this)
    list.SetVerdicts(nullptr, 0);
}

void TZRKChainVerdicts::Attach(std::span<TZRKLogView* const> views) {
  for (TZRKLogView* view : views) {
    if (!view) continue;
    Offer(view->FilterController());
    for (int i = 0; i < view->Markers().Count(); ++i)
      Offer(view->Markers().GetMarker(i)->FilterController());
    OfferMarkers(*view, view->Markers());
  }
}

void TZRKChainVerdicts::Detach(std::span<TZRKLogView* const> views) {
  auto drop = [this](TZRKFilterController& live) {
    if (live.Verdicts() == this) live.SetVerdicts(nullptr, 0);
  };
  for (TZRKLogView* view : views) {
    if (!view) continue;
    drop(view->FilterController());
    for (int i = 0; i < view->Markers().Count(); ++i)
      drop(view->Markers().GetMarker(i)->FilterController());
    if (view->Markers().Verdicts() == this) view->Markers().SetVerdicts(nullptr, 0);
  }
  std::vector<const TZRKLogMessage*>().swap(FMessages);
  std::vector<int8_t>().swap(FAnswers);
  std::vector<uint32_t>().swap(FArrivals);
  FCursor = 0;
}
