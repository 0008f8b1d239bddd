#include "views/regexp/Searcher.h"

#include <algorithm>

#include "views/RegExp.h"
#include "views/regexp/Search.h"
#include "views/regexp/StartPlan.h"
#include "views/regexp/Units.h"

namespace ostro::regexp {

void Searcher::SetProgram(const Program* prog) {
  FProg = prog;
  FMatcher.Slots.assign(prog->SlotCount(), -1);
  FExact = LinearProgram{};
  FExactTried = FExactBuilt = false;
  FBounded = LinearProgram{};
  FBoundedBuilt = false;
  FFailedBound = UINT64_MAX;
}

const LinearProgram* Searcher::Expanded(size_t len) {
  const Program& p = *FProg;
  if (!FExactTried) {
    FExactTried = true;
    if (p.ExpandedSize <= kMaxExpanded)
      FExactBuilt = ExpandProgram(p, kInfinite, kMaxExpanded, FExact);
  }
  if (FExactBuilt) return &FExact;
  if (FBoundedBuilt && FBounded.Bound >= len) return &FBounded;
  // Repeat counts beyond what the input can hold are cut; a power of two
  // lets the program serve a range of lengths.
  uint64_t bound = 64;
  while (bound < len) bound *= 2;
  if (bound >= FFailedBound) return nullptr;
  FBoundedBuilt = ExpandProgram(p, bound, kMaxExpanded, FBounded);
  if (!FBoundedBuilt) {
    FFailedBound = bound;
    return nullptr;
  }
  return &FBounded;
}

bool Searcher::MayRunOutOfBudget(size_t len) {
  return FProg->NeedsBacktracking ||
         (FProg->ExpandedSize > kMaxExpanded && Expanded(len) == nullptr);
}

void Searcher::TakeSlots(const std::vector<int32_t>& slots, size_t count) {
  for (size_t i = 0; i < 32; ++i) FResult[i] = i < count ? slots[i] : -1;
}

bool Searcher::Run(const char16_t* s, size_t n, size_t offset, Engine engine) {
  const Program& p = *FProg;
  if (n > static_cast<size_t>(INT32_MAX) - 1)
    throw EZRKRegExprError(1014, 0, TZRKRegExp::ErrorMsg(1014));
  if (offset > n) return false;
  const int32_t len = static_cast<int32_t>(n);
  if (engine == Engine::kReference)
    return Backtrack(s, len, offset, true, ReferenceBudget, nullptr, true);
  if (p.AnchoredStart) {
    // One start only, and mostly a quick no.
    if (offset > 0) return false;
    if (p.HasFirstSet && (n == 0 || !p.InFirstSet(s[0]))) return false;
  }
  if (n - offset < p.MinLength) return false;

  if (p.PureLiteral) {
    const size_t at = FindLiteral(s, n, offset, p.Required);
    if (at >= n) return false;
    std::fill(FResult, FResult + 32, -1);
    FResult[0] = static_cast<int32_t>(at);
    FResult[1] = static_cast<int32_t>(at + p.Required.Text.size());
    return true;
  }
  // A literal every match holds, missing: no match, whatever the pattern.
  if (p.Required.Searchable() && FindLiteral(s, n, offset, p.Required) >= n) return false;

  if (p.NeedsBacktracking) {
    const uint64_t budget = TZRKRegExp::kBaseStepBudget + TZRKRegExp::kStepsPerChar * n;
    return Backtrack(s, len, offset, true, budget, nullptr);
  }
  if (engine != Engine::kAuto) {
    const LinearProgram* lp = Expanded(n);
    if (!lp) throw EZRKRegExprError(1014, 0, TZRKRegExp::ErrorMsg(1014));
    return Linear(*lp, s, len, offset, engine);
  }
  // The size of the expanded program sets the first attempt's budget. When
  // it is known to fit, the program is only built should that attempt give up.
  const LinearProgram* lp = nullptr;
  uint64_t size = p.ExpandedSize;
  if (size > kMaxExpanded) {
    lp = Expanded(n);
    if (!lp) {
      // Repeat counts too large to write out even for this input: the
      // backtracking matcher with its budget.
      const uint64_t budget = TZRKRegExp::kBaseStepBudget + TZRKRegExp::kStepsPerChar * n;
      return Backtrack(s, len, offset, true, budget, nullptr);
    }
    size = lp->Code.size();
  }
  const uint64_t budget = kStepsPerPair * size * (n - offset + 1) + kStepsSlack;
  size_t gaveUpAt = SIZE_MAX;
  if (Backtrack(s, len, offset, false, budget, &gaveUpAt)) return true;
  if (gaveUpAt == SIZE_MAX) return false;
  // Every start before gaveUpAt has failed; go on from there.
  if (!lp) lp = Expanded(n);
  return Linear(*lp, s, len, gaveUpAt, Engine::kAuto);
}

bool Searcher::Backtrack(const char16_t* s, int32_t len, size_t offset, bool raise, uint64_t budget,
                         size_t* gaveUpAt, bool everyPosition) {
  const Program& p = *FProg;
  Matcher& mt = FMatcher;
  mt.Steps = 0;
  mt.Budget = budget;
  mt.RaiseOnBudget = raise;
  // When another engine can take over, a deep stack is better left to it.
  mt.StackLimit = raise ? TZRKRegExp::kMaxBacktrackEntries : kHandOverStack;
  const StartPlan starts(p, s, static_cast<size_t>(len), offset, everyPosition);
  const Inst* lead = p.LeadingRun >= 0 && !everyPosition ? &p.Code[p.LeadingRun] : nullptr;
  mt.LeadRunPc = lead ? static_cast<uint32_t>(p.LeadingRun) : UINT32_MAX;
  for (size_t at = starts.Next(offset); at != SIZE_MAX; at = starts.Next(at + 1)) {
    size_t runEnd = at;
    if (lead) {
      // The run of items the leading repeat takes from here. When items
      // cannot be given back, the unit after the run must be where the
      // continuation starts, for this start and every start inside the run.
      // And without back-references, starts inside the run can only try what
      // this start tries, so any failure skips the run.
      runEnd += RunLength(p, lead->item, lead->a, s, at, static_cast<size_t>(len) - at);
      mt.Steps += runEnd - at;
      mt.LeadRunLength = static_cast<int64_t>(runEnd - at);
      const bool hopeless =
          runEnd - at < lead->b ||
          (lead->possessive && (runEnd == static_cast<size_t>(len) ||
                                (s[runEnd] != static_cast<char16_t>(lead->hint) &&
                                 s[runEnd] != static_cast<char16_t>(lead->hint2))));
      if (hopeless) {
        at = std::max(at, runEnd);
        continue;
      }
    }
    switch (mt.Run(p, s, len, static_cast<int32_t>(at))) {
      case Matcher::kFound:
        TakeSlots(mt.Slots, 32);
        return true;
      case Matcher::kGaveUp:
        *gaveUpAt = at;
        return false;
      case Matcher::kNoMatch:
        if (!p.NeedsBacktracking) at = std::max(at, runEnd);
        break;
    }
  }
  return false;
}

bool Searcher::Linear(const LinearProgram& lp, const char16_t* s, int32_t len, size_t from,
                      Engine engine) {
  const int32_t at = static_cast<int32_t>(from);
  const StartPlan starts(*FProg, s, static_cast<size_t>(len), from);
  FLooks.Reset(lp, s, len, at);
  if (engine == Engine::kAuto || engine == Engine::kBitState)
    engine = BitState::Fits(lp, len, at) ? Engine::kBitState : Engine::kPike;
  if (engine == Engine::kBitState) {
    if (!FBitState.Search(lp, FLooks, s, len, at, starts)) return false;
    TakeSlots(FBitState.Slots, FBitState.Slots.size());
    return true;
  }
  if (!FPike.Search(lp, FLooks, s, len, at, starts)) return false;
  TakeSlots(FPike.Slots, FPike.Slots.size());
  return true;
}

}  // namespace ostro::regexp
