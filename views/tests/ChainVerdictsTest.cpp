#include "views/ChainVerdicts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/Subtypes.h"
#include "views/LogColoredMarker.h"
#include "views/LogTreeLine.h"
#include "views/LogView.h"
#include "views/RegExp.h"

namespace {

using ostro::U16;
using ostro::U8;

// The subtype the receiving side changes before it tests a message.
constexpr ostro::Guid kChanged = SubtypeStringList;

std::u16string Select(const char16_t* where) {
  return std::u16string(u"SELECT FROM TZRKLogMessage WHERE ") + where + u" ";
}

std::unique_ptr<TZRKLogView> View(const char16_t* filter, std::vector<const char16_t*> markers) {
  auto view = std::make_unique<TZRKLogView>(u"v");
  if (filter) view->FilterController().SetAsString(Select(filter));
  for (const char16_t* m : markers) {
    auto marker = std::make_unique<TZRKLogColoredMarker>();
    marker->FilterController().SetAsString(Select(m));
    view->Markers().Add(std::move(marker));
  }
  return view;
}

// Messages of every kind the chains below tell apart, with arrival numbers
// 1, 2, ... as a collector gives them.
std::vector<std::unique_ptr<TZRKLogMessage>> Messages(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  const char16_t* words[] = {u"panic", u"Fatal", u"timeout", u"in 1234 ms", u"in 12 ms",
                             u"ok",    u"7 of",  u" \t ",    u"refused",    u""};
  const ostro::Guid subtypes[] = {SubtypeString, SubtypeWarning, kChanged};
  const TZRKLogMessageType types[] = {mtDataMessage, mtDataMessage,  mtDataMessage,
                                      mtFlowMessage, mtWatchMessage, mtControlMessage};
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  for (int i = 0; i < count; ++i) {
    auto m = std::make_unique<TZRKLogMessage>();
    std::u16string title;
    for (int w = 0; w < 3; ++w) title += words[rng() % std::size(words)];
    m->SetTitle(title);
    m->SetProcessId(rng() % 10);
    m->SetLogLevel(rng() % 1000);
    m->SetDateTimeSent(45000.0 + (rng() % 100) / 10.0);
    m->SetDateTimeReceived(45000.0 + (rng() % 100) / 10.0);
    m->SetMessageType(types[rng() % std::size(types)]);
    m->MessageSubType().SetAsGUID(subtypes[rng() % std::size(subtypes)]);
    m->SetArrival(static_cast<uint32_t>(i + 1));
    out.push_back(std::move(m));
  }
  return out;
}

// Data messages titled "x": every one passes `Title CONTAINS "x"`.
std::vector<std::unique_ptr<TZRKLogMessage>> TitledX(int count, uint32_t seed) {
  auto messages = Messages(count, seed);
  for (auto& m : messages) {
    m->SetMessageType(mtDataMessage);
    m->SetTitle(u"x");
    m->MessageSubType().SetAsGUID(SubtypeString);
  }
  return messages;
}

// A table of the views' chains that has evaluated every message.
std::shared_ptr<TZRKChainVerdicts> Evaluated(
    std::initializer_list<const TZRKLogView*> views,
    const std::vector<std::unique_ptr<TZRKLogMessage>>& messages) {
  auto verdicts = std::make_shared<TZRKChainVerdicts>(kChanged);
  for (const TZRKLogView* view : views) verdicts->AddView(*view);
  for (const auto& m : messages) verdicts->Evaluate(*m);
  return verdicts;
}

// A chain equal to `live` that never holds answers: the reference.
std::unique_ptr<TZRKFilterController> Reference(const TZRKFilterController& live) {
  auto copy = std::make_unique<TZRKFilterController>();
  copy->Assign(live);
  return copy;
}

// Every answer the table gives is the live chain's, and every question the
// receiving side asks (a view's chain for data and flow messages, its
// markers in order up to the first that passes, for data messages) is
// answered unless the message's subtype changes on receipt.
TEST(ChainVerdicts, AnswersWhatTheLiveChainsSayForEveryQuestionAsked) {
  auto shown =
      View(u"LogLevel GREATER \"300\" OR Title CONTAINS \"7 of\"",
           {u"Title CONTAINS \"panic\"", u"Title REGEXP \"^Fatal\"",
            u"ProcessId EQUAL \"7\" AND LogLevel LESS \"500\"", u"Title REGEXP \"in [0-9]{3,} ms\"",
            u"MessageType EQUAL \"TZRKLogMessageType(1)\" AND Title CONTAINS \"ok\"",
            u"DateTimeSent GREATER \"45005.5\"",
            u"MessageSubType EQUAL \"{938E87D7-3153-4E05-912F-C520CF530E1F}\"",
            u"Title NOTCONTAINS \"ok\""});
  auto all = View(nullptr, {u"Title REGEXP \"\\s+$\"", u"Title EQUAL \"okokok\""});
  auto messages = Messages(3000, 7);

  auto verdicts = std::make_shared<TZRKChainVerdicts>(kChanged);
  verdicts->AddView(*shown);
  verdicts->AddView(*all);
  verdicts->AddView(*shown);  // counted once
  for (const auto& m : messages) verdicts->Evaluate(*m);
  ASSERT_EQ(verdicts->Count(), messages.size());
  std::vector<TZRKLogView*> views{shown.get(), all.get()};
  verdicts->Attach(views);
  EXPECT_EQ(all->FilterController().Verdicts(), nullptr);  // an empty chain needs none

  // Asks a chain as the receiving side would; the answer must be the
  // reference's, from the table or from the chain itself.
  int answered = 0;
  std::map<const TZRKFilterController*, std::unique_ptr<TZRKFilterController>> references;
  auto ask = [&](TZRKFilterController& chain, const TZRKLogMessage& m, bool mustAnswer) {
    auto& reference = references[&chain];
    if (!reference) reference = Reference(chain);
    const bool expected = reference->IsObjectAvailable(m);
    const int slot = verdicts->SlotOf(chain);
    const int stored = slot < 0 ? -1 : verdicts->Answer(m, slot);
    if (stored >= 0) {
      EXPECT_EQ(stored, int(expected)) << U8(m.Title()) << " " << U8(chain.AsString());
      ++answered;
    } else {
      EXPECT_FALSE(mustAnswer) << U8(m.Title()) << " " << U8(chain.AsString());
    }
    EXPECT_EQ(chain.IsObjectAvailable(m), expected) << U8(chain.AsString());
    return expected;
  };
  auto askMarkers = [&](TZRKLogView& view, const TZRKLogMessage& m, bool mustAnswer) {
    for (int i = 0; i < view.Markers().Count(); ++i)
      if (ask(view.Markers().GetMarker(i)->FilterController(), m, mustAnswer)) break;
  };
  for (const auto& m : messages) {
    const TZRKLogMessageType type = m->MessageType();
    if (type != mtDataMessage && type != mtFlowMessage) continue;
    const bool sure = !m->MessageSubType().Equal(kChanged);
    const bool inView = ask(shown->FilterController(), *m, sure);
    if (type != mtDataMessage) continue;
    if (inView) askMarkers(*shown, *m, sure);
    askMarkers(*all, *m, sure);
  }
  EXPECT_GT(answered, 3000);
}

// Where an answer would not be sure there is none, and the live chain
// decides: a chain testing the receipt time, a message whose subtype the
// receiving side changes, a chain that raises, a message not in the table.
TEST(ChainVerdicts, LeavesUnsureAnswersToTheLiveChain) {
  auto broken = View(nullptr, {u"Title REGEXP \"(unclosed\"", u"Title CONTAINS \"a\""});
  auto received = View(nullptr, {u"DateTimeReceived GREATER \"45005\"", u"Title CONTAINS \"a\""});
  auto messages = Messages(50, 3);
  for (auto& m : messages) {
    m->SetMessageType(mtDataMessage);
    m->SetTitle(u"a");
    m->MessageSubType().SetAsGUID(SubtypeString);
  }
  messages[10]->MessageSubType().SetAsGUID(kChanged);
  auto verdicts = Evaluated({broken.get(), received.get()}, messages);
  std::vector<TZRKLogView*> views{broken.get(), received.get()};
  verdicts->Attach(views);
  EXPECT_EQ(received->Markers().GetMarker(0)->FilterController().Verdicts(), nullptr);

  // Titles changed after the evaluation show whether an answer is used.
  for (auto& m : messages) m->SetTitle(u"b");
  for (size_t i = 0; i < messages.size(); ++i) {
    const TZRKLogMessage& m = *messages[i];
    EXPECT_THROW(broken->Markers().GetMarker(0)->FilterController().IsObjectAvailable(m),
                 EZRKRegExprError);
    // The markers after one without an answer were never tried: the live
    // chains decide.
    EXPECT_FALSE(broken->Markers().GetMarker(1)->FilterController().IsObjectAvailable(m)) << i;
    EXPECT_FALSE(received->Markers().GetMarker(1)->FilterController().IsObjectAvailable(m)) << i;
  }
  auto solo = View(nullptr, {u"Title CONTAINS \"a\""});
  verdicts = std::make_shared<TZRKChainVerdicts>(kChanged);
  verdicts->AddView(*solo);
  for (auto& m : messages) m->SetTitle(u"a");
  for (const auto& m : messages) verdicts->Evaluate(*m);
  std::vector<TZRKLogView*> soloViews{solo.get()};
  verdicts->Attach(soloViews);
  for (auto& m : messages) m->SetTitle(u"b");
  TZRKFilterController& chain = solo->Markers().GetMarker(0)->FilterController();
  for (size_t i = 0; i < messages.size(); ++i)
    EXPECT_EQ(chain.IsObjectAvailable(*messages[i]), i != 10) << i;  // the stored answer
  auto stranger = Messages(1, 1);
  stranger[0]->SetTitle(u"a");
  EXPECT_TRUE(chain.IsObjectAvailable(*stranger[0]));
  stranger[0]->SetTitle(u"b");
  EXPECT_FALSE(chain.IsObjectAvailable(*stranger[0]));
}

// Answers are used only while the chain is the one they were worked out
// for: a condition edited in place, an item added, or another chain at the
// same place take them away; an equal chain gets them back; Detach ends
// them for good.
TEST(ChainVerdicts, AChainThatChangesEvaluatesAgain) {
  auto view = View(u"Title CONTAINS \"x\"", {});
  auto messages = TitledX(20, 5);
  auto verdicts = Evaluated({view.get()}, messages);
  std::vector<TZRKLogView*> views{view.get()};
  verdicts->Attach(views);
  for (auto& m : messages) m->SetTitle(u"y");  // the stored answers now differ from the live ones
  TZRKFilterController& chain = view->FilterController();
  const TZRKLogMessage& m = *messages[3];
  ASSERT_TRUE(chain.IsObjectAvailable(m));

  auto* condition = static_cast<TZRKStringFilter*>(chain.GetItem(0));
  struct Edit {
    const char* Name;
    std::function<void()> Change, Undo;
  };
  const Edit edits[] = {
      {"value", [&] { condition->SetValue(u"y"); }, [&] { condition->SetValue(u"x"); }},
      {"value as text", [&] { condition->SetValueAsString(u"z"); },
       [&] { condition->SetValueAsString(u"x"); }},
      {"operation", [&] { condition->SetOperation(cmpNotContains); },
       [&] { condition->SetOperation(cmpContains); }},
      {"field", [&] { condition->SetField(u"AppName"); }, [&] { condition->SetField(u"Title"); }},
  };
  for (const Edit& e : edits) {
    e.Change();
    EXPECT_EQ(chain.IsObjectAvailable(m), Reference(chain)->IsObjectAvailable(m)) << e.Name;
    verdicts->Attach(views);
    EXPECT_EQ(chain.Verdicts(), nullptr) << e.Name;
    e.Undo();
    verdicts->Attach(views);
    EXPECT_EQ(chain.Verdicts(), verdicts.get()) << e.Name;
    EXPECT_TRUE(chain.IsObjectAvailable(m)) << e.Name;
  }
  // An edit of any other chain also stops the answers until they are
  // checked again.
  TZRKFilterController other;
  other.Add(u"Title", cmpContains, u"q");
  EXPECT_FALSE(chain.IsObjectAvailable(m));
  verdicts->Attach(views);
  EXPECT_TRUE(chain.IsObjectAvailable(m));

  chain.Add(jmtOR);  // the chain's items change
  EXPECT_EQ(chain.Verdicts(), nullptr);
  chain.RemoveItem(chain.GetItem(chain.Count() - 1));
  verdicts->Attach(views);
  EXPECT_TRUE(chain.IsObjectAvailable(m));

  verdicts->Detach(views);
  EXPECT_EQ(chain.Verdicts(), nullptr);
  EXPECT_FALSE(chain.IsObjectAvailable(m));
  verdicts->Attach(views);  // nothing left to give
  EXPECT_FALSE(chain.IsObjectAvailable(m));
}

// A line that only shows its message.
class Line : public IZRKLogTreeLine {
 public:
  explicit Line(const TZRKLogMessage& m) : FMessage(m) {}
  const TZRKLogMessage& Message() const override { return FMessage; }
  void SetLineHidden(bool) override {}
  void SetOwnBackground(uint32_t) override {}

 private:
  const TZRKLogMessage& FMessage;
};

// The index of the marker that takes m, -1 for none.
int Taker(TZRKMarkerList& list, const TZRKLogMessage& m) {
  Line line(m);
  return list.IndexOf(list.MarkItem(line, nullptr));
}

// A view's marker list asks the table once for the marker that takes a
// message, for as long as its markers are the ones the table worked on, in
// the same order, and no condition or chain changes; after any change it
// gives what its markers' chains give, never the table's taker.
TEST(ChainVerdicts, AMarkerListTakesTheTakingMarkerWhileItStaysTheSame) {
  // Titles a, b, c: the first, the second, no marker takes them.
  auto messages = TitledX(30, 4);
  const char16_t* titles[] = {u"a", u"b", u"c"};
  auto retitle = [&] {
    for (size_t i = 0; i < messages.size(); ++i) messages[i]->SetTitle(titles[i % 3]);
  };
  auto chain = [](TZRKLogView& v, int i) -> TZRKFilterController& {
    return v.Markers().GetMarker(i)->FilterController();
  };
  struct Change {
    const char* Name;
    std::function<void(TZRKLogView&)> Apply;
  };
  const Change changes[] = {
      {"marker added at the end",
       [](TZRKLogView& v) { v.Markers().Add(std::make_unique<TZRKLogColoredMarker>()); }},
      {"marker added in front",
       [](TZRKLogView& v) { v.Markers().Insert(0, std::make_unique<TZRKLogColoredMarker>()); }},
      {"marker deleted", [](TZRKLogView& v) { v.Markers().Delete(0); }},
      {"markers swapped",
       [](TZRKLogView& v) {
         v.Markers().Insert(0, v.Markers().Extract(v.Markers().GetMarker(1)));
       }},
      {"marker replaced",
       [](TZRKLogView& v) {
         auto m = std::make_unique<TZRKLogColoredMarker>();
         m->FilterController().SetAsString(Select(u"Title CONTAINS \"c\""));
         v.Markers().SetMarker(0, std::move(m));
       }},
      {"a chain rewritten",
       [&](TZRKLogView& v) { chain(v, 0).SetAsString(Select(u"Title CONTAINS \"c\"")); }},
      {"a condition edited",
       [&](TZRKLogView& v) {
         static_cast<TZRKStringFilter*>(chain(v, 0).GetItem(0))->SetValue(u"c");
       }},
      {"a chain emptied", [&](TZRKLogView& v) { chain(v, 1).Clear(); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.Name);
    retitle();
    // What the changed markers give without answers, worked out first: making
    // chains counts as an edit, which would stop the answers by itself.
    auto bare = View(nullptr, {u"Title CONTAINS \"a\"", u"Title CONTAINS \"b\""});
    change.Apply(*bare);
    std::vector<int> expected;
    for (const auto& m : messages) expected.push_back(Taker(bare->Markers(), *m));
    auto view = View(nullptr, {u"Title CONTAINS \"a\"", u"Title CONTAINS \"b\""});
    auto verdicts = Evaluated({view.get()}, messages);
    std::vector<TZRKLogView*> views{view.get()};
    verdicts->Attach(views);
    ASSERT_EQ(view->Markers().Verdicts(), verdicts.get());
    change.Apply(*view);
    for (size_t i = 0; i < messages.size(); ++i)
      ASSERT_EQ(Taker(view->Markers(), *messages[i]), expected[i]) << U8(messages[i]->Title());
    verdicts->Detach(views);
    EXPECT_EQ(view->Markers().Verdicts(), nullptr);
  }

  // Unchanged, the list gives the table's taker: titles changed after the
  // evaluation show it.
  retitle();
  auto view = View(nullptr, {u"Title CONTAINS \"a\"", u"Title CONTAINS \"b\""});
  auto verdicts = Evaluated({view.get()}, messages);
  std::vector<TZRKLogView*> views{view.get()};
  verdicts->Attach(views);
  for (auto& m : messages) m->SetTitle(u"b");
  for (size_t i = 0; i < messages.size(); ++i)
    EXPECT_EQ(Taker(view->Markers(), *messages[i]), i % 3 == 2 ? -1 : int(i % 3)) << i;
  // Moved markers are refused when the answers are checked again.
  view->Markers().Insert(0, view->Markers().Extract(view->Markers().GetMarker(1)));
  verdicts->Attach(views);
  EXPECT_EQ(view->Markers().Verdicts(), nullptr);
}

// Messages are found in the table's order even after long runs nobody asked
// about, and with live messages accepted in between; a message that takes
// the address of one in the table is not taken for it.
TEST(ChainVerdicts, FindsMessagesByAddressAndArrival) {
  auto view = View(u"Title CONTAINS \"x\"", {});
  auto messages = TitledX(2000, 9);
  auto verdicts = Evaluated({view.get()}, messages);
  // Live messages accepted in between shift the arrival numbers.
  for (size_t i = 1200; i < messages.size(); ++i) messages[i]->SetArrival(uint32_t(i + 4));
  for (auto& m : messages) m->SetTitle(u"y");
  const size_t asked[] = {0, 1, 2, 70, 900, 1210, 1211, 1999};
  for (size_t i : asked) EXPECT_EQ(verdicts->Answer(*messages[i], 0), 1) << i;
  // Behind the last one found: not looked for.
  EXPECT_EQ(verdicts->Answer(*messages[5], 0), -1);
  // The same address with another arrival number is another message.
  messages[1999]->SetArrival(77777);
  EXPECT_EQ(verdicts->Answer(*messages[1999], 0), -1);
}

// A twin works answers out in the table's slots; its rows, handed over
// batch by batch, are the table's only rows. Rows of another width are
// refused.
TEST(ChainVerdicts, ATwinsRowsAnswerInTheTablesSlots) {
  auto view = View(u"Title CONTAINS \"x\"", {u"Title CONTAINS \"x\"", u"LogLevel GREATER \"500\""});
  auto messages = TitledX(600, 3);
  auto verdicts = std::make_shared<TZRKChainVerdicts>(kChanged);
  verdicts->AddView(*view);
  const auto twin = verdicts->MakeTwin();
  const int slot = verdicts->SlotOf(view->FilterController());
  ASSERT_GE(slot, 0);
  for (size_t from : {size_t{0}, size_t{300}}) {
    for (size_t i = from; i < from + 300; ++i) twin->Evaluate(*messages[i]);
    EXPECT_EQ(twin->Count(), 300u);
    verdicts->PutRows(twin->TakeRows());
    EXPECT_EQ(twin->Count(), 0u);
    for (size_t i = from; i < from + 300; ++i) {
      ASSERT_EQ(verdicts->Answer(*messages[i], slot), 1) << i;
      const int second = verdicts->Answer(
          *messages[i], verdicts->SlotOf(view->Markers().GetMarker(1)->FilterController()));
      ASSERT_EQ(second, -1) << "the first marker passes: the second is not asked";
    }
    // The rows of the batch before are gone.
    if (from) EXPECT_EQ(verdicts->Answer(*messages[0], slot), -1);
  }
  auto narrow = std::make_shared<TZRKChainVerdicts>(kChanged);
  auto other = View(u"Title CONTAINS \"x\"", {});
  narrow->AddView(*other);
  narrow->Evaluate(*messages[0]);
  verdicts->PutRows(narrow->TakeRows());
  EXPECT_EQ(verdicts->Count(), 0u);
  EXPECT_EQ(verdicts->Answer(*messages[0], slot), -1);
}

}  // namespace
