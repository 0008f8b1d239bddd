/*
 * Tests TZRKLogCollector on its own. They cover how a message offered directly or as packet bytes
 * is kept, which handlers fire for each message type, and how Logged and IgnorePackets gate this.
 * They also cover editing the list: inserting next to a reference message, removing, clearing, and
 * ReloadQueue offering the kept messages again. Each test builds a fresh collector, mostly with
 * Logged switched on first, and records the handler calls through EventLog.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CollectorTestUtil.h"
#include "reception/LogCollector.h"

using Lines = std::vector<std::string>;

TEST(LogCollector, StartsEmptyAndUnlogged) {
  // GetName on the base collector throws EZRKLogException with the text checked below.
  TZRKLogCollector c;
  EXPECT_FALSE(c.Logged());
  EXPECT_FALSE(c.IgnorePackets());
  EXPECT_FALSE(c.Modified());
  EXPECT_FALSE(c.IsLoading());
  // IsEmpty needs Logged.
  EXPECT_FALSE(c.IsEmpty());
  // Once Logged is on, a collector holding no messages reports empty.
  c.SetLogged(true);
  EXPECT_TRUE(c.IsEmpty());
  try {
    c.GetName();
    FAIL() << "no exception";
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "This method must be overriden");
  }
}

TEST(LogCollector, EventsByMessageType) {
  // Type bytes 0 to 3 each reach their own handler after OnNewMessage; type 7 has no handler of
  // its own and raises only the new event.
  struct Case {
    uint8_t type;
    Lines events;
  } cases[] = {
      {0, {"new:m", "control:m"}}, {1, {"new:m", "data:m"}}, {2, {"new:m", "flow:m"}},
      {3, {"new:m", "watch:m"}},   {7, {"new:m"}},
  };
  for (const auto& c : cases) {
    TZRKLogCollector col;
    col.SetLogged(true);
    EventLog log;
    log.Attach(col);
    auto m = MakeMessage("m", static_cast<TZRKLogMessageType>(c.type));
    // On acceptance ProcessMessage returns true and takes ownership, leaving the caller's pointer
    // null.
    EXPECT_TRUE(col.ProcessMessage(m));
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(log.lines, c.events) << int(c.type);
    EXPECT_EQ(col.MessageList().size(), 1u);
    EXPECT_TRUE(col.Modified());
  }
}

TEST(LogCollector, AcceptingStampsTheReceiptTime) {
  TZRKLogCollector c;
  c.SetLogged(true);
  auto m = MakeMessage("m");
  // The preset 1.0 must be replaced by the receipt stamp on acceptance.
  m->SetDateTimeReceived(1.0);
  double sent = m->DateTimeSent();
  c.ProcessMessage(m);
  double got = c.MessageList()[0]->DateTimeReceived();
  EXPECT_NE(got, 1.0);
  // Within a day of the sending time taken a moment ago.
  EXPECT_NEAR(got, sent, 1.0);
}

// With Logged off the message still raises its events and marks the collector modified, but
// ProcessMessage returns false and the caller keeps it.
TEST(LogCollector, UnloggedMessagesStayWithTheCaller) {
  TZRKLogCollector c;
  EventLog log;
  log.Attach(c);
  auto m = MakeMessage("m");
  EXPECT_FALSE(c.ProcessMessage(m));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(c.MessageList().empty());
  EXPECT_EQ(log.lines, (Lines{"new:m", "data:m"}));
  EXPECT_TRUE(c.Modified());
}

// With IgnorePackets on, ProcessPacket still answers true, yet nothing is kept, no event fires and
// Modified stays false; ProcessMessage answers false and leaves the message with the caller.
TEST(LogCollector, IgnoredPacketsChangeNothing) {
  TZRKLogCollector c;
  c.SetLogged(true);
  c.SetIgnorePackets(true);
  EventLog log;
  log.Attach(c);
  auto bytes = Encoded(*MakeMessage("m"));
  EXPECT_TRUE(c.ProcessPacket(bytes.data(), bytes.size()));
  auto m = MakeMessage("direct");
  EXPECT_FALSE(c.ProcessMessage(m));
  EXPECT_NE(m, nullptr);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(c.MessageList().empty());
  EXPECT_FALSE(c.Modified());
}

TEST(LogCollector, Packets) {
  auto good = Encoded(*MakeMessage("hello", mtWatchMessage));
  auto wrongMarker = good;
  // Changing byte 3 spoils the packet's marker; like the 30-byte cut and the empty buffer, it is
  // refused with no event, no message and Modified unchanged.
  wrongMarker[3] = 'X';
  auto tooShort = std::vector<uint8_t>(good.begin(), good.begin() + 30);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool answer;
    Lines events;
  } cases[] = {
      {"good", good, true, {"new:hello", "watch:hello"}},
      {"wrong marker", wrongMarker, false, {}},
      {"too short", tooShort, false, {}},
      {"empty", {}, false, {}},
  };
  for (const auto& c : cases) {
    TZRKLogCollector col;
    col.SetLogged(true);
    EventLog log;
    log.Attach(col);
    EXPECT_EQ(col.ProcessPacket(c.bytes.data(), c.bytes.size()), c.answer) << c.what;
    EXPECT_EQ(log.lines, c.events) << c.what;
    EXPECT_EQ(col.MessageList().size(), c.answer ? 1u : 0u) << c.what;
    EXPECT_EQ(col.Modified(), c.answer) << c.what;
  }
}

// The same bytes decode into a separate message object each time, and each object gets its own
// receipt stamp.
TEST(LogCollector, SamePacketTwiceGivesTwoMessages) {
  TZRKLogCollector c;
  c.SetLogged(true);
  auto bytes = Encoded(*MakeMessage("same"));
  ASSERT_TRUE(c.ProcessPacket(bytes.data(), bytes.size()));
  ASSERT_TRUE(c.ProcessPacket(bytes.data(), bytes.size()));
  ASSERT_EQ(c.MessageList().size(), 2u);
  EXPECT_NE(c.MessageList()[0].get(), c.MessageList()[1].get());
  for (const auto& m : c.MessageList()) EXPECT_GT(m->DateTimeReceived(), 40000.0);
}

// A handler exception during ProcessPacket is caught: the message is still kept and the answer is
// true, but handlers after the failing one do not run, so the data count stays 0.
TEST(LogCollector, HandlerFailureDuringAPacketIsSwallowed) {
  TZRKLogCollector c;
  c.SetLogged(true);
  int dataEvents = 0;
  c.OnNewMessage = [](TZRKLogCollector&, TZRKLogMessage&) { throw std::runtime_error("boom"); };
  c.OnDataMessageReceive = [&](TZRKLogCollector&, TZRKLogMessage&) { ++dataEvents; };
  auto bytes = Encoded(*MakeMessage("m"));
  EXPECT_TRUE(c.ProcessPacket(bytes.data(), bytes.size()));
  EXPECT_EQ(c.MessageList().size(), 1u);
  EXPECT_EQ(dataEvents, 0);
  // A direct caller sees the failure.
  auto m = MakeMessage("direct");
  EXPECT_THROW(c.ProcessMessage(m), std::runtime_error);
}

// Clear inside OnNewMessage empties the list, yet the control handler still gets the live message,
// and the list ends empty.
TEST(LogCollector, ClearingFromAHandlerKeepsTheMessageAliveForTheOtherHandlers) {
  TZRKLogCollector c;
  c.SetLogged(true);
  auto old = MakeMessage("old");
  c.ProcessMessage(old);
  c.OnNewMessage = [](TZRKLogCollector& sender, TZRKLogMessage&) { sender.Clear(); };
  std::string seen;
  c.OnControlMessageReceive = [&](TZRKLogCollector&, TZRKLogMessage& m) {
    seen = ostro::U8(m.Title());
  };
  auto bytes = Encoded(*MakeMessage("clear", mtControlMessage, SubtypeControl));
  EXPECT_TRUE(c.ProcessPacket(bytes.data(), bytes.size()));
  EXPECT_EQ(seen, "clear");
  EXPECT_TRUE(c.MessageList().empty());
}

// ReloadQueue offers each kept message again, in order and as the same objects, with Logged off
// during the offers and on afterwards. Receipt times were zeroed beforehand to show that they are
// stamped again.
TEST(LogCollector, ReloadQueueOffersEveryMessageAgain) {
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const char* t : {"a", "b", "c"}) {
    auto m = MakeMessage(t, t[0] == 'b' ? mtFlowMessage : mtDataMessage);
    c.ProcessMessage(m);
  }
  std::vector<const TZRKLogMessage*> before;
  for (const auto& m : c.MessageList()) {
    before.push_back(m.get());
    m->SetDateTimeReceived(0);
  }
  c.SetLogged(false);
  EventLog log;
  log.Attach(c);
  bool loggedInHandler = true;
  // This replaces the flow handler that Attach set, so "b" records only its new event.
  c.OnFlowMessageReceive = [&](TZRKLogCollector& s, TZRKLogMessage&) {
    loggedInHandler = s.Logged();
  };
  c.ReloadQueue();
  EXPECT_TRUE(c.Logged());
  EXPECT_FALSE(loggedInHandler);
  EXPECT_EQ(log.lines, (Lines{"new:a", "data:a", "new:b", "new:c", "data:c"}));
  ASSERT_EQ(c.MessageList().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(c.MessageList()[i].get(), before[i]);
    EXPECT_GT(c.MessageList()[i]->DateTimeReceived(), 40000.0);
  }
}

// Every message taken gets the next arrival number before any handler sees
// it, kept or not, live or as a packet; offering it again keeps its number.
TEST(LogCollector, MessagesAreNumberedInOrderOfArrival) {
  // Worked trace: a gets 1, and b gets 2 although it is not kept. The packet c gets 3. ReloadQueue
  // offers only the kept a and c, which keep 1 and 3. The counter is not advanced by reloading, so
  // d gets 4.
  TZRKLogCollector c;
  c.SetLogged(true);
  std::vector<uint32_t> seen;
  c.OnNewMessage = [&](TZRKLogCollector&, TZRKLogMessage& m) { seen.push_back(m.Arrival()); };
  auto a = MakeMessage("a", mtDataMessage);
  EXPECT_EQ(a->Arrival(), 0u);
  c.ProcessMessage(a);
  c.SetLogged(false);
  auto b = MakeMessage("b", mtFlowMessage);
  c.ProcessMessage(b);  // not kept
  EXPECT_EQ(b->Arrival(), 2u);
  c.SetLogged(true);
  const std::vector<uint8_t> packet = Encoded(*MakeMessage("c", mtDataMessage));
  EXPECT_TRUE(c.ProcessPacket(packet.data(), packet.size()));
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3}));
  c.ReloadQueue();
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 1, 3}));
  auto d = MakeMessage("d", mtDataMessage);
  c.ProcessMessage(d);
  EXPECT_EQ(seen.back(), 4u);
}

// A Clear from a handler during ReloadQueue stops the rest of the offers after "a". Logged is
// still switched back on.
TEST(LogCollector, ReloadQueueSurvivesAHandlerThatClears) {
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const char* t : {"a", "b", "c"}) {
    auto m = MakeMessage(t);
    c.ProcessMessage(m);
  }
  int seen = 0;
  c.OnDataMessageReceive = [&](TZRKLogCollector& s, TZRKLogMessage& m) {
    ++seen;
    if (m.Title() == u"a") s.Clear();
  };
  c.ReloadQueue();
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(c.MessageList().empty());
  EXPECT_TRUE(c.Logged());
}

// The inserted comment goes after the reference and after any comments directly following it, but
// before the next other message. In case two, ref d1 gives d1,c1,c2,new,d2. The insert copies the
// app name, process id and thread id from the reference.
TEST(LogCollector, InsertAfter) {
  struct Case {
    Lines list;
    size_t after;
    Lines expected;
  } cases[] = {
      {{"d1", "d2"}, 1, {"d1", "d2", "new"}},
      {{"d1", "c1", "c2", "d2"}, 0, {"d1", "c1", "c2", "new", "d2"}},
      {{"d1", "c1", "c2"}, 0, {"d1", "c1", "c2", "new"}},
      {{"d1", "d2"}, 0, {"d1", "new", "d2"}},
      {{"c0", "d1"}, 0, {"c0", "new", "d1"}},
  };
  for (const auto& c : cases) {
    TZRKLogCollector col;
    col.SetLogged(true);
    for (const auto& t : c.list) {
      auto m = MakeMessage(t, mtDataMessage, t[0] == 'c' ? SubtypeComment : SubtypeString);
      col.ProcessMessage(m);
    }
    TZRKLogMessage* ref = col.MessageList()[c.after].get();
    ref->SetAppName(u"ref.exe");
    ref->SetProcessId(7);
    ref->SetThreadId(8);
    auto fresh = MakeMessage("new", mtDataMessage, SubtypeComment);
    TZRKLogMessage* raw = fresh.get();
    EXPECT_TRUE(col.InsertAfterLogMessage(ref, std::move(fresh)));
    EXPECT_EQ(Titles(col), c.expected);
    EXPECT_EQ(raw->AppName(), u"ref.exe");
    EXPECT_EQ(raw->ProcessId(), 7u);
    EXPECT_EQ(raw->ThreadId(), 8u);
  }
}

// Each insert after d1 skips the comments already following it, so c1, c2 and c3 end up in the
// order they were added.
TEST(LogCollector, CommentsAddedOneAfterAnotherKeepTheirOrder) {
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const char* t : {"d1", "d2"}) {
    auto m = MakeMessage(t);
    c.ProcessMessage(m);
  }
  const TZRKLogMessage* d1 = c.MessageList()[0].get();
  for (const char* t : {"c1", "c2", "c3"})
    c.InsertAfterLogMessage(d1, MakeMessage(t, mtDataMessage, SubtypeComment));
  EXPECT_EQ(Titles(c), (Lines{"d1", "c1", "c2", "c3", "d2"}));
}

// InsertBefore places the message directly before the reference and copies its app name.
TEST(LogCollector, InsertBefore) {
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const char* t : {"d1", "d2"}) {
    auto m = MakeMessage(t);
    c.ProcessMessage(m);
  }
  c.MessageList()[1]->SetAppName(u"other.exe");
  auto fresh = MakeMessage("new");
  TZRKLogMessage* raw = fresh.get();
  EXPECT_TRUE(c.InsertBeforeLogMessage(c.MessageList()[1].get(), std::move(fresh)));
  EXPECT_EQ(Titles(c), (Lines{"d1", "new", "d2"}));
  EXPECT_EQ(raw->AppName(), u"other.exe");
}

// A reference that is not in the list, or null, makes the insert return false and append at the
// end, without copying the reference's fields.
TEST(LogCollector, InsertNextToAStrangerAppends) {
  TZRKLogCollector c;
  c.SetLogged(true);
  auto m = MakeMessage("d1");
  c.ProcessMessage(m);
  TZRKLogMessage stranger;
  stranger.SetAppName(u"stranger.exe");
  auto a = MakeMessage("a");
  auto b = MakeMessage("b");
  EXPECT_FALSE(c.InsertAfterLogMessage(&stranger, std::move(a)));
  EXPECT_FALSE(c.InsertBeforeLogMessage(nullptr, std::move(b)));
  EXPECT_EQ(Titles(c), (Lines{"d1", "a", "b"}));
  EXPECT_EQ(c.MessageList()[1]->AppName(), u"app.exe");
}

// RemoveLogMessage returns ownership of the removed object; removing the same pointer again, or
// null, returns null and changes nothing.
TEST(LogCollector, RemoveHandsTheMessageBack) {
  TZRKLogCollector c;
  c.SetLogged(true);
  for (const char* t : {"a", "b", "c"}) {
    auto m = MakeMessage(t);
    c.ProcessMessage(m);
  }
  const TZRKLogMessage* b = c.MessageList()[1].get();
  auto taken = c.RemoveLogMessage(b);
  ASSERT_EQ(taken.get(), b);
  EXPECT_EQ(Titles(c), (Lines{"a", "c"}));
  EXPECT_EQ(c.RemoveLogMessage(b), nullptr);
  EXPECT_EQ(c.RemoveLogMessage(nullptr), nullptr);
  c.Clear();
  EXPECT_TRUE(c.MessageList().empty());
  EXPECT_TRUE(c.IsEmpty());
}
