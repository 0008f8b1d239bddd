/*
 * Matches titles for the find dialog. The constructor picks plain or pattern mode once from the
 * options, and Matches then tests each title. Plain mode scans every start position against a
 * needle prepared up front, and pattern mode walks the engine's successive matches.
 */
#include "console/commands/TextFind.h"

#include "views/RegExp.h"
#include "views/regexp/Program.h"

using ostro::regexp::Fold;

std::u16string_view TrimBlanks(std::u16string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return text.substr(begin, end - begin);
}

TZRKSearchLocal::TZRKSearchLocal(const TZRKSeacrhFormResult& options) : FSearchData(options) {
  if (options.RegularExpression) {
    FRegExp = std::make_unique<TZRKRegExp>(options.TextToFind);
    FRegExp->Compile();
    return;
  }
  // Folded once here, so the scan has to fold only the title's characters.
  FNeedle = std::u16string(TrimBlanks(options.TextToFind));
  if (!options.CaseSensitive)
    for (char16_t& c : FNeedle) c = Fold(c);
}

TZRKSearchLocal::~TZRKSearchLocal() = default;

bool TZRKSearchLocal::Matches(std::u16string_view title) {
  return FRegExp ? MatchesRegExp(title) : MatchesPlain(title);
}

bool TZRKSearchLocal::MatchesRegExp(std::u16string_view title) {
  // Exec finds the first match and ExecNext each later one. A match that is blank once trimmed is
  // skipped, so " *" never matches "a b".
  if (!FRegExp->Exec(title)) return false;
  do {
    if (!TrimBlanks(FRegExp->Match(0)).empty()) return true;
  } while (FRegExp->ExecNext());
  return false;
}

bool TZRKSearchLocal::MatchesPlain(std::u16string_view title) const {
  const size_t n = FNeedle.size();
  if (n == 0 || title.size() < n) return false;
  const bool fold = !FSearchData.CaseSensitive;
  const char16_t first = FNeedle[0];
  // The last start where the needle still fits. The size check above keeps this subtraction from
  // wrapping.
  const size_t last = title.size() - n;
  for (size_t at = 0; at <= last; ++at) {
    const char16_t c = fold ? Fold(title[at]) : title[at];
    if (c != first) continue;
    size_t k = 1;
    if (fold) {
      while (k < n && Fold(title[at + k]) == FNeedle[k]) ++k;
    } else {
      while (k < n && title[at + k] == FNeedle[k]) ++k;
    }
    // A partial hit moves on to the next start, as does a full hit that fails the word test.
    if (k < n) continue;
    if (!FSearchData.WholeWordOnly) return true;
    const bool startsWord = at == 0 || title[at - 1] == u' ';
    const size_t after = at + n;
    const bool endsWord = after == title.size() || title[after] == u' ' || title[after] == u'=';
    if (startsWord && endsWord) return true;
  }
  return false;
}
