/*
 * Colours source text by scheme. The schemes live in one static table, built on first use, that
 * describes each language's words, comment markers, quotes and flags. SetScheme resolves a name
 * through an alias table to one entry of that table and rehighlights the document. Qt then calls
 * highlightBlock for each line; it walks the characters once and colours comments, strings,
 * character codes, numbers and listed words. A block comment or string left open at the end of a
 * line is stored as the block state, and Qt hands it to the next line through previousBlockState.
 * Markup schemes and section schemes take their own paths.
 */
#include "plugins/viewers/SyntaxHighlighter.h"

#include <vector>

namespace {

// Splits on spaces and skips empty parts. With lower set, the words are stored in lower case so
// they match the lowered words of case-insensitive schemes.
std::unordered_set<QString> Words(const char* list, bool lower) {
  std::unordered_set<QString> out;
  for (const QString& w : QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts))
    out.insert(lower ? w.toLower() : w);
  return out;
}

const std::vector<TZRKSyntaxScheme>& Schemes() {
  // The lambda runs only on the first call. FScheme points into this vector, and the vector lives
  // until the program ends.
  static const std::vector<TZRKSyntaxScheme> schemes = [] {
    std::vector<TZRKSyntaxScheme> s;
    TZRKSyntaxScheme dfm;
    dfm.Name = "DFM";
    dfm.Keywords = Words("object end inherited inline item true false nil", true);
    dfm.StringQuotes = "'";
    dfm.HashCharCodes = true;
    // This pair is BlockComments index 0, so a block state of 0 means the highlighter is looking
    // for "}".
    dfm.BlockComments = {{"{", "}"}};
    s.push_back(dfm);

    TZRKSyntaxScheme sql;
    sql.Name = "SQL";
    sql.Keywords = Words(
        "select from where and or not in is null like between exists insert into values update set "
        "delete create table view index drop alter add column primary key foreign references "
        "unique "
        "join inner left right outer full cross on as order by group having union all distinct "
        "limit "
        "offset case when then else end begin commit rollback transaction with returning default "
        "check constraint asc desc top into procedure function trigger declare cast count sum avg "
        "min max",
        true);
    sql.Types = Words(
        "int integer bigint smallint varchar char text date time timestamp numeric "
        "decimal float real double boolean blob",
        true);
    sql.LineComments = {"--"};
    sql.BlockComments = {{"/*", "*/"}};
    // Without backslash escapes, a doubled quote stays inside the string, so 'it''s' is a single
    // string.
    sql.StringQuotes = "'\"";
    s.push_back(sql);

    TZRKSyntaxScheme pas;
    pas.Name = "Pascal";
    pas.Keywords = Words(
        "and array as asm begin case class const constructor destructor div do downto else end "
        "except exports file finalization finally for function goto if implementation in inherited "
        "initialization inline interface is label library mod nil not object of or out packed "
        "procedure program property raise record repeat resourcestring set shl shr string then "
        "threadvar to try type unit until uses var while with xor private protected public "
        "published override virtual abstract overload reintroduce",
        true);
    pas.Types = Words(
        "integer cardinal boolean char byte word longint int64 double single "
        "extended currency pointer variant",
        true);
    pas.LineComments = {"//"};
    // The pair's index becomes the block state, so state 1 means the next lines are searched for
    // "*)" and not "}".
    pas.BlockComments = {{"{", "}"}, {"(*", "*)"}};
    pas.StringQuotes = "'";
    pas.HashCharCodes = true;
    s.push_back(pas);

    TZRKSyntaxScheme cpp;
    cpp.Name = "C++";
    cpp.CaseSensitive = true;
    // The words are kept as written because this scheme compares case-sensitively. The list also
    // holds Java and JavaScript words, since those names are mapped to this scheme.
    cpp.Keywords = Words(
        "alignas alignof auto break case catch class const constexpr consteval continue decltype "
        "default delete do else enum explicit export extern false final for friend goto if inline "
        "mutable namespace new noexcept nullptr operator override private protected public return "
        "sizeof static static_assert static_cast dynamic_cast reinterpret_cast const_cast struct "
        "switch template this throw true try typedef typename union using virtual volatile while "
        "import package var let function instanceof interface extends implements null undefined "
        "async await yield",
        false);
    cpp.Types = Words(
        "void bool char wchar_t char16_t char32_t short int long float double "
        "signed unsigned int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t "
        "uint64_t size_t string",
        false);
    cpp.LineComments = {"//"};
    cpp.BlockComments = {{"/*", "*/"}};
    // Of these quotes, only a backtick string that is not closed carries on to the next line.
    cpp.StringQuotes = "'\"`";
    cpp.BackslashEscapes = true;
    s.push_back(cpp);

    TZRKSyntaxScheme py;
    py.Name = "Python";
    py.CaseSensitive = true;
    py.Keywords = Words(
        "and as assert async await break class continue def del elif else except False finally for "
        "from global if import in is lambda None nonlocal not or pass raise return True try while "
        "with yield",
        false);
    py.Types = Words("int float str bytes list dict set tuple bool object", false);
    py.LineComments = {"#"};
    py.StringQuotes = "'\"";
    py.BackslashEscapes = true;
    s.push_back(py);

    TZRKSyntaxScheme xml;
    xml.Name = "XML";
    // Markup sends every line to HighlightMarkup, which uses its own fixed comment and tag rules.
    xml.Markup = true;
    xml.BlockComments = {{"<!--", "-->"}};
    xml.StringQuotes = "'\"";
    s.push_back(xml);

    TZRKSyntaxScheme ini;
    ini.Name = "INI";
    ini.LineComments = {";", "#"};
    // With Sections set, each line is coloured as a whole by the section branch of highlightBlock.
    ini.Sections = true;
    s.push_back(ini);

    TZRKSyntaxScheme json;
    json.Name = "JSON";
    json.CaseSensitive = true;
    json.Keywords = Words("true false null", false);
    json.StringQuotes = "\"";
    json.BackslashEscapes = true;
    s.push_back(json);
    return s;
  }();
  return schemes;
}

bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

// Block states: -1 none; 0..9 inside block comment k; 10 + q inside a string
// opened by quote q (multi-line strings of C-like schemes).
constexpr int kStringState = 10;

}  // namespace

TZRKSyntaxHighlighter::TZRKSyntaxHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document) {
  // All schemes share these formats; only the choice of scheme changes what gets coloured.
  FKeyword.setForeground(QColor(0x00, 0x00, 0x99));
  FKeyword.setFontWeight(QFont::Bold);
  FType.setForeground(QColor(0x00, 0x66, 0x80));
  FComment.setForeground(QColor(0x6A, 0x73, 0x7D));
  FComment.setFontItalic(true);
  FString.setForeground(QColor(0xA3, 0x15, 0x15));
  FNumber.setForeground(QColor(0x80, 0x00, 0x80));
  FTag.setForeground(QColor(0x00, 0x00, 0x99));
  FAttribute.setForeground(QColor(0xB0, 0x50, 0x00));
}

QStringList TZRKSyntaxHighlighter::SchemeNames() {
  QStringList out;
  for (const auto& s : Schemes()) out << s.Name;
  return out;
}

bool TZRKSyntaxHighlighter::SetScheme(const QString& name) {
  // The keys are lower case and the lookup trims and lowers the name, so " Delphi " becomes
  // "delphi", which maps to "Pascal".
  static const QHash<QString, QString> aliases = {{"dfm", "DFM"},
                                                  {"sql", "SQL"},
                                                  {"pascal", "Pascal"},
                                                  {"delphi", "Pascal"},
                                                  {"objectpascal", "Pascal"},
                                                  {"c++", "C++"},
                                                  {"cpp", "C++"},
                                                  {"c", "C++"},
                                                  {"c#", "C++"},
                                                  {"csharp", "C++"},
                                                  {"java", "C++"},
                                                  {"javascript", "C++"},
                                                  {"js", "C++"},
                                                  {"python", "Python"},
                                                  {"py", "Python"},
                                                  {"xml", "XML"},
                                                  {"html", "XML"},
                                                  {"htm", "XML"},
                                                  {"ini", "INI"},
                                                  {"json", "JSON"}};
  // An unknown name gives an empty QString from value(), which matches no scheme, so FScheme stays
  // null and the text stays plain.
  FScheme = nullptr;
  const QString canonical = aliases.value(name.trimmed().toLower());
  for (const auto& s : Schemes())
    if (s.Name == canonical) FScheme = &s;
  // rehighlight runs highlightBlock again over the whole document with the new scheme.
  rehighlight();
  return FScheme != nullptr;
}

void TZRKSyntaxHighlighter::highlightBlock(const QString& text) {
  // A line ends with state -1 unless a comment or string is still open at its end. When a line's
  // state changes, Qt highlights the following line again.
  setCurrentBlockState(-1);
  if (!FScheme) return;
  const TZRKSyntaxScheme& s = *FScheme;
  if (s.Markup) return HighlightMarkup(text);
  const int n = static_cast<int>(text.size());
  int i = 0;
  int state = previousBlockState();
  // A line starting with '[' is coloured as a keyword, and a line starting with a comment marker
  // as a comment. Otherwise the text before the first '=' is coloured as an attribute, so in
  // "key=1" only "key" is coloured. A line that starts with '=' gets nothing.
  if (s.Sections) {
    const QString t = text.trimmed();
    if (t.startsWith('[')) setFormat(0, n, FKeyword);
    for (const QString& lc : s.LineComments)
      if (t.startsWith(lc)) setFormat(0, n, FComment);
    const int eq = text.indexOf('=');
    if (eq > 0 && !t.startsWith('[')) setFormat(0, eq, FAttribute);
    return;
  }
  while (i < n) {
    // States 0 to 9 are indexes into BlockComments and tell which closer to search for.
    if (state >= 0 && state < kStringState) {  // inside a block comment
      const QString& close = s.BlockComments[state].second;
      const int end = text.indexOf(close, i);
      // If the closer is missing, the rest of the line is a comment and the state is kept for the
      // next line.
      if (end < 0) {
        setFormat(i, n - i, FComment);
        setCurrentBlockState(state);
        return;
      }
      setFormat(i, end + close.size() - i, FComment);
      i = end + static_cast<int>(close.size());
      state = -1;
      continue;
    }
    if (state >= kStringState) {  // inside a string carried over
      // Subtracting kStringState gives the quote's index in StringQuotes. A C++ backtick has index
      // 2, so its state is 12.
      const QChar quote = s.StringQuotes[state - kStringState];
      int j = i;
      while (j < n && text[j] != quote) j += (s.BackslashEscapes && text[j] == '\\') ? 2 : 1;
      if (j >= n) {
        setFormat(i, n - i, FString);
        setCurrentBlockState(state);
        return;
      }
      setFormat(i, j + 1 - i, FString);
      i = j + 1;
      state = -1;
      continue;
    }
    bool matched = false;
    // Line comments are tried before block openers at each position; a line comment colours the
    // rest of the line and ends it.
    for (const QString& lc : s.LineComments)
      if (text.mid(i, lc.size()) == lc) {
        setFormat(i, n - i, FComment);
        return;
      }
    // The first opener that matches wins, so the order of BlockComments decides between
    // overlapping openers.
    for (int k = 0; k < s.BlockComments.size(); ++k)
      if (text.mid(i, s.BlockComments[k].first.size()) == s.BlockComments[k].first) {
        setFormat(i, static_cast<int>(s.BlockComments[k].first.size()), FComment);
        i += static_cast<int>(s.BlockComments[k].first.size());
        state = k;
        matched = true;
        break;
      }
    if (matched) continue;
    const QChar c = text[i];
    // q, the quote's index in StringQuotes, is what gets stored in the block state if the string
    // stays open.
    if (const int q = static_cast<int>(s.StringQuotes.indexOf(c)); q >= 0) {
      int j = i + 1;
      while (j < n) {
        if (s.BackslashEscapes && text[j] == '\\') {
          j += 2;
          continue;
        }
        if (text[j] == c) {
          // Without backslash escapes, two quotes in a row are a quote inside the string rather
          // than its end.
          if (!s.BackslashEscapes && j + 1 < n && text[j + 1] == c) {  // doubled quote
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // The rest of an unterminated string is coloured as a string. Only a backtick string also
      // sets the block state.
      if (j >= n) {
        setFormat(i, n - i, FString);
        // Only backtick strings (and backslash-continued ones) run on.
        if (c == '`') setCurrentBlockState(kStringState + q);
        return;
      }
      setFormat(i, j + 1 - i, FString);
      i = j + 1;
      continue;
    }
    // Character codes such as #13 are coloured as strings. i always moves forward at least one, so
    // a lone '#' cannot stall the loop.
    if (s.HashCharCodes && c == '#') {
      int j = i + 1;
      while (j < n && text[j].isDigit()) ++j;
      setFormat(i, j - i, FString);
      i = std::max(j, i + 1);
      continue;
    }
    // A number starts with a digit, or with '$' followed by a hex digit, as in $FF. It then runs
    // through letters, digits and dots, so 1.5e3 and 0x1F each count as one token.
    if (c.isDigit() || (c == '$' && i + 1 < n && isxdigit(text[i + 1].toLatin1()))) {
      int j = i + 1;
      while (j < n && (text[j].isLetterOrNumber() || text[j] == '.')) ++j;
      setFormat(i, j - i, FNumber);
      i = j;
      continue;
    }
    if (IsWordChar(c)) {
      int j = i + 1;
      while (j < n && IsWordChar(text[j])) ++j;
      QString word = text.mid(i, j - i);
      // For case-insensitive schemes the word is lowered to match the sets that Words lowered.
      if (!s.CaseSensitive) word = word.toLower();
      if (s.Keywords.count(word))
        setFormat(i, j - i, FKeyword);
      else if (s.Types.count(word))
        setFormat(i, j - i, FType);
      i = j;
      continue;
    }
    // Any other character is passed over and keeps the default format.
    ++i;
  }
  setCurrentBlockState(state);
}

// States: -1 is plain text, 0 is inside a comment, and 1 is inside a tag, which ends at '>'.
// Either open state carries over to the next line.
void TZRKSyntaxHighlighter::HighlightMarkup(const QString& text) {
  const int n = static_cast<int>(text.size());
  int i = 0;
  int state = previousBlockState();  // 0: inside a comment; 1: inside a tag
  while (i < n) {
    if (state == 0) {
      const int end = text.indexOf("-->", i);
      if (end < 0) {
        setFormat(i, n - i, FComment);
        setCurrentBlockState(0);
        return;
      }
      setFormat(i, end + 3 - i, FComment);
      i = end + 3;
      state = -1;
      continue;
    }
    if (state == 1) {
      // Attributes and values up to ">".
      while (i < n && text[i] != '>') {
        if (text[i] == '"' || text[i] == '\'') {
          // A quoted value that has no closing quote on this line is coloured to the end of the
          // line.
          const int end = text.indexOf(text[i], i + 1);
          const int stop = end < 0 ? n : end + 1;
          setFormat(i, stop - i, FString);
          i = stop;
        } else if (IsWordChar(text[i])) {
          int j = i;
          while (j < n && (IsWordChar(text[j]) || text[j] == '-' || text[j] == ':')) ++j;
          setFormat(i, j - i, FAttribute);
          i = j;
        } else {
          ++i;
        }
      }
      // The tag is still open at the end of the line, so the next line starts inside it.
      if (i >= n) {
        setCurrentBlockState(1);
        return;
      }
      setFormat(i, 1, FTag);
      ++i;
      state = -1;
      continue;
    }
    // This check comes before the '<' test, so "<!--" starts a comment instead of being read as a
    // tag.
    if (text.mid(i, 4) == "<!--") {
      setFormat(i, 4, FComment);
      i += 4;
      state = 0;
      continue;
    }
    if (text[i] == '<') {
      int j = i + 1;
      // '/', '?', '!', ':' and '-' count as part of a tag name, so "</a", "<?xml" and "<!DOCTYPE"
      // are coloured as tags.
      while (j < n && (IsWordChar(text[j]) || text[j] == '/' || text[j] == '?' || text[j] == '!' ||
                       text[j] == ':' || text[j] == '-'))
        ++j;
      setFormat(i, j - i, FTag);
      i = j;
      state = 1;
      continue;
    }
    ++i;
  }
  setCurrentBlockState(state);
}
