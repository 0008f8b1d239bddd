/*
 * Exercises the filter controller: the table of message properties and the condition class each
 * maps to, single conditions on text, integer, real, enumeration and subtype values, and chains of
 * conditions linked by join items. Add checks the field, the operation and the value kind before
 * it stores anything. IsObjectAvailable evaluates a message, and AsString, SetAsString and the
 * stream carry the text form. Random chains are compared with a plain OR-of-AND-groups reference,
 * as built, after Assign and after a text round trip.
 */
#include "views/FilterController.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"

namespace {

using ostro::U16;
using ostro::U8;

// Sets only title, process id and type; every other property keeps the message's default.
std::unique_ptr<TZRKLogMessage> Msg(std::u16string title, uint32_t pid = 1,
                                    TZRKLogMessageType type = mtDataMessage) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetTitle(std::move(title));
  m->SetProcessId(pid);
  m->SetMessageType(type);
  return m;
}

// ---------------------------------------------------------------------------
// The property table.

TEST(PropertyTable, ThirteenPropertiesWithTheirConditionKinds) {
  struct Case {
    const char16_t* Name;
    TZRKFilterClass Kind;
  };
  const Case cases[] = {
      {u"LogLevel", TZRKIntegerFilter::Class()},
      {u"MessageSubType", TZRKLogMessageSubTypeFilter::Class()},
      {u"MessageType", TZRKEnumFilter::Class()},
      {u"SessionName", TZRKStringFilter::Class()},
      {u"ComputerName", TZRKStringFilter::Class()},
      {u"UserName", TZRKStringFilter::Class()},
      {u"AppName", TZRKStringFilter::Class()},
      {u"ProcessId", TZRKIntegerFilter::Class()},
      {u"ThreadId", TZRKIntegerFilter::Class()},
      {u"DateTimeSent", TZRKRealFilter::Class()},
      {u"DateTimeReceived", TZRKRealFilter::Class()},
      {u"Title", TZRKStringFilter::Class()},
      {u"BackgroundColor", TZRKIntegerFilter::Class()},
  };
  TZRKFilterController c;
  // GetFilterType maps a property name to its condition class and gives nullptr for any name not
  // in the table.
  for (const Case& k : cases) EXPECT_EQ(c.GetFilterType(k.Name), k.Kind) << U8(k.Name);
  EXPECT_EQ(c.GetFilterType(u"Storage"), nullptr);
  EXPECT_EQ(c.GetFilterType(u"title"), nullptr);  // names are exact

  std::vector<std::u16string> fields;
  c.GetAvailableFields(fields);
  // Thirteen fields, reported in sorted order.
  ASSERT_EQ(fields.size(), 13u);
  EXPECT_TRUE(std::is_sorted(fields.begin(), fields.end()));
}

TEST(PropertyTable, EnumerationDescriptor) {
  // MinValue 0 and MaxValue 3 span the four message types. EnumName past the maximum gives an
  // empty name, and EnumValue ignores case: "mtwatchmessage" gives 3.
  const TZRKTypeInfo* t = TZRKFilterController::GetFieldTypeInfo(LogMessageClass(), u"MessageType");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(U8(t->Name), "TZRKLogMessageType");
  EXPECT_EQ(t->Kind, tkEnumeration);
  EXPECT_EQ(t->MinValue, 0);
  EXPECT_EQ(t->MaxValue, 3);
  EXPECT_EQ(U8(t->EnumName(2)), "mtFlowMessage");
  EXPECT_EQ(t->EnumValue(u"mtwatchmessage"), 3);
  EXPECT_TRUE(t->EnumName(4).empty());
}

TEST(PropertyTable, ReadsEachPropertyOfAMessage) {
  TZRKLogMessage m;
  m.SetLogLevel(5000);
  m.SetAppName(u"App");
  m.SetDateTimeReceived(45000.5);
  m.MessageSubType().SetAsGUID(SubtypeError);
  TZRKClass cls = LogMessageClass();
  // Each property reads the kind of value its condition compares: an ordinal, text, a float or a
  // GUID.
  EXPECT_EQ(cls->FindProperty(u"LogLevel")->ReadOrdinal(m), 5000);
  EXPECT_EQ(U8(cls->FindProperty(u"AppName")->ReadText(m)), "App");
  EXPECT_EQ(cls->FindProperty(u"DateTimeReceived")->ReadFloat(m), 45000.5);
  EXPECT_EQ(cls->FindProperty(u"MessageSubType")->ReadGuid(m), SubtypeError);
}

// ---------------------------------------------------------------------------
// Conditions.

TEST(Conditions, TextOperations) {
  struct Case {
    TZRKFilterOperation Op;
    const char16_t* Value;
    const char16_t* Title;
    bool Pass;
  };
  // Text comparisons are case-sensitive. A regular expression passes only when it matches
  // something other than nothing or blanks: "x*" passes on "xab", where it matches "x".
  const Case cases[] = {
      {cmpContains, u"rr", u"error", true},
      {cmpContains, u"RR", u"error", false},
      {cmpContains, u"", u"error", false},  // an empty value never occurs
      {cmpContains, u"", u"", false},
      // Past the first eight units, at the very end, after near misses that
      // share the first unit, and longer than the title.
      {cmpContains, u"timeout", u"connection to the host: timeout", true},
      {cmpContains, u"aab", u"aaaaaaaaaaaaaaaaaaab", true},
      {cmpContains, u"aab", u"aaaaaaaaaaaaaaaaaaaa", false},
      {cmpContains, u"error", u"error", true},
      {cmpContains, u"errors", u"error", false},
      {cmpContains, u"\u00e9t\u00e9", u"un r\u00e9sum\u00e9 de l'\u00e9t\u00e9", true},
      {cmpNotContains, u"timeout", u"connection to the host: timeout", false},
      {cmpNotContains, u"", u"error", true},
      {cmpNotContains, u"rr", u"error", false},
      {cmpEqual, u"error", u"error", true},
      {cmpEqual, u"Error", u"error", false},
      {cmpNotEqual, u"Error", u"error", true},
      {cmpRegExp, u"x*", u"abc", false},  // the match is empty
      {cmpRegExp, u"x*", u"xab", true},
      {cmpRegExp, u"(?i)ERROR", u"an error", true},
      {cmpRegExp, u"ERROR", u"an error", false},
      {cmpRegExp, u"\\s+", u"a   b", false},  // all blanks
      {cmpRegExp, u" b ", u"a b c", true},
  };
  for (const Case& k : cases) {
    TZRKFilterController c;
    // The AND join is needed: a condition with no join after it takes no part in the chain.
    c.Add(u"Title", k.Op, std::u16string_view(k.Value));
    c.Add(jmtAND);
    EXPECT_EQ(c.IsObjectAvailable(*Msg(k.Title)), k.Pass)
        << U8(FilterOperationWord(k.Op)) << " \"" << U8(k.Value) << "\" on \"" << U8(k.Title)
        << "\"";
  }
}

TEST(Conditions, IntegerAndRealOperations) {
  struct Case {
    TZRKFilterOperation Op;
    int32_t Value;
    uint32_t Pid;
    bool Pass;
  };
  const Case cases[] = {
      {cmpGreater, 100, 101, true},
      {cmpGreater, 100, 100, false},
      {cmpLess, 100, 99, true},
      {cmpLess, 100, 100, false},
      {cmpEqual, 100, 100, true},
      {cmpNotEqual, 100, 100, false},
      {cmpGreaterOrEqual, 100, 100, true},
      {cmpGreaterOrEqual, 100, 99, false},
      {cmpLessOrEqual, 100, 100, true},
      {cmpLessOrEqual, 100, 101, false},
      // Compared as signed 32-bit values.
      {cmpLess, 0, 0x80000000u, true},
  };
  for (const Case& k : cases) {
    TZRKFilterController c;
    c.Add(u"ProcessId", k.Op, k.Value);
    c.Add(jmtOR);
    // Pid 0x80000000 read as a signed value is -2147483648, so LESS 0 passes.
    EXPECT_EQ(c.IsObjectAvailable(*Msg(u"", k.Pid)), k.Pass)
        << U8(FilterOperationWord(k.Op)) << " " << k.Value << " pid " << k.Pid;
  }
  struct RealCase {
    TZRKFilterOperation Op;
    double Value;
    double Received;
    bool Pass;
  };
  // Real values are compared directly, so 0.1 equals 0.1 here.
  const RealCase reals[] = {
      {cmpGreater, 1.5, 1.75, true},     {cmpLess, 1.5, 1.75, false},
      {cmpEqual, 0.1, 0.1, true},        {cmpGreaterOrEqual, 1.5, 1.5, true},
      {cmpLessOrEqual, 1.5, 1.25, true}, {cmpLessOrEqual, 1.5, 1.75, false},
  };
  for (const RealCase& k : reals) {
    TZRKFilterController c;
    c.Add(u"DateTimeReceived", k.Op, k.Value);
    c.Add(jmtOR);
    auto m = Msg(u"");
    m->SetDateTimeReceived(k.Received);
    EXPECT_EQ(c.IsObjectAvailable(*m), k.Pass) << k.Value << " vs " << k.Received;
  }
}

TEST(Conditions, EnumerationAndSubtype) {
  TZRKFilterController c;
  // Value 2 is mtFlowMessage in the descriptor, so only flow messages pass.
  c.Add(u"MessageType", cmpEqual, uint8_t{2}, TypeInfoLogMessageType());
  c.Add(jmtAND);
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"", 1, mtFlowMessage)));
  for (auto t : {mtControlMessage, mtDataMessage, mtWatchMessage})
    EXPECT_FALSE(c.IsObjectAvailable(*Msg(u"", 1, t)));
  // The text form writes an enumeration value as the type name with the number in parentheses.
  EXPECT_EQ(U8(c.AsString()),
            "SELECT FROM TZRKLogMessage WHERE MessageType EQUAL \"TZRKLogMessageType(2)\" ");

  // A type name that differs: Equal fails, NotEqual passes.
  TZRKEnumFilter e;
  e.SetOperation(cmpEqual);
  e.SetTypeName(u"Other");
  e.SetValue(2);
  // Accept compares the type name as well as the value, and a name that differs counts as unequal.
  EXPECT_FALSE(e.Accept(u"TZRKLogMessageType", 2));
  e.SetOperation(cmpNotEqual);
  EXPECT_TRUE(e.Accept(u"TZRKLogMessageType", 2));
  // Operations outside its set fail.
  e.SetOperation(cmpGreater);
  EXPECT_FALSE(e.Accept(u"Other", 2));

  TZRKFilterController s;
  // The subtype condition compares the whole GUID.
  s.Add(u"MessageSubType", cmpNotEqual, SubtypeError);
  s.Add(jmtAND);
  auto m = Msg(u"");
  m->MessageSubType().SetAsGUID(SubtypeError);
  EXPECT_FALSE(s.IsObjectAvailable(*m));
  m->MessageSubType().SetAsGUID(SubtypeWarning);
  EXPECT_TRUE(s.IsObjectAvailable(*m));
}

TEST(Conditions, AddChecksTheOperation) {
  struct Case {
    const char16_t* Field;
    TZRKFilterOperation Op;
    bool Allowed;
  };
  // Text fields refuse ordering, numeric fields refuse Contains and RegExp, the enumeration
  // refuses Less, and the subtype refuses Contains.
  const Case cases[] = {
      {u"Title", cmpGreater, false},     {u"Title", cmpGreaterOrEqual, false},
      {u"Title", cmpRegExp, true},       {u"LogLevel", cmpContains, false},
      {u"LogLevel", cmpRegExp, false},   {u"LogLevel", cmpLessOrEqual, true},
      {u"MessageType", cmpLess, false},  {u"MessageSubType", cmpContains, false},
      {u"DateTimeSent", cmpEqual, true},
  };
  for (const Case& k : cases) {
    TZRKFilterController c;
    // The value kind always matches the field's condition class, so only the operation decides
    // whether Add is refused.
    auto add = [&] {
      if (c.GetFilterType(k.Field) == TZRKStringFilter::Class())
        c.Add(k.Field, k.Op, std::u16string_view(u"x"));
      else if (c.GetFilterType(k.Field) == TZRKIntegerFilter::Class())
        c.Add(k.Field, k.Op, int32_t{1});
      else if (c.GetFilterType(k.Field) == TZRKRealFilter::Class())
        c.Add(k.Field, k.Op, 1.0);
      else if (c.GetFilterType(k.Field) == TZRKEnumFilter::Class())
        c.Add(k.Field, k.Op, uint8_t{1}, TypeInfoLogMessageType());
      else
        c.Add(k.Field, k.Op, SubtypeError);
    };
    if (k.Allowed) {
      EXPECT_NO_THROW(add()) << U8(k.Field);
      EXPECT_EQ(c.Count(), 1);
    } else {
      try {
        add();
        ADD_FAILURE() << U8(k.Field) << " " << U8(FilterOperationWord(k.Op));
      } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Operation is not available");
      }
      // A refused Add leaves the chain unchanged.
      EXPECT_EQ(c.Count(), 0);
    }
  }
}

TEST(Conditions, AddRefusesWhatTheTextFormCannotCarry) {
  TZRKFilterController c;
  try {
    // A double quote would end the value in the text form, so Add refuses it, and the message
    // names \x22 as the way to match a quote in a pattern.
    c.Add(u"Title", cmpEqual, std::u16string_view(u"say \"hi\""));
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_NE(std::string(e.what()).find("\\x22"), std::string::npos);
  }
  EXPECT_EQ(c.Count(), 0);
  // Unknown fields and values of the wrong kind for a field are refused as well.
  EXPECT_THROW(c.Add(u"NoSuchField", cmpEqual, int32_t{1}), EPropertyError);
  EXPECT_THROW(c.Add(u"LogLevel", cmpEqual, std::u16string_view(u"1")), EPropertyError);
  EXPECT_EQ(c.Count(), 0);
  // The regular expression that matches the quote instead.
  c.Add(u"Title", cmpRegExp, std::u16string_view(u"say \\x22hi\\x22"));
  c.Add(jmtAND);
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"they say \"hi\"")));
  TZRKFilterController back;
  back.SetAsString(c.AsString());
  EXPECT_EQ(U8(back.AsString()), U8(c.AsString()));
  EXPECT_TRUE(back.IsObjectAvailable(*Msg(u"they say \"hi\"")));
}

TEST(Conditions, RegExpStringFilterIgnoresItsOperation) {
  TZRKRegExpStringFilter f;
  f.SetOperation(cmpEqual);
  f.SetValue(u"b+");
  // This filter always matches by pattern, whatever operation is set, and GetAvailableOpertaions
  // offers none.
  EXPECT_TRUE(f.Accept(u"abbc"));
  EXPECT_FALSE(f.Accept(u"ac"));
  EXPECT_EQ(f.GetAvailableOpertaions(), 0);
}

// The compiled pattern follows every way the value can change.
TEST(Conditions, PatternFollowsTheValueAfterAMatch) {
  TZRKStringFilter f;
  f.SetOperation(cmpRegExp);
  f.SetValue(u"a+");
  EXPECT_TRUE(f.Accept(u"xa"));
  // Each way of changing the value, SetValue, SetValueAsString and Assign, replaces the compiled
  // pattern, so an old pattern never answers for a new value.
  f.SetValueAsString(u"b+");
  EXPECT_FALSE(f.Accept(u"xa"));
  EXPECT_TRUE(f.Accept(u"xb"));
  TZRKStringFilter other;
  other.SetOperation(cmpRegExp);
  other.SetValue(u"c+");
  f.Assign(other);
  EXPECT_FALSE(f.Accept(u"xb"));
  EXPECT_TRUE(f.Accept(u"xc"));
}

TEST(Conditions, BadPatternRaisesAndTheChainStaysUsable) {
  TZRKFilterController c;
  // "(ab" cannot compile. The chain is (Title REGEXP OR ProcessId EQUAL 7) with an AND join at the
  // end.
  TZRKFilter* f = c.Add(u"Title", cmpRegExp, std::u16string_view(u"(ab"));
  c.Add(jmtOR);
  c.Add(u"ProcessId", cmpEqual, int32_t{7});
  c.Add(jmtAND);
  // Raised whatever the other condition says, on every call.
  for (int i = 0; i < 2; ++i) {
    try {
      c.IsObjectAvailable(*Msg(u"ab", 7));
      FAIL();
    } catch (const EZRKRegExprError& e) {
      // The error code and message come from compiling the pattern. The loop shows that a failed
      // compile is tried again on each evaluation rather than remembered as an answer.
      EXPECT_EQ(e.ErrorCode(), 103);
      EXPECT_STREQ(e.what(), "TZRKRegExpr(comp): ParseReg Unmatched () (pos: 1)");
    }
  }
  // An empty pattern also raises, but with a different code.
  static_cast<TZRKStringFilter*>(f)->SetValue(u"");
  try {
    c.IsObjectAvailable(*Msg(u"ab", 7));
    FAIL();
  } catch (const EZRKRegExprError& e) {
    EXPECT_EQ(e.ErrorCode(), 1003);
  }
  static_cast<TZRKStringFilter*>(f)->SetValue(u"ab");
  // With a valid pattern the chain works again: "ab" passes through the first condition, while "x"
  // with pid 1 fails both.
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"ab", 1)));
  EXPECT_FALSE(c.IsObjectAvailable(*Msg(u"x", 1)));
}

// ---------------------------------------------------------------------------
// Chains.

TEST(Chains, EmptyChainPassesAndRoundTrips) {
  TZRKFilterController c;
  // An empty chain passes every message, and its text form is the head alone.
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"anything")));
  EXPECT_EQ(U8(c.AsString()), "SELECT FROM TZRKLogMessage WHERE ");
  TZRKFilterController back;
  back.SetAsString(c.AsString());
  EXPECT_EQ(back.Count(), 0);
  EXPECT_TRUE(back.IsObjectAvailable(*Msg(u"x")));
}

TEST(Chains, ConditionWithoutJoinTakesNoPart) {
  TZRKFilterController c;
  c.Add(u"Title", cmpEqual, std::u16string_view(u"a"));
  // The lone condition has no join, so it is ignored and the chain passes "b". Once the OR join is
  // added, the condition fails "b".
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"b")));
  c.Add(jmtOR);
  EXPECT_FALSE(c.IsObjectAvailable(*Msg(u"b")));  // rebuilt after the change
}

TEST(Chains, OneConditionRoundTripsWithAnAndJoin) {
  TZRKFilterController c;
  c.Add(u"AppName", cmpEqual, std::u16string_view(u"Demo"));
  c.Add(jmtOR);
  c.Add(u"LogLevel", cmpGreater, int32_t{200});
  c.Add(jmtOR);
  EXPECT_EQ(U8(c.AsString()),
            "SELECT FROM TZRKLogMessage WHERE AppName EQUAL \"Demo\" OR LogLevel GREATER \"200\" ");

  TZRKFilterController one;
  one.Add(u"AppName", cmpEqual, std::u16string_view(u"Demo"));
  one.Add(jmtOR);
  // The join after the last condition is never written. Reading such a text back supplies an AND
  // join, which gives two items.
  EXPECT_EQ(U8(one.AsString()), "SELECT FROM TZRKLogMessage WHERE AppName EQUAL \"Demo\" ");
  TZRKFilterController back;
  back.SetAsString(one.AsString());
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(static_cast<TZRKJoinMethod*>(back.GetItem(1))->JoinMethod(), jmtAND);
  auto m = Msg(u"");
  m->SetAppName(u"Demo");
  EXPECT_TRUE(back.IsObjectAvailable(*m));
  m->SetAppName(u"Other");
  EXPECT_FALSE(back.IsObjectAvailable(*m));
}

TEST(Chains, ReaderTolerance) {
  struct Case {
    const char* Text;
    const char* Written;  // AsString after reading
  };
  // The reader tolerates a lowercase operation, a missing join (read as AND), an unknown operation
  // (kept as NONE), an unknown field (dropped), text before the head, a bad number (read as 0), a
  // comma as decimal mark and a bad enumeration value. A lowercase head, an unknown class or an
  // empty text leaves an empty chain.
  const Case cases[] = {
      {"SELECT FROM TZRKLogMessage WHERE Title equal \"a\"",
       "SELECT FROM TZRKLogMessage WHERE Title EQUAL \"a\" "},
      {"SELECT FROM TZRKLogMessage WHERE Title EQUAL \"a\" ProcessId LESS \"5\"",
       "SELECT FROM TZRKLogMessage WHERE Title EQUAL \"a\" AND ProcessId LESS \"5\" "},
      {"SELECT FROM TZRKLogMessage WHERE Title SIMILAR \"a\" OR",
       "SELECT FROM TZRKLogMessage WHERE Title NONE \"a\" "},
      {"SELECT FROM TZRKLogMessage WHERE Nothing EQUAL \"a\" OR Title EQUAL \"b\" OR",
       "SELECT FROM TZRKLogMessage WHERE Title EQUAL \"b\" "},
      {"prefix SELECT FROM TZRKLogMessage WHERE LogLevel EQUAL \"x\"",
       "SELECT FROM TZRKLogMessage WHERE LogLevel EQUAL \"0\" "},
      {"SELECT FROM TZRKLogMessage WHERE DateTimeSent LESS \"1,5\"",
       "SELECT FROM TZRKLogMessage WHERE DateTimeSent LESS \"1.5\" "},
      {"SELECT FROM TZRKLogMessage WHERE MessageType EQUAL \"junk\"",
       "SELECT FROM TZRKLogMessage WHERE MessageType EQUAL \"(0)\" "},
      {"select from TZRKLogMessage where Title EQUAL \"a\"", "SELECT FROM TZRKLogMessage WHERE "},
      {"SELECT FROM TZRKLogMessage WHERE ", "SELECT FROM TZRKLogMessage WHERE "},
      {"SELECT FROM Unknown WHERE Title EQUAL \"a\"", "SELECT FROM TZRKLogMessage WHERE "},
      {"", "SELECT FROM TZRKLogMessage WHERE "},
  };
  for (const Case& k : cases) {
    TZRKFilterController c;
    // This condition is present before every read, so each expected text shows that SetAsString
    // replaces the chain rather than appending to it.
    c.Add(u"Title", cmpEqual, std::u16string_view(u"old"));
    c.Add(jmtAND);
    c.SetAsString(U16(k.Text));
    EXPECT_EQ(U8(c.AsString()), k.Written) << k.Text;
  }
}

TEST(Chains, UnknownOperationPassesExceptForEnumerations) {
  TZRKFilterController c;
  // An unknown operation lets a text condition pass, but makes an enumeration condition fail.
  c.SetAsString(u"SELECT FROM TZRKLogMessage WHERE Title SIMILAR \"zzz\" AND");
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"a")));
  c.SetAsString(
      u"SELECT FROM TZRKLogMessage WHERE MessageType SIMILAR \"TZRKLogMessageType(1)\" AND");
  EXPECT_FALSE(c.IsObjectAvailable(*Msg(u"a")));
}

TEST(Chains, MalformedGuidAbortsReading) {
  TZRKFilterController c;
  EXPECT_THROW(c.SetAsString(u"SELECT FROM TZRKLogMessage WHERE Title EQUAL \"a\" AND "
                             u"MessageSubType EQUAL \"{nonsense}\" AND Title EQUAL \"b\""),
               ostro::ConvertError);
  // Reading stops at the bad GUID. The first condition and its join, two items, stay in the chain.
  EXPECT_EQ(c.Count(), 2);  // what was read before it stays
}

TEST(Chains, SubtypeAndRealValuesRoundTrip) {
  TZRKFilterController c;
  c.Add(u"MessageSubType", cmpEqual, SubtypeString);
  c.Add(jmtAND);
  c.Add(u"DateTimeSent", cmpLess, 45123.123456789012);
  c.Add(jmtAND);
  const std::string text = U8(c.AsString());
  // The subtype is written as a braced GUID, and the real value must read back exactly equal.
  EXPECT_NE(text.find("MessageSubType EQUAL \"{D3F85E8A-2834-45CF-B42C-15DB0EFE6027}\""),
            std::string::npos);
  TZRKFilterController back;
  back.SetAsString(c.AsString());
  EXPECT_EQ(U8(back.AsString()), text);
  EXPECT_EQ(static_cast<TZRKRealFilter*>(back.GetItem(2))->Value(), 45123.123456789012);
}

TEST(Chains, ItemsAndRemoval) {
  TZRKFilterController c;
  TZRKFilter* a = c.Add(u"Title", cmpEqual, std::u16string_view(u"a"));
  c.Add(jmtOR);
  c.Add(u"Title", cmpEqual, std::u16string_view(u"b"));
  c.Add(jmtOR);
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"a")));
  c.RemoveItem(a);
  // Removing a condition leaves its join in place, so the join is removed separately, and the
  // chain then holds the "b" condition and its join.
  c.RemoveItem(c.GetItem(0));  // the join that followed it
  EXPECT_EQ(c.Count(), 2);
  EXPECT_FALSE(c.IsObjectAvailable(*Msg(u"a")));
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"b")));
  TZRKORJoinMethod stranger;
  // Removing an item the chain does not hold changes nothing, and indexes outside 0 to Count-1
  // throw ERangeError.
  c.RemoveItem(&stranger);
  EXPECT_EQ(c.Count(), 2);
  EXPECT_THROW(c.GetItem(2), ERangeError);
  EXPECT_THROW(c.GetItem(-1), ERangeError);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_TRUE(c.IsObjectAvailable(*Msg(u"zzz")));
}

TEST(Chains, StreamHoldsTheTextFormInUtf16) {
  TZRKFilterController c;
  c.Add(u"Title", cmpContains, std::u16string_view(u"\u0416"));
  c.Add(jmtAND);
  ostro::MemoryStream s;
  c.SaveToStream(s);
  // The stream holds only the UTF-16 code units of the text form, two bytes each, with the low
  // byte first: 'S' followed by 0.
  EXPECT_EQ(s.Length(), c.AsString().size() * 2);
  EXPECT_EQ(s.Data()[0], 'S');
  EXPECT_EQ(s.Data()[1], 0);
  s.SetPosition(0);
  TZRKFilterController back;
  back.LoadFromStream(s);
  EXPECT_EQ(U8(back.AsString()), U8(c.AsString()));
}

// ---------------------------------------------------------------------------
// Random chains against a reference evaluation of the same expression.

struct RefCondition {
  int Kind;  // 0 title contains, 1 pid greater, 2 type equal, 3 subtype equal, 4 regexp
  std::u16string Text;
  int32_t Number = 0;
  bool Eval(const TZRKLogMessage& m) const {
    switch (Kind) {
      case 0:
        return m.Title().find(Text) != std::u16string::npos;
      case 1:
        // The process id is cast to signed, as the controller compares it.
        return static_cast<int32_t>(m.ProcessId()) > Number;
      case 2:
        return m.MessageType() == Number;
      case 3:
        return m.MessageSubType().AsGUID() == (Number ? SubtypeError : SubtypeString);
      default: {
        // The pattern is "<letter>+", so a match is a non-empty run of it.
        return m.Title().find(Text[0]) != std::u16string::npos;
      }
    }
  }
};

// OR of AND groups, written out without the controller's structure.
bool Reference(const std::vector<RefCondition>& conds, const std::vector<bool>& isAnd,
               const TZRKLogMessage& m) {
  // Example: with c1 OR c2 AND c3, the group closes after c1, so any = c1, and then again at the
  // last condition, so any = c1 || (c2 && c3). The join after the last condition is never read.
  bool any = false;
  bool group = true;
  for (size_t i = 0; i < conds.size(); ++i) {
    group = group && conds[i].Eval(m);
    const bool last = i + 1 == conds.size();
    if (last || !isAnd[i]) {
      any = any || group;
      group = true;
    }
  }
  // An empty list passes, as an empty controller does.
  return conds.empty() || any;
}

TEST(Chains, FiveConditionsWithMixedJoins) {
  // c1 OR c2 AND c3 AND c4 OR c5
  TZRKFilterController c;
  c.Add(u"Title", cmpEqual, std::u16string_view(u"one"));
  c.Add(jmtOR);
  c.Add(u"ProcessId", cmpGreater, int32_t{10});
  c.Add(jmtAND);
  c.Add(u"ProcessId", cmpLess, int32_t{20});
  c.Add(jmtAND);
  c.Add(u"MessageType", cmpEqual, uint8_t{1}, TypeInfoLogMessageType());
  c.Add(jmtOR);
  c.Add(u"Title", cmpEqual, std::u16string_view(u"five"));
  c.Add(jmtAND);
  struct Case {
    const char16_t* Title;
    uint32_t Pid;
    TZRKLogMessageType Type;
    bool Pass;
  };
  // Pid 15 with a data message satisfies c2, c3 and c4 together. The same pid with a flow message
  // fails c4, and pids 5 or 25 fail the range.
  const Case cases[] = {
      {u"one", 0, mtControlMessage, true}, {u"five", 0, mtControlMessage, true},
      {u"x", 15, mtDataMessage, true},     {u"x", 15, mtFlowMessage, false},
      {u"x", 25, mtDataMessage, false},    {u"x", 5, mtDataMessage, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(c.IsObjectAvailable(*Msg(k.Title, k.Pid, k.Type)), k.Pass) << U8(k.Title) << k.Pid;
}

TEST(Chains, RandomChainsMatchTheReferenceThroughCopiesAndTextForm) {
  std::mt19937 rng(12345);
  // The literal has six elements counting its null, and pick(5) draws only the five letters.
  const char16_t letters[] = u"abcde";
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  std::vector<std::unique_ptr<TZRKLogMessage>> messages;
  for (int i = 0; i < 60; ++i) {
    std::u16string title;
    // Titles have zero to five letters, so empty titles are included.
    for (int k = pick(6); k > 0; --k) title += letters[pick(5)];
    auto m = Msg(title, static_cast<uint32_t>(pick(8)), static_cast<TZRKLogMessageType>(pick(4)));
    m->MessageSubType().SetAsGUID(pick(2) ? SubtypeError : SubtypeString);
    messages.push_back(std::move(m));
  }

  for (int round = 0; round < 300; ++round) {
    // n ranges from 0 to 6, so empty chains are included.
    const int n = pick(7);
    std::vector<RefCondition> conds;
    std::vector<bool> isAnd;
    TZRKFilterController c;
    for (int i = 0; i < n; ++i) {
      RefCondition r;
      r.Kind = pick(5);
      switch (r.Kind) {
        case 0:
          r.Text = std::u16string(1, letters[pick(5)]);
          c.Add(u"Title", cmpContains, std::u16string_view(r.Text));
          break;
        case 1:
          r.Number = pick(8);
          c.Add(u"ProcessId", cmpGreater, r.Number);
          break;
        case 2:
          r.Number = pick(4);
          c.Add(u"MessageType", cmpEqual, static_cast<uint8_t>(r.Number), TypeInfoLogMessageType());
          break;
        case 3:
          r.Number = pick(2);
          c.Add(u"MessageSubType", cmpEqual, r.Number ? SubtypeError : SubtypeString);
          break;
        default:
          // A one-letter pattern with "+" matches exactly when the letter occurs, which is what
          // the reference tests.
          r.Text = std::u16string(1, letters[pick(5)]) + u"+";
          c.Add(u"Title", cmpRegExp, std::u16string_view(r.Text));
          break;
      }
      const bool a = pick(2) != 0;
      c.Add(a ? jmtAND : jmtOR);
      conds.push_back(r);
      isAnd.push_back(a);
    }
    TZRKFilterController copy;
    copy.Assign(c);
    copy.SetName(u"copy");
    TZRKFilterController read;
    // The copy carries another name, yet the text read from it equals the original's, so the name
    // is not part of the text form.
    read.SetAsString(copy.AsString());
    EXPECT_EQ(U8(read.AsString()), U8(c.AsString()));
    for (const auto& m : messages) {
      const bool want = Reference(conds, isAnd, *m);
      ASSERT_EQ(c.IsObjectAvailable(*m), want) << U8(c.AsString()) << " on " << U8(m->Title());
      ASSERT_EQ(copy.IsObjectAvailable(*m), want);
      ASSERT_EQ(read.IsObjectAvailable(*m), want);
    }
  }
}

TEST(Chains, ConditionEditedInPlaceIsSeen) {
  TZRKFilterController c;
  TZRKFilter* f = c.Add(u"AppName", cmpEqual, std::u16string_view(u"x"));
  c.Add(jmtAND);
  auto m = Msg(u"x");
  EXPECT_FALSE(c.IsObjectAvailable(*m));
  // Editing a condition already in the chain takes effect at the next evaluation, without adding
  // it again.
  f->SetField(u"Title");
  EXPECT_TRUE(c.IsObjectAvailable(*m));
  f->SetOperation(cmpNotEqual);
  EXPECT_FALSE(c.IsObjectAvailable(*m));
}

TEST(Chains, AssignCopiesNameAndIsIndependent) {
  TZRKFilterController a;
  a.SetName(u"Errors");
  a.Add(u"Title", cmpContains, std::u16string_view(u"err"));
  a.Add(jmtAND);
  TZRKFilterController b;
  b.Add(u"ProcessId", cmpEqual, int32_t{1});
  b.Add(jmtOR);
  // Assign replaces b's own condition, copies the name, and leaves b independent of any later
  // change to a.
  b.Assign(a);
  EXPECT_EQ(U8(b.Name()), "Errors");
  EXPECT_EQ(U8(b.AsString()), U8(a.AsString()));
  a.Clear();
  EXPECT_TRUE(b.IsObjectAvailable(*Msg(u"an error")));
  EXPECT_FALSE(b.IsObjectAvailable(*Msg(u"fine")));
}

}  // namespace
