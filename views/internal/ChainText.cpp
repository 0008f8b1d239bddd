#include "views/internal/ChainText.h"

#include "views/regexp/Program.h"

namespace zrk_views {

namespace {

using ostro::regexp::IsSpaceChar;
using ostro::regexp::IsWordChar;

// The end of the run of word characters from `from`.
size_t WordEnd(std::u16string_view t, size_t from) {
  while (from < t.size() && IsWordChar(t[from])) ++from;
  return from;
}

}  // namespace

bool ScanChainHead(std::u16string_view text, ChainTextHead& head) {
  static constexpr std::u16string_view kSelect = u"SELECT FROM ";
  static constexpr std::u16string_view kWhere = u" WHERE ";
  for (size_t i = text.find(kSelect); i != std::u16string_view::npos;
       i = text.find(kSelect, i + 1)) {
    // The class name takes the whole run of word characters, as only a run
    // that ends there can be followed by the blank of " WHERE ".
    const size_t name = i + kSelect.size();
    const size_t end = WordEnd(text, name);
    if (end == name || text.substr(end, kWhere.size()) != kWhere) continue;
    const size_t body = end + kWhere.size();
    if (body >= text.size()) continue;
    head.ClassName = text.substr(name, end - name);
    head.Body = text.substr(body);
    return true;
  }
  return false;
}

bool ChainItemScanner::Next(ChainTextItem& item) {
  const std::u16string_view t = FText;
  const size_t n = t.size();
  size_t i = FPos;
  while (i < n) {
    if (!IsWordChar(t[i])) {
      ++i;
      continue;
    }
    // Field and operation are whole runs of word characters, each followed
    // by one blank; the value runs from the opening quote to the next one.
    const size_t fieldEnd = WordEnd(t, i);
    if (fieldEnd < n && t[fieldEnd] == u' ') {
      const size_t op = fieldEnd + 1;
      const size_t opEnd = WordEnd(t, op);
      if (opEnd > op && opEnd + 1 < n && t[opEnd] == u' ' && t[opEnd + 1] == u'"') {
        const size_t value = opEnd + 2;
        const size_t close = t.find(u'"', value);
        if (close == std::u16string_view::npos) break;  // no later condition can close either
        size_t end = close + 1;
        if (end < n && IsSpaceChar(t[end])) ++end;
        item.Join = {};
        if (t.substr(end, 2) == u"OR") {
          item.Join = t.substr(end, 2);
        } else if (t.substr(end, 3) == u"AND") {
          item.Join = t.substr(end, 3);
        }
        item.Field = t.substr(i, fieldEnd - i);
        item.Operation = t.substr(op, opEnd - op);
        item.Value = t.substr(value, close - value);
        FPos = end + item.Join.size();
        return true;
      }
    }
    // A start anywhere in this run would fail the same way.
    i = fieldEnd;
  }
  FPos = n;
  return false;
}

}  // namespace zrk_views
