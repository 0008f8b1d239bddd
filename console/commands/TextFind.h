// Finding text in message titles: the find dialog's options and one search
// over them. A search is compiled once and then asked about many titles, so
// nothing is allocated per title.
//
// Plain text: the text is trimmed of surrounding blanks; without
// CaseSensitive letters are compared by their simple case folding. With
// WholeWordOnly an occurrence counts when it begins the title or follows a
// space, and reaches the end of the title or is followed by a space or "=";
// every occurrence is judged, so "Foobar Foo" holds the word "Foo".
//
// Regular expression: the text is the expression, applied as given; a title
// matches when the expression finds a match that is not empty once trimmed of
// blanks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TZRKRegExp;

struct TZRKSeacrhFormResult {
  bool CaseSensitive = false;
  bool RegularExpression = false;
  bool WholeWordOnly = false;
  uint8_t Direction = 0;  // 0 forward, 1 backward
  uint8_t Origin = 0;     // 0 from the selected item, 1 from the first item
  std::u16string TextToFind;
};

class TZRKSearchLocal {
 public:
  // Compiles the options; an invalid expression raises EZRKRegExprError.
  explicit TZRKSearchLocal(const TZRKSeacrhFormResult& options);
  ~TZRKSearchLocal();
  TZRKSearchLocal(const TZRKSearchLocal&) = delete;
  TZRKSearchLocal& operator=(const TZRKSearchLocal&) = delete;

  const TZRKSeacrhFormResult& SearchData() const { return FSearchData; }
  // Whether a title matches. An empty text (after trimming) matches nothing.
  bool Matches(std::u16string_view title);

 private:
  bool MatchesPlain(std::u16string_view title) const;
  bool MatchesRegExp(std::u16string_view title);

  TZRKSeacrhFormResult FSearchData;
  std::u16string FNeedle;  // trimmed, folded unless case-sensitive
  std::unique_ptr<TZRKRegExp> FRegExp;
};

// Blanks as the trims of the find commands see them (space, tab, CR, LF and
// the other control characters below the space).
std::u16string_view TrimBlanks(std::u16string_view text);
