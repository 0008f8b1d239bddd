/*
 * Tests TKwIniFile in its settings and payload formats, and KwIsIniDocument. Writer tests compare
 * SaveToBytes with exact CR LF text; reader tests load bytes and look values up through OpenKey,
 * CurrentKey and FindValue; round trips feed one store's output into a fresh one. Other tests
 * check value conversion, key paths, that Modified tracks only changes to the text form, and that
 * UpdateFile writes only then, using a private folder per process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/IniFile.h"
#include "foundation/Utf.h"

namespace fs = std::filesystem;
using ostro::U16;
using ostro::U8;

namespace {

// Every saved text, even that of an empty store, starts with this warning line, so expected
// outputs are built on it.
const std::string kHead = ";Automatically generated file. DO NOT MODIFY!!!\r\n";

// Binary mode keeps the CR LF breaks the expected texts hold.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class IniFileFolder : public testing::Test {
 protected:
  void SetUp() override {
    // Named by process id so test processes running side by side do not share a folder.
    dir_ = fs::temp_directory_path() / ("inifile-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST(IniFileWriter, WritesKeysValuesAndListsInCreationOrderDepthFirst) {
  TKwIniFile ini;
  ini.WriteString(u"RootValue", u"r");  // values of the root come before any key line
  ASSERT_TRUE(ini.OpenKey(u"\\Zeta", true));
  ini.WriteInteger(u"Count", -42);
  ini.WriteBool(u"Flag", true);
  ini.WriteString(u"Path", u"C:\\dir\\file name.lgl ");
  ini.WriteStrings(u"OpenFiles", {u"/a", u"/b"});
  ini.WriteString(u"", u"free text");
  ini.WriteString(u"#1", u"comment-like");
  ASSERT_TRUE(ini.OpenKey(u"Inner", true));  // relative to \Zeta
  ini.WriteBool(u"Off", false);
  ASSERT_TRUE(ini.OpenKey(u"\\Alpha", true));  // created after Zeta, so written after it
  ini.WriteString(u"Name", u"\u0416\u00e9");   // non-ASCII goes out as UTF-8
  ASSERT_TRUE(ini.OpenKey(u"\\Zeta\\Inner\\Deep", true));

  // Keys come out depth-first in creation order: Zeta\Inner\Deep is made after Alpha yet written
  // under Zeta\Inner, and a key without values still gets its line. Lists become Name[i] lines,
  // empty and "#" names put the text alone, and U+0416 U+00E9 become D0 96 C3 A9.
  std::string expected = kHead +
                         "RootValue=r\r\n"
                         "\r\n[Zeta]\r\n"
                         "Count=-42\r\n"
                         "Flag=true\r\n"
                         "Path=C:\\dir\\file name.lgl \r\n"
                         "OpenFiles[0]=/a\r\n"
                         "OpenFiles[1]=/b\r\n"
                         "free text\r\n"
                         "comment-like\r\n"
                         "\r\n[Zeta\\Inner]\r\n"
                         "Off=false\r\n"
                         "\r\n[Zeta\\Inner\\Deep]\r\n"
                         "\r\n[Alpha]\r\n"
                         "Name=\xD0\x96\xC3\xA9\r\n";
  EXPECT_EQ(ini.SaveToBytes(), expected);
}

TEST(IniFileWriter, AnEmptyStoreIsTheWarningLineAlone) {
  TKwIniFile ini;
  EXPECT_EQ(ini.SaveToBytes(), kHead);
}

// Whatever a caller stores, the file reads back to the same values: line
// breaks cannot split an entry, and a text-alone value never turns into a
// comment, a key line, a name=value pair or nothing.
TEST(IniFileWriter, TextsThatWouldBreakTheFileReadBackAsTheyWereMeant) {
  // readBack is what a reloaded store holds: each CR and each LF becomes one space, so CR LF gives
  // two, and texts that look like a comment, a key line or a pair come back as the one nameless
  // value.
  struct Case {
    std::u16string name, text, readBack;
  } cases[] = {
      {u"Multi", u"one\r\ntwo\nthree", u"one  two three"},
      {u"", u";not a comment", u";not a comment"},
      {u"", u"[not a key]", u"[not a key]"},
      {u"", u"a=b", u"a=b"},
      {u"", u"", u""},
      {u"", u"   ", u"   "},
      {u"Spaces", u"  padded  ", u"  padded  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    TKwIniFile ini;
    ini.OpenKey(u"K", true);
    ini.WriteString(c.name, c.text);
    TKwIniFile back;
    back.LoadFromBytes(ini.SaveToBytes());
    ASSERT_TRUE(back.OpenKey(u"\\K", false));
    ASSERT_EQ(back.CurrentKey().ValueCount(), 1u);
    EXPECT_EQ(back.CurrentKey().Value(0).Name, c.name);
    EXPECT_EQ(back.CurrentKey().Value(0).Text, c.readBack);
  }
}

TEST(IniFileReader, ReadsBackEverythingTheWriterProduces) {
  TKwIniFile ini;
  ini.WriteInteger(u"Top", 7);
  ini.OpenKey(u"\\A\\B", true);
  ini.WriteStrings(u"L", {u"x", u"", u"z=1"});
  ini.WriteString(u"S", u" s ");
  ini.WriteString(u"#c", u"note");
  ini.OpenKey(u"\\A", true);
  ini.WriteInteger(u"Big", INT64_MIN);
  std::string bytes = ini.SaveToBytes();

  TKwIniFile back;
  back.LoadFromBytes(bytes);
  // Saving the reloaded store gives the same bytes and loading leaves it unmodified, covering
  // INT64_MIN, a list with an empty and an "=" entry, and a "#" name.
  EXPECT_EQ(back.SaveToBytes(), bytes);
  EXPECT_EQ(back.ReadInteger(u"Top", 0), 7);
  ASSERT_TRUE(back.OpenKey(u"\\A\\B", false));
  EXPECT_EQ(back.ReadStrings(u"L"), (std::vector<std::u16string>{u"x", u"", u"z=1"}));
  EXPECT_EQ(back.ReadString(u"S"), u" s ");
  ASSERT_TRUE(back.OpenKey(u"\\A", false));
  EXPECT_EQ(back.ReadInteger(u"Big", 0), INT64_MIN);
  EXPECT_FALSE(back.Modified());
}

// Settings format: what a damaged or hand-edited file holds never throws and
// never costs the values on good lines.
TEST(IniFileReader, SettingsFileToleratesBadLines) {
  struct Case {
    const char* text;
    const char16_t* key;
    const char16_t* name;
    const char16_t* expected;  // nullptr: the value does not exist
  } cases[] = {
      {"[K]\r\nA=1\r\n", u"\\K", u"A", u"1"},
      {"[K]\nA=1\n", u"\\K", u"A", u"1"},                  // LF only
      {"[K]\rA=1\r", u"\\K", u"A", u"1"},                  // CR only
      {"\xEF\xBB\xBF[K]\r\nA=1", u"\\K", u"A", u"1"},      // byte-order mark, no final break
      {"[K\r\nA=1\r\n", u"\\K", u"A", u"1"},               // key line without "]"
      {"[K] trailing\r\nA=1\r\n", u"\\K", u"A", u"1"},     // text after "]" ignored
      {"[K;comment]\r\nA=1\r\n", u"\\K", u"A", u"1"},      // ";" ends the key line
      {"[\\K\\\\L\\]\r\nA=1\r\n", u"\\K\\L", u"A", u"1"},  // leading and empty levels
      {"[K]\r\n;A=1\r\n", u"\\K", u"A", nullptr},          // comment
      {"[K]\r\nA=1\r\nA=2\r\n", u"\\K", u"A", u"2"},       // later text wins
      {"[K]\r\nA==x\r\n", u"\\K", u"A", u"=x"},
      {"[K]\r\n A = 1 \r\n", u"\\K", u" A ", u" 1 "},            // blanks kept
      {"[K]\r\nA=\xFF\xFE\r\n", u"\\K", u"A", u"\uFFFD\uFFFD"},  // bad UTF-8
      {"[K]\r\nnothing to see\r\n", u"\\K", u"", u"nothing to see"},
      {"[]\r\nA=1\r\n", u"\\", u"A", u"1"},  // empty key name: the root
      {"A=0\r\n[K]\r\n", u"\\", u"A", u"0"},
  };
  // A "[" line without "]" still opens its key, ";" cuts a key line, the first "=" splits name
  // from text, a line without "=" is a nameless value, each bad UTF-8 byte becomes U+FFFD, and
  // "[]" or no key line means the root.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TKwIniFile ini;
    // No format is given, so these are settings-format rules; any throw fails the test.
    ini.LoadFromBytes(c.text);
    ASSERT_TRUE(ini.OpenKey(c.key, false));
    const TKwIniValue* v = ini.CurrentKey().FindValue(c.name);
    if (!c.expected) {
      EXPECT_EQ(v, nullptr);
    } else {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->Text, c.expected);
    }
  }
}

TEST(IniFileReader, ListEntriesComeInNumberOrderWithoutSizingByTheNumber) {
  TKwIniFile ini;
  // The numbers order the entries without being positions: 999999999 just comes last, the second
  // L[1] replaces the first, and a non-numeric index or a "#" name stays an ordinary value.
  ini.LoadFromBytes(
      "[K]\r\nL[2]=c\r\nL[0]=a\r\nL[999999999]=z\r\nL[1]=b\r\nL[1]=B\r\n"
      "M[x]=not a list\r\n#N[0]=alone\r\n");
  ASSERT_TRUE(ini.OpenKey(u"\\K", false));
  EXPECT_EQ(ini.ReadStrings(u"L"), (std::vector<std::u16string>{u"a", u"B", u"c", u"z"}));
  EXPECT_EQ(ini.ReadString(u"M[x]"), u"not a list");
  EXPECT_EQ(ini.ReadString(u"#N[0]"), u"alone");  // "#" names hold no lists
}

TEST(IniFileReader, KeysDeeperThanTheLimitAreDroppedWithTheirValues) {
  std::string deep = "[";
  // MaxDepth + 1 levels, one more than a key may have.
  for (int i = 0; i <= TKwIniFile::MaxDepth; ++i) deep += "d\\";
  deep += "]\r\nLost=1\r\n[Ok]\r\nKept=1\r\n";
  TKwIniFile ini;
  ini.LoadFromBytes(deep);
  EXPECT_TRUE(ini.KeyExists(u"\\Ok"));
  EXPECT_FALSE(ini.KeyExists(u"\\d"));
  // The dropped path leaves no partial key d behind, and its value goes with it.
  EXPECT_EQ(ini.SaveToBytes(), kHead + "\r\n[Ok]\r\nKept=1\r\n");

  std::u16string path;
  for (int i = 0; i <= TKwIniFile::MaxDepth; ++i) path += u"\\d";
  // Creating a key that deep fails too, and the current key stays at the root.
  EXPECT_FALSE(ini.OpenKey(path, true));
  EXPECT_EQ(ini.CurrentPath(), u"\\");
}

TEST(IniFileReader, PayloadKeepsEveryLineAndHonoursByteOrderMarks) {
  // UTF-16LE with a byte-order mark, as a producer may send it.
  std::u16string text =
      u"; system report\r\n[OS Information]\r\nVersion=6.1\r\nVersion=again\r\n"
      u"Items[0]= x \r\n lonely \r\n[Fields\\ftData\\Name]\r\nSize=20\r\n";
  // UTF-16LE puts each unit's low byte first after the mark FF FE; the big-endian copy below
  // reverses both.
  std::string le = "\xFF\xFE";
  for (char16_t c : text) {
    le.push_back(static_cast<char>(c & 0xFF));
    le.push_back(static_cast<char>(c >> 8));
  }
  std::string be = "\xFE\xFF";
  for (char16_t c : text) {
    be.push_back(static_cast<char>(c >> 8));
    be.push_back(static_cast<char>(c & 0xFF));
  }
  // All four encodings must read alike. Unlike the settings format, a repeated name keeps both
  // values in file order, and a line without "=" becomes a value named by the whole line, blanks
  // kept, with empty text.
  for (const std::string& bytes : {le, be, "\xEF\xBB\xBF" + U8(text), U8(text)}) {
    TKwIniFile ini;
    ini.LoadFromBytes(bytes, TKwIniFormat::Payload);
    const TKwIniKey* os = ini.FindKey(u"\\OS Information");
    ASSERT_NE(os, nullptr);
    ASSERT_EQ(os->ValueCount(), 4u);
    EXPECT_EQ(os->Value(0).Text, u"6.1");
    EXPECT_EQ(os->Value(1).Text, u"again");  // duplicates kept, in file order
    EXPECT_EQ(os->Value(2).Name, u"Items[0]");
    EXPECT_EQ(os->Value(2).Text, u" x ");
    EXPECT_EQ(os->Value(3).Name, u" lonely ");
    EXPECT_EQ(os->Value(3).Text, u"");
    // A path without a leading "\" is taken from the current key.
    ASSERT_TRUE(ini.OpenKey(u"Fields\\ftData\\Name", false));
    EXPECT_EQ(ini.ReadInteger(u"Size", 0), 20);
  }
  // Without a byte-order mark, payload bytes are UTF-8 even when they look like UTF-16.
  TKwIniFile ini;
  // Read as UTF-8, the bytes A NUL = NUL make one value at the root, not the UTF-16 text "A=".
  ini.LoadFromBytes(std::string("A\0=\0", 4), TKwIniFormat::Payload);
  EXPECT_EQ(ini.Root().ValueCount(), 1u);
}

TEST(IniFileValues, ReadingConvertsOrFallsBackToTheDefault) {
  struct Case {
    const char16_t* text;
    int64_t integer;  // with default -1
    int boolean;      // with default 2 -> -1 means "default"
  } cases[] = {
      {u"12", 12, 1},
      {u"-5", -5, 1},
      {u"+3", 3, 1},
      {u" 8 ", 8, 1},
      {u"0x1F", 31, 1},
      {u"$ff", 255, 1},
      {u"0", 0, 0},
      {u"true", -1, 1},
      {u"FALSE", -1, 0},
      {u"abc", -1, -1},
      {u"", -1, -1},
      {u"1.5", -1, -1},
      {u"9223372036854775807", INT64_MAX, 1},
      {u"9223372036854775808", -1, -1},
      {u"-9223372036854775808", INT64_MIN, 1},
      {u"0x", -1, -1},
      {u"--1", -1, -1},
  };
  // Integers take a sign, blanks around, 0x or $ hexadecimal, and must fit in int64; booleans take
  // true or false in any case or any integer, 0 being false; anything else gives the default.
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    TKwIniFile ini;
    ini.WriteString(u"V", c.text);
    EXPECT_EQ(ini.ReadInteger(u"V", -1), c.integer);
    // -1 marks a text that is no boolean: the result must follow the default both ways.
    if (c.boolean < 0) {
      EXPECT_TRUE(ini.ReadBool(u"V", true));
      EXPECT_FALSE(ini.ReadBool(u"V", false));
    } else {
      EXPECT_EQ(ini.ReadBool(u"V", c.boolean == 0), c.boolean == 1);
    }
  }
  TKwIniFile ini;
  EXPECT_EQ(ini.ReadInteger(u"Missing", 5), 5);
  EXPECT_EQ(ini.ReadString(u"Missing", u"d"), u"d");
  EXPECT_TRUE(ini.ReadStrings(u"Missing").empty());
  ini.WriteStrings(u"L", {u"1"});
  EXPECT_EQ(ini.ReadInteger(u"L", 5), 5);  // a list is no number
  EXPECT_EQ(ini.ReadString(u"L", u"d"), u"d");
  ini.WriteString(u"S", u"one");
  // A plain value reads as a one-entry list, though a list does not read as a plain value.
  EXPECT_EQ(ini.ReadStrings(u"S"), std::vector<std::u16string>{u"one"});
}

TEST(IniFileKeys, CurrentKeyAbsoluteAndRelativePathsAndDeletion) {
  TKwIniFile ini;
  EXPECT_FALSE(ini.OpenKey(u"\\A", false));
  EXPECT_TRUE(ini.OpenKey(u"\\A\\B", true));
  EXPECT_EQ(ini.CurrentPath(), u"\\A\\B");
  EXPECT_TRUE(ini.OpenKey(u"C", true));
  EXPECT_EQ(ini.CurrentPath(), u"\\A\\B\\C");
  EXPECT_FALSE(ini.OpenKey(u"Missing", false));
  EXPECT_EQ(ini.CurrentPath(), u"\\A\\B\\C");  // a failed open keeps the current key
  EXPECT_TRUE(ini.KeyExists(u"\\A\\B"));
  EXPECT_FALSE(ini.KeyExists(u"B"));  // relative to \A\B\C
  EXPECT_TRUE(ini.OpenKey(u"\\", false));
  EXPECT_EQ(ini.CurrentPath(), u"\\");

  ini.OpenKey(u"\\A\\B\\C", false);
  EXPECT_TRUE(ini.DeleteKey(u"\\A\\B"));  // the current key was inside
  // Deleting a key that holds the current one moves the current key to the deleted key's parent.
  EXPECT_EQ(ini.CurrentPath(), u"\\A");
  EXPECT_FALSE(ini.KeyExists(u"\\A\\B"));
  EXPECT_FALSE(ini.DeleteKey(u"\\A\\B"));
  ini.WriteInteger(u"X", 1);
  ini.WriteInteger(u"Y", 2);
  EXPECT_TRUE(ini.DeleteValue(u"X"));
  EXPECT_FALSE(ini.ValueExists(u"X"));
  EXPECT_EQ(ini.ReadInteger(u"Y", 0), 2);  // the index follows the removal
  EXPECT_EQ(ini.SaveToBytes(), kHead + "\r\n[A]\r\nY=2\r\n");
}

TEST(IniFileModified, OnlyChangesToTheTextFormCount) {
  TKwIniFile ini;
  ini.LoadFromBytes("[K]\r\nA=5\r\nB=true\r\nL[0]=x\r\n");
  EXPECT_FALSE(ini.Modified());
  ini.OpenKey(u"\\K", true);
  ini.WriteInteger(u"A", 5);  // read as text "5": the file would not change
  ini.WriteBool(u"B", true);
  ini.WriteStrings(u"L", {u"x"});
  // Reading a missing value returns the default 0 and adds nothing, so the store stays unmodified.
  EXPECT_FALSE(ini.ReadInteger(u"Missing", 0));
  EXPECT_FALSE(ini.Modified());
  EXPECT_EQ(ini.CurrentKey().FindValue(u"A")->Kind, TKwIniValueKind::ivInteger);

  struct Change {
    const char* what;
    void (*apply)(TKwIniFile&);
  } changes[] = {
      {"new value", [](TKwIniFile& f) { f.WriteInteger(u"New", 0); }},
      {"other text", [](TKwIniFile& f) { f.WriteInteger(u"A", 6); }},
      {"list grows",
       [](TKwIniFile& f) {
         f.WriteStrings(u"L", {u"x", u"y"});
       }},
      {"list becomes text", [](TKwIniFile& f) { f.WriteString(u"L", u"x"); }},
      {"new key", [](TKwIniFile& f) { f.OpenKey(u"\\New", true); }},
      {"value removed", [](TKwIniFile& f) { f.DeleteValue(u"A"); }},
      {"key removed", [](TKwIniFile& f) { f.DeleteKey(u"\\K"); }},
      {"cleared", [](TKwIniFile& f) { f.Clear(); }},
  };
  // Each change starts from the same loaded store and must both set Modified and change the saved
  // bytes.
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    TKwIniFile f;
    f.LoadFromBytes("[K]\r\nA=5\r\nL[0]=x\r\n");
    f.OpenKey(u"\\K", false);
    std::string before = f.SaveToBytes();
    c.apply(f);
    EXPECT_TRUE(f.Modified());
    EXPECT_NE(f.SaveToBytes(), before);
  }
}

TEST_F(IniFileFolder, FileIsWrittenOnlyWhenSomethingChanged) {
  fs::path path = dir_ / "settings.ini";
  TKwIniFile ini(path.string());
  std::string error;
  EXPECT_TRUE(ini.LoadFromFile(&error));  // a missing file is an empty store
  EXPECT_TRUE(ini.UpdateFile(&error));
  EXPECT_FALSE(fs::exists(path));  // nothing changed, nothing written

  ini.OpenKey(u"\\QZConsoleGlobalOptions", true);
  ini.WriteInteger(u"RestoreHotKey", 0x4052);
  EXPECT_TRUE(ini.UpdateFile(&error)) << error;
  EXPECT_FALSE(ini.Modified());
  // 0x4052 is saved as decimal 16466, and a successful update clears Modified.
  EXPECT_EQ(ReadFile(path), kHead + "\r\n[QZConsoleGlobalOptions]\r\nRestoreHotKey=16466\r\n");

  // Someone else's copy on disk stays untouched by an unchanged store.
  { std::ofstream(path, std::ios::binary) << "marker"; }
  // An unchanged store leaves the disk alone: rewriting the same value keeps it unmodified, so
  // UpdateFile keeps the foreign content.
  ini.WriteInteger(u"RestoreHotKey", 0x4052);
  EXPECT_TRUE(ini.UpdateFile(&error));
  EXPECT_EQ(ReadFile(path), "marker");

  TKwIniFile again(path.string());
  {
    std::ofstream(path, std::ios::binary) << "[QZConsoleGlobalOptions]\r\nRestoreHotKey=16466\r\n";
  }
  EXPECT_TRUE(again.LoadFromFile(&error));
  ASSERT_TRUE(again.OpenKey(u"\\QZConsoleGlobalOptions", false));
  EXPECT_EQ(again.ReadInteger(u"RestoreHotKey", 0), 0x4052);
}

TEST_F(IniFileFolder, UnreadableAndUnwritableFilesAreReportedNotThrown) {
  // Failures come back as false with a message in error, never as an exception.
  TKwIniFile folderAsFile((dir_).string());  // a folder cannot be read as a file
  std::string error;
  EXPECT_FALSE(folderAsFile.LoadFromFile(&error));
  EXPECT_FALSE(error.empty());

  fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  TKwIniFile ini((locked / "settings.ini").string());
  ini.WriteInteger(u"A", 1);
  ::chmod(locked.c_str(), 0500);
  if (::geteuid() != 0) {  // root writes anyway
    error.clear();
    EXPECT_FALSE(ini.UpdateFile(&error));
    EXPECT_NE(error.find("settings.ini"), std::string::npos) << error;
    EXPECT_TRUE(ini.Modified());  // still to be written
  }
  ::chmod(locked.c_str(), 0700);
  // Missing parent folders are not created, so the update fails.
  fs::path missingFolder = dir_ / "no" / "such" / "settings.ini";
  TKwIniFile lost(missingFolder.string());
  lost.WriteInteger(u"A", 1);
  error.clear();
  EXPECT_FALSE(lost.UpdateFile(&error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

// Checks bytes against the strict document rules; the reason names the 1-based line where one
// applies.
TEST(KwIsIniDocument, TellsAProducersDocumentFromOtherData) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // empty: a document
  } cases[] = {
      {"keys, paths, values, comments", "; made by hand\r\n[A\\B]\r\nx=1\r\n\r\n[C]\ny=\n", ""},
      {"values before the first key", "x=1\n[K]\n", ""},
      {"UTF-16 with its mark", std::string("\xFF\xFE[\0K\0]\0", 8), ""},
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
    std::string why;
    EXPECT_EQ(KwIsIniDocument(c.bytes, &why), c.why.empty()) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}
