#include "views/regexp/Matcher.h"

#include <algorithm>

#include "views/RegExp.h"

namespace ostro::regexp {

namespace {

inline bool ItemMatches(const Program& prog, uint8_t op, uint32_t arg, char16_t c) {
  switch (op) {
    case kChar:
      return c == arg;
    case kCharI:
      return Fold(c) == arg;
    case kAny:
      return true;
    case kAnyNL:
      return !IsLineSep(c);
    default:
      return prog.Classes[arg].Has(c);
  }
}

// How many items match from `pos`, at most `max`.
inline int32_t CountItems(const Program& prog, const Inst& in, const char16_t* s, int32_t len,
                          int32_t pos, uint32_t max) {
  const int64_t limit = std::min<int64_t>(len - pos, max);
  int32_t n = 0;
  switch (in.item) {
    case kChar:
      while (n < limit && s[pos + n] == in.a) ++n;
      break;
    case kAny:
      n = static_cast<int32_t>(limit);
      break;
    case kClass: {
      const CharClass& cls = prog.Classes[in.a];
      while (n < limit && cls.Has(s[pos + n])) ++n;
      break;
    }
    default:
      while (n < limit && ItemMatches(prog, in.item, in.a, s[pos + n])) ++n;
      break;
  }
  return n;
}

inline bool BolM(const char16_t* s, int32_t len, int32_t pos) {
  if (pos == 0) return true;
  if (!IsLineSep(s[pos - 1])) return false;
  return !(s[pos - 1] == u'\r' && pos < len && s[pos] == u'\n');
}

inline bool EolM(const char16_t* s, int32_t len, int32_t pos) {
  if (pos == len) return true;
  if (!IsLineSep(s[pos])) return false;
  return !(s[pos] == u'\n' && pos > 0 && s[pos - 1] == u'\r');
}

[[noreturn]] void LoopStackExceeded() {
  throw EZRKRegExprError(1014, 0, TZRKRegExp::ErrorMsg(1014));
}

}  // namespace

bool Matcher::Run(const Program& prog, const char16_t* s, int32_t len, int32_t start) {
  Stack.clear();
  Looks.clear();
  std::fill(Slots.begin(), Slots.begin() + 32, -1);
  const Inst* code = prog.Code.data();
  uint32_t pc = 0;
  int32_t pos = start;

  auto push = [this](Kind k, uint32_t p, int32_t a, int32_t b) {
    if (Stack.size() >= TZRKRegExp::kMaxBacktrackEntries) LoopStackExceeded();
    Stack.push_back(Entry{k, p, a, b});
  };
  auto set = [&](uint32_t slot, int32_t v) {
    push(kUndo, slot, Slots[slot], 0);
    Slots[slot] = v;
  };
  auto step = [this] {
    if (++Steps > Budget) LoopStackExceeded();
  };

  for (;;) {
    const Inst& in = code[pc];
    switch (in.op) {
      case kMatch:
        Slots[0] = start;
        Slots[1] = pos;
        return true;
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
        if (len - pos >= n && std::equal(lit.begin(), lit.end(), s + pos)) {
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
        if (pos == 0) {
          ++pc;
          continue;
        }
        break;
      case kEol:
        if (pos == len) {
          ++pc;
          continue;
        }
        break;
      case kBolM:
        if (BolM(s, len, pos)) {
          ++pc;
          continue;
        }
        break;
      case kEolM:
        if (EolM(s, len, pos)) {
          ++pc;
          continue;
        }
        break;
      case kWordB:
      case kNotWordB: {
        bool before = pos > 0 && IsWordChar(s[pos - 1]);
        bool after = pos < len && IsWordChar(s[pos]);
        if ((before != after) == (in.op == kWordB)) {
          ++pc;
          continue;
        }
        break;
      }
      case kSave:
        set(in.a, pos);
        ++pc;
        continue;
      case kSplit:
        push(kBranch, in.b, pos, 0);
        pc = in.a;
        continue;
      case kJmp:
        pc = in.a;
        continue;
      case kFail:
        break;
      case kRepSimple: {
        const uint32_t min = in.b, max = in.c;
        if (in.flag) {
          int32_t n = CountItems(prog, in, s, len, pos, max);
          if (static_cast<uint32_t>(n) < min) break;
          if (static_cast<uint32_t>(n) > min)
            push(kRepGreedy, pc, pos + static_cast<int32_t>(min), pos + n);
          pos += n;
        } else {
          int32_t n = CountItems(prog, in, s, len, pos, min);
          if (static_cast<uint32_t>(n) < min) break;
          pos += n;
          if (max > min)
            push(kRepLazy, pc, pos,
                 max == kInfinite ? -1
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
        step();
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
        Stack.resize(w);
        pos = f.pos;
        ++pc;
        continue;
      }
    }

    // Failure: backtrack to the most recent alternative.
    for (;;) {
      if (Stack.empty()) return false;
      Entry& e = Stack.back();
      if (e.kind == kUndo) {
        Slots[e.pc] = e.a;
        Stack.pop_back();
        continue;
      }
      step();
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
        const Inst& r = code[e.pc];
        int32_t cur = e.b - 1;
        const int32_t minPos = e.a;
        if (r.hint >= 0)
          while (cur >= minPos && s[cur] != static_cast<char16_t>(r.hint)) --cur;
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
        const Inst& r = code[e.pc];
        const int32_t cur = e.a;
        if (e.b == 0 || cur >= len || !ItemMatches(prog, r.item, r.a, s[cur])) {
          Stack.pop_back();
          continue;
        }
        e.a = cur + 1;
        if (e.b > 0) --e.b;
        pc = e.pc + 1;
        pos = cur + 1;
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
}

}  // namespace ostro::regexp
