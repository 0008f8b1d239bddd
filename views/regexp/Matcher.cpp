#include "views/regexp/Matcher.h"

#include <algorithm>

#include "views/RegExp.h"
#include "views/regexp/Search.h"
#include "views/regexp/Units.h"

namespace ostro::regexp {

namespace {

// How many items match from `pos`, at most `max`.
inline int32_t CountItems(const Program& prog, const Inst& in, const char16_t* s, int32_t len,
                          int32_t pos, uint32_t max) {
  const int64_t limit = std::min<int64_t>(len - pos, max);
  int32_t n = 0;
  switch (in.item) {
    case kChar:
      while (n < limit && s[pos + n] == in.a) ++n;
      return n;
    case kAny:
      return static_cast<int32_t>(limit);
    case kClass: {
      const CharClass& cls = prog.Classes[in.a];
      if (!cls.OutsideCount) {
        while (n < limit && cls.Has(s[pos + n])) ++n;
        return n;
      }
      break;
    }
    default:
      break;
  }
  return static_cast<int32_t>(
      RunLength(prog, in.item, in.a, s, static_cast<size_t>(pos), static_cast<size_t>(limit)));
}

// Whether the instruction `in` can succeed at pos, judged by the first unit
// of a literal it starts with; true for every other instruction.
inline bool MayStart(const Program& prog, const Inst& in, const char16_t* s, int32_t len,
                     int32_t pos) {
  switch (in.op) {
    case kChar:
      return pos < len && s[pos] == in.a;
    case kCharI:
      return pos < len && Fold(s[pos]) == in.a;
    case kStr:
      return pos < len && s[pos] == prog.Strings[in.a][0];
    case kStrI:
      return pos < len && Fold(s[pos]) == prog.Strings[in.a][0];
    default:
      return true;
  }
}

inline bool IsHint(const Inst& r, char16_t c) {
  return c == static_cast<char16_t>(r.hint) || c == static_cast<char16_t>(r.hint2);
}

struct OutOfBudget {};

[[noreturn, gnu::noinline]] void StackFull() {
  throw OutOfBudget{};
}

}  // namespace

Matcher::Outcome Matcher::Run(const Program& prog, const char16_t* s, int32_t len, int32_t start) {
  Stack.clear();
  Looks.clear();
  // Loop registers are set before use; only the captures start unset.
  std::fill(Slots.begin(), Slots.begin() + 2 * (prog.GroupCount + 1), -1);
  const Inst* code = prog.Code.data();
  uint32_t pc = 0;
  int32_t pos = start;
  uint64_t steps = Steps;
  const uint64_t budget = Budget;

  auto exceeded = [&]() -> Outcome {
    Steps = steps;
    if (RaiseOnBudget) throw EZRKRegExprError(1014, 0, TZRKRegExp::ErrorMsg(1014));
    return kGaveUp;
  };
  // Stack overflow is reported through an exception local to this function so
  // that the pushes stay small inline code.
  auto push = [this](Kind k, uint32_t p, int32_t a, int32_t b) {
    if (Stack.size() >= StackLimit) [[unlikely]]
      StackFull();
    Stack.push_back(Entry{k, p, a, b});
  };
  auto set = [&](uint32_t slot, int32_t v) {
    push(kUndo, slot, Slots[slot], 0);
    Slots[slot] = v;
  };

  try {
    for (;;) {
      // Every instruction counts; the budget is checked wherever the search
      // can branch, loop or back up, so at most one straight run of the
      // program passes between two checks.
      ++steps;
      const Inst& in = code[pc];
      switch (in.op) {
        case kMatch:
          Slots[0] = start;
          Slots[1] = pos;
          Steps = steps;
          return kFound;
        case kChar:
          if (pos < len && s[pos] == in.a) {
            ++pos;
            ++pc;
            continue;
          }
          break;
        case kCharI:
          if (pos < len && Fold(s[pos]) == in.a) {
            ++pos;
            ++pc;
            continue;
          }
          break;
        case kStr: {
          const std::u16string& lit = prog.Strings[in.a];
          const int32_t n = static_cast<int32_t>(lit.size());
          steps += n;
          if (len - pos >= n && s[pos] == lit[0] && std::equal(lit.begin(), lit.end(), s + pos)) {
            pos += n;
            ++pc;
            continue;
          }
          break;
        }
        case kStrI: {
          const std::u16string& lit = prog.Strings[in.a];
          const int32_t n = static_cast<int32_t>(lit.size());
          if (len - pos < n) break;
          int32_t k = 0;
          while (k < n && Fold(s[pos + k]) == lit[k]) ++k;
          steps += k;
          if (k < n) break;
          pos += n;
          ++pc;
          continue;
        }
        case kAny:
          if (pos < len) {
            ++pos;
            ++pc;
            continue;
          }
          break;
        case kAnyNL:
          if (pos < len && !IsLineSep(s[pos])) {
            ++pos;
            ++pc;
            continue;
          }
          break;
        case kClass:
          if (pos < len && prog.Classes[in.a].Has(s[pos])) {
            ++pos;
            ++pc;
            continue;
          }
          break;
        case kBol:
        case kEol:
        case kBolM:
        case kEolM:
        case kWordB:
        case kNotWordB:
          if (AnchorHolds(in.op, s, len, pos)) {
            ++pc;
            continue;
          }
          break;
        case kSave:
          set(in.a, pos);
          ++pc;
          continue;
        case kSplit:
          if (steps > budget) return exceeded();
          // A branch that starts with a literal unit the input does not hold
          // here fails at once: take the other one without keeping it.
          if (!MayStart(prog, code[in.a], s, len, pos)) {
            pc = in.b;
            continue;
          }
          push(kBranch, in.b, pos, 0);
          pc = in.a;
          continue;
        case kJmp:
          pc = in.a;
          continue;
        case kFail:
        case kLookHolds:
          break;
        case kRepSimple: {
          if (steps > budget) return exceeded();
          const uint32_t min = in.b, max = in.c;
          if (in.flag) {
            // The searcher may have measured the leading run already.
            int32_t n = pc == LeadRunPc && pos == start
                            ? static_cast<int32_t>(std::min<int64_t>(LeadRunLength, max))
                            : CountItems(prog, in, s, len, pos, max);
            steps += n;
            if (static_cast<uint32_t>(n) < min) break;
            if (static_cast<uint32_t>(n) > min && !in.possessive)
              push(kRepGreedy, pc, pos + static_cast<int32_t>(min), pos + n);
            pos += n;
          } else {
            int32_t n = CountItems(prog, in, s, len, pos, min);
            steps += n;
            if (static_cast<uint32_t>(n) < min) break;
            pos += n;
            if (max > min)
              push(kRepLazy, pc, pos,
                   max == kInfinite
                       ? -1
                       : static_cast<int32_t>(std::min<uint32_t>(max - min, INT32_MAX)));
          }
          ++pc;
          continue;
        }
        case kLoopInit: {
          const uint32_t r = 32 + 2u * in.reg;
          set(r, 0);
          set(r + 1, -1);
          ++pc;
          continue;
        }
        case kLoop: {
          if (steps > budget) return exceeded();
          const uint32_t r = 32 + 2u * in.reg;
          const uint32_t cnt = static_cast<uint32_t>(Slots[r]);
          if (cnt >= in.a && pos == Slots[r + 1]) {
            // An iteration that consumed nothing: going round again cannot help.
            pc = in.c;
            continue;
          }
          if (cnt < in.a) {
            set(r, static_cast<int32_t>(cnt + 1));
            set(r + 1, pos);
            ++pc;
          } else if (cnt < in.b) {
            if (in.flag) {
              push(kBranch, in.c, pos, 0);
              set(r, static_cast<int32_t>(cnt + 1));
              set(r + 1, pos);
              ++pc;
            } else {
              push(kLazyLoop, pc, pos, 0);
              pc = in.c;
            }
          } else {
            pc = in.c;
          }
          continue;
        }
        case kBackref:
        case kBackrefI: {
          if (in.a > static_cast<uint32_t>(prog.GroupCount)) break;
          const int32_t b = Slots[2 * in.a], e = Slots[2 * in.a + 1];
          if (b < 0 || e < b) break;
          const int32_t n = e - b;
          if (len - pos < n) break;
          int32_t k = 0;
          if (in.op == kBackref) {
            while (k < n && s[b + k] == s[pos + k]) ++k;
          } else {
            while (k < n && Fold(s[b + k]) == Fold(s[pos + k])) ++k;
          }
          steps += k;
          if (k < n) break;
          pos += n;
          ++pc;
          continue;
        }
        case kLookBegin:
          push(kLookFail, 0, pos, 0);
          Looks.push_back(LookFrame{Stack.size() - 1, pos});
          ++pc;
          continue;
        case kLookEnd: {
          // The look-ahead held: drop its alternatives (it is not re-entered on
          // backtracking) but keep the undo records of what it captured.
          const LookFrame f = Looks.back();
          Looks.pop_back();
          size_t w = f.index;
          for (size_t k = f.index + 1; k < Stack.size(); ++k)
            if (Stack[k].kind == kUndo) Stack[w++] = Stack[k];
          steps += Stack.size() - f.index;
          Stack.resize(w);
          pos = f.pos;
          ++pc;
          continue;
        }
      }

      // Failure: backtrack to the most recent alternative.
      for (;;) {
        if (Stack.empty()) {
          Steps = steps;
          return kNoMatch;
        }
        if (++steps > budget) return exceeded();
        Entry& e = Stack.back();
        if (e.kind == kUndo) {
          Slots[e.pc] = e.a;
          Stack.pop_back();
          continue;
        }
        if (e.kind == kBranch) {
          pc = e.pc;
          pos = e.a;
          Stack.pop_back();
          break;
        }
        if (e.kind == kLookFail) {
          Looks.pop_back();
          Stack.pop_back();
          continue;
        }
        if (e.kind == kRepGreedy) {
          // One item fewer; with a hint, straight back to where the
          // continuation can start.
          const Inst& r = code[e.pc];
          int32_t cur = e.b - 1;
          const int32_t minPos = e.a;
          if (r.hint >= 0) {
            const int32_t from = cur;
            while (cur >= minPos && !IsHint(r, s[cur])) --cur;
            steps += from - cur;
          }
          if (cur < minPos) {
            Stack.pop_back();
            continue;
          }
          pc = e.pc + 1;
          pos = cur;
          if (cur == minPos)
            Stack.pop_back();
          else
            e.b = cur;
          break;
        }
        if (e.kind == kRepLazy) {
          // One item more; with a hint, straight on to where the continuation
          // can start, as long as the items go on matching.
          const Inst& r = code[e.pc];
          int32_t cur = e.a;
          int32_t left = e.b;  // items still allowed; -1: no limit
          bool ok = false;
          const int32_t from = cur;
          while (left != 0 && cur < len && TakesUnit(prog, r.item, r.a, s[cur])) {
            ++cur;
            if (left > 0) --left;
            if (r.hint < 0 || (cur < len && IsHint(r, s[cur]))) {
              ok = true;
              break;
            }
          }
          steps += cur - from;
          if (!ok) {
            Stack.pop_back();
            continue;
          }
          e.a = cur;
          e.b = left;
          pc = e.pc + 1;
          pos = cur;
          break;
        }
        // kLazyLoop: take one more iteration now.
        const uint32_t loopPc = e.pc;
        pos = e.a;
        Stack.pop_back();
        const Inst& l = code[loopPc];
        const uint32_t r = 32 + 2u * l.reg;
        set(r, Slots[r] + 1);
        set(r + 1, pos);
        pc = loopPc + 1;
        break;
      }
    }
  } catch (const OutOfBudget&) {
    return exceeded();
  }
}

}  // namespace ostro::regexp
