/*
 * Checks how TKwIniText reads INI-style text. LoadFromBytes builds a tree of keys and values,
 * picks the encoding from a byte order mark, and refuses bad input with a message in Error.
 * ReadString and FindKey then look up paths in that tree. Dump turns the whole tree into one
 * string, so each case can state its full expected result as text.
 */
#include "foundation/KwIniText.h"

#include <gtest/gtest.h>

#include "foundation/Utf.h"

using ostro::U16;
using ostro::U8;

namespace {

// The tree as text, one line per key ("path: name=text; ..."), depth first.
std::string Dump(const TKwIniText& ini) {
  std::string out;
  // The walk uses an explicit stack instead of recursion, and the root's path is empty, so it
  // prints as "[]".
  std::vector<std::pair<const TKwIniText::Key*, std::string>> stack{{&ini.Root(), ""}};
  while (!stack.empty()) {
    auto [key, path] = stack.back();
    stack.pop_back();
    out += "[" + path + "]";
    // Each value is printed as " name=text;", so blanks around a name or its text stay visible, as
    // with "Line Number= 12 ".
    for (const auto& v : key->Values()) out += " " + U8(v.Name) + "=" + U8(v.Text) + ";";
    out += "\n";
    const auto& subs = key->SubKeys();
    // Subkeys are pushed in reverse so the first one is popped first, and the output follows the
    // tree's own order: for subkeys B then C under A, the lines read [A\B] then [A\C].
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
      stack.push_back({*it, path.empty() ? U8((*it)->Name()) : path + "\\" + U8((*it)->Name())});
  }
  return out;
}

}  // namespace

TEST(KwIniText, ReadsKeysPathsAndValues) {
  struct Case {
    const char* what;
    std::string text;
    std::string tree;
  } cases[] = {
      {"values in order, blanks kept",
       "[CallStack\\0]\r\nFileName=a.pas\r\nLine Number= 12 \r\n Method =X.Y\r\n\r\n",
       "[]\n[CallStack]\n[CallStack\\0] FileName=a.pas; Line Number= 12 ;  Method =X.Y;\n"},
      {"paths nest, empty levels skipped, a leading separator allowed",
       "[\\A\\\\B]\nx=1\n[A]\ny=2\n[A\\C]\n", "[]\n[A] y=2;\n[A\\B] x=1;\n[A\\C]\n"},
      {"comments, blank lines, text after the bracket and a comment in the bracket",
       "; note\n   \n[S] trailing\na=1\n[T] ;comment\nb=2\n", "[]\n[S] a=1;\n[T] b=2;\n"},
      {"values before any key belong to the top; \"[]\" is the top key",
       "top=1\n[K]\nk=2\n[]\nagain=3\n", "[] top=1; again=3;\n[K] k=2;\n"},
      {"a key opened twice gathers; a value named twice keeps its place and its last text",
       "[K]\na=1\nb=2\n[L]\n[k]\nA=3\nc=4\n", "[]\n[K] a=3; b=2; c=4;\n[L]\n"},
      {"only the first \"=\" splits; an empty name is a name", "[K]\na=b=c\n=v\n",
       "[]\n[K] a=b=c; =v;\n"},
      {"CR alone and LF alone end lines as well", "[K]\ra=1\rb=2\n\nc=3",
       "[]\n[K] a=1; b=2; c=3;\n"},
      {"empty text", "", "[]\n"},
  };
  // Each case gets a fresh object, so nothing carries over from the case before.
  for (const auto& c : cases) {
    TKwIniText ini;
    // ASSERT stops the loop at the first refused case and prints its Error text beside the case's
    // description.
    ASSERT_TRUE(ini.LoadFromBytes(c.text)) << c.what << ": " << ini.Error();
    EXPECT_EQ(Dump(ini), c.tree) << c.what;
    // A load that succeeds leaves Error empty.
    EXPECT_EQ(ini.Error(), "");
  }
}

TEST(KwIniText, DecodesByByteOrderMark) {
  const std::u16string expected = u"[\u0416]\r\nk=\u4e2d\U0001F600\r\n";
  // The expected text is encoded to little- and big-endian UTF-16 by hand, each starting with its
  // byte order mark.
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  // The emoji is two surrogate code units in the u16string, so it is written as two byte pairs
  // like any other unit.
  for (char16_t c : expected) {
    utf16le += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    utf16be += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  }
  // Plain UTF-8, UTF-8 with a mark, and both UTF-16 orders must all yield the same tree.
  for (const std::string& bytes : {U8(expected), "\xEF\xBB\xBF" + U8(expected), utf16le, utf16be}) {
    TKwIniText ini;
    ASSERT_TRUE(ini.LoadFromBytes(bytes)) << ini.Error();
    // The file has value "k", but the lookup asks for "K", so this also relies on case-blind value
    // names.
    EXPECT_EQ(ini.ReadString(u"\\\u0416", u"K"), u"\u4e2d\U0001F600");
  }
}

TEST(KwIniText, RefusesWhatIsNoIniDocument) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"invalid UTF-8", "[K]\na=\xC3(\n", "The text is not valid UTF-8"},
      {"odd UTF-16", std::string("\xFF\xFE[\0K", 5), "The UTF-16 text ends in half a character"},
      {"unpaired surrogate", std::string("\xFF\xFE\x00\xD8", 4),
       "The UTF-16 text holds an unpaired surrogate"},
      {"NUL", std::string("[K]\na=1\0\n", 9), "Line 2 holds a NUL character"},
      {"key without bracket", "[K]\na=1\n[Open\n", "Line 3 opens a key without \"]\""},
      {"bracket only after the comment", "[a;b]\n", "Line 1 opens a key without \"]\""},
      {"line without =", "[K]\njust text\n", "Line 2 is neither a key nor a value"},
  };
  for (const auto& c : cases) {
    TKwIniText ini;
    // A valid load first gives the failing load an earlier tree to discard.
    ASSERT_TRUE(ini.LoadFromBytes("[Old]\nx=1\n"));
    EXPECT_FALSE(ini.LoadFromBytes(c.bytes)) << c.what;
    EXPECT_EQ(ini.Error(), c.error) << c.what;
    // Nothing of the refused text, nor of what was there before, is left.
    EXPECT_EQ(Dump(ini), "[]\n") << c.what;
  }
}

TEST(KwIniText, LooksUpWithoutRegardToCaseAndReadsMissingAsDefault) {
  TKwIniText ini;
  ASSERT_TRUE(ini.LoadFromBytes("[Processes\\1234]\nModule Name=app.exe\n"));
  EXPECT_EQ(ini.ReadString(u"\\processes\\1234", u"module name"), u"app.exe");
  // A missing value with no default given reads as an empty string.
  EXPECT_EQ(ini.ReadString(u"Processes\\1234", u"Thread Count"), u"");
  EXPECT_EQ(ini.ReadString(u"\\Modules", u"x", u"dflt"), u"dflt");
  // A path going below the deepest existing key finds nothing instead of stopping at the last
  // match.
  EXPECT_EQ(ini.FindKey(u"\\Processes\\1234\\deeper"), nullptr);
  // A lone separator names the root key itself.
  EXPECT_EQ(ini.FindKey(u"\\"), &ini.Root());
  const auto* key = ini.FindKey(u"Processes\\1234");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Name(), u"1234");
  EXPECT_EQ(key->Parent()->Name(), u"Processes");
}

TEST(KwIniText, DeepPathsNeitherRecurseNorBlowUp) {
  // 100,000 levels in one key line: read and freed flat.
  std::string deep = "[";
  // Each "a\" adds one level. The trailing separator leaves an empty last level, which is skipped,
  // so the depth is exactly 100,000.
  for (int i = 0; i < 100000; ++i) deep += "a\\";
  deep += "]\n";
  for (int i = 0; i < 1000; ++i) deep += "v" + std::to_string(i) + "=x\n";
  {
    TKwIniText ini;
    ASSERT_TRUE(ini.LoadFromBytes(deep));
    const TKwIniText::Key* k = &ini.Root();
    int depth = 0;
    while (!k->SubKeys().empty()) k = k->SubKeys().front(), ++depth;
    EXPECT_EQ(depth, 100000);
    // All 1,000 value lines after the key line belong to the deepest key.
    EXPECT_EQ(k->Values().size(), 1000u);
  }
}
