// Scanning a filter chain's one-line text form. The two scanners find exactly
// what a leftmost search with these patterns of the engine's dialect finds:
//
//   head:  SELECT FROM (\w+) WHERE (.+)
//   item:  (\w+) (\w+) "([^"]*)"\s?(OR|AND)?   searched for again after each match
//
// but in one pass over the text, with no budget to run out of: a damaged text
// of any length reads as whatever conditions it holds, never as an error.
#pragma once

#include <string_view>

namespace zrk_views {

struct ChainTextHead {
  std::u16string_view ClassName;  // the word after "SELECT FROM "
  std::u16string_view Body;       // everything after " WHERE ", never empty
};

// The first "SELECT FROM <word> WHERE <at least one character>" in text.
bool ScanChainHead(std::u16string_view text, ChainTextHead& head);

struct ChainTextItem {
  std::u16string_view Field;
  std::u16string_view Operation;
  std::u16string_view Value;
  std::u16string_view Join;  // "OR", "AND" or empty
};

// The conditions of a chain's body, one after the other.
class ChainItemScanner {
 public:
  explicit ChainItemScanner(std::u16string_view body) : FText(body) {}
  // The next condition after the last one found; false when there is none.
  bool Next(ChainTextItem& item);

 private:
  std::u16string_view FText;
  size_t FPos = 0;
};

}  // namespace zrk_views
