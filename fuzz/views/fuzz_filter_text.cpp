// The filter chain's text-form reader: read any text, write it again, read
// that back, and test a few messages against both chains. Reading may raise
// only the GUID reader's conversion error; testing may raise the engine's
// compile errors and, for patterns that keep the budgeted backtracking
// matcher, 1014. The form written must read back as the same form. The
// CONTAINS condition must also agree with the standard substring search on
// the same text cut into a part and a title.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Guid.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/FilterController.h"
#include "views/StringFilter.h"
#include "views/regexp/Program.h"
#include "views/regexp/Searcher.h"

namespace {

// Whether one of the chain's patterns may run out of the backtracking
// matcher's budget on an input of `len` units.
bool MayRunOutOfBudget(const TZRKFilterController& chain, size_t len) {
  for (int i = 0; i < chain.Count(); ++i) {
    auto* f = dynamic_cast<const TZRKStringFilter*>(chain.GetItem(i));
    if (!f) continue;
    ostro::regexp::Program prog;
    try {
      ostro::regexp::CompileProgram(f->Value(), ostro::regexp::kModS | ostro::regexp::kModG, prog);
    } catch (const EZRKRegExprError&) {
      continue;
    }
    ostro::regexp::Searcher s;
    s.SetProgram(&prog);
    if (s.MayRunOutOfBudget(len)) return true;
  }
  return false;
}

void Test(TZRKFilterController& chain, const TZRKLogMessage& m, bool& result) {
  try {
    result = chain.IsObjectAvailable(m);
  } catch (const EZRKRegExprError& e) {
    const int code = e.ErrorCode();
    if (code == 1014 ? !MayRunOutOfBudget(chain, m.Title().size()) : code > 1000 && code != 1003)
      __builtin_trap();
    result = false;
  }
}

// The first unit sets how long the part is (1 to 12 units); the rest after
// it is the title. A CONTAINS condition on the part must pass the title
// exactly when the title holds it, and the title with the part set in its
// middle always.
void CheckContains(std::u16string_view text) {
  if (text.size() < 2) return;
  const size_t length = std::min<size_t>(text[0] % 12 + 1, text.size() - 1);
  const std::u16string_view part = text.substr(1, length);
  const std::u16string_view title = text.substr(1 + length);
  TZRKStringFilter contains;
  contains.SetOperation(cmpContains);
  contains.SetValueAsString(part);
  if (contains.Accept(title) != (title.find(part) != std::u16string_view::npos)) __builtin_trap();
  std::u16string around(title.substr(0, title.size() / 2));
  around += part;
  around += title.substr(title.size() / 2);
  if (!contains.Accept(around)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::u16string text =
      ostro::Utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckContains(text);
  TZRKFilterController chain;
  try {
    chain.SetAsString(text);
  } catch (const ostro::ConvertError&) {
  }
  const std::u16string written = chain.AsString();
  TZRKFilterController back;
  back.SetAsString(written);
  if (back.AsString() != written) __builtin_trap();

  TZRKLogMessage m;
  m.SetTitle(u"Error: connection 42 failed");
  m.SetAppName(u"Demo");
  m.SetProcessId(100);
  m.SetMessageType(mtDataMessage);
  bool a = false, b = false;
  Test(chain, m, a);
  Test(back, m, b);
  if (a != b) __builtin_trap();
  return 0;
}
