/*
 * Checks how message windows are registered as files in the per-user runtime folder and found
 * again by class and window name. Each live MessageWindow leaves a socket and a description file
 * there. FindMessageWindow reads the descriptions, skips and removes entries whose process is
 * gone, and returns the newest match. SendPacket and PacketSender deliver to a found address.
 * EncodeWindowInfo and DecodeWindowInfo fix the description format that some tests also write by
 * hand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string_view>
#include <thread>

#include "ChannelTestSupport.h"
#include "foundation/Utf.h"
#include "platform/internal/WindowDirectory.h"

namespace ostro::platform {
namespace {

using testing::ChannelTest;
using testing::Fork;
using testing::Reaped;

// Callback that takes every packet.
bool Accept(const uint8_t*, size_t) {
  return true;
}

// Each field followed by NUL.
std::string Fields(std::initializer_list<std::string_view> fields) {
  // With every field ended by NUL, the result has the layout DecodeWindowInfo reads, as the
  // well-formed case below shows.
  std::string out;
  for (std::string_view f : fields) {
    out += f;
    out.push_back('\0');
  }
  return out;
}

class WindowLookupTest : public ChannelTest {
 protected:
  std::string Folder() const { return RuntimeFolder(); }
};

// Registered in this order; when several match, the one registered last wins.
TEST_F(WindowLookupTest, EmptyNamesMatchAnyAndTheNewestMatchIsFound) {
  MessageWindow ax(u"Alpha", u"x", Accept);
  MessageWindow ay(u"Alpha", u"y", Accept);
  MessageWindow bx(u"Beta", u"x", Accept);
  MessageWindow empty(u"Gamma", u"", Accept);
  // An empty name matches anything and case is ignored, but the whole name must match, so "Alph"
  // finds nothing. Of several matches the newest wins: ("", "x") gives bx and ("", "") gives the
  // last window registered.
  struct Case {
    std::u16string className, windowName;
    const MessageWindow* expected;
  } cases[] = {
      {u"Alpha", u"x", &ax},    {u"Alpha", u"y", &ay},   {u"", u"x", &bx},
      {u"Alpha", u"", &ay},     {u"", u"", &empty},      {u"Beta", u"", &bx},
      {u"ALPHA", u"X", &ax},    {u"Gamma", u"", &empty}, {u"Beta", u"y", nullptr},
      {u"Delta", u"", nullptr}, {u"", u"z", nullptr},    {u"Alph", u"x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.className) + "/" + U8(c.windowName));
    auto found = FindMessageWindow(c.className, c.windowName);
    ASSERT_EQ(found.has_value(), c.expected != nullptr);
    if (!found) continue;
    // The found entry is a description, so its names are compared with the expected window's.
    EXPECT_EQ(found->className, c.expected->ClassName());
    EXPECT_EQ(found->windowName, c.expected->WindowName());
  }
}

TEST_F(WindowLookupTest, TwoLiveWindowsWithTheSamePairFindTheLaterOne) {
  size_t firstCalls = 0, secondCalls = 0;
  MessageWindow first(u"Twin", u"w", [&](const uint8_t*, size_t) { return ++firstCalls, true; });
  MessageWindow second(u"Twin", u"w", [&](const uint8_t*, size_t) { return ++secondCalls, true; });
  auto found = FindMessageWindow(u"Twin", u"w");
  ASSERT_TRUE(found);
  std::optional<bool> answer;
  // Sending runs on its own thread so this one is free to pump the receiving window.
  std::thread sender([&] { answer = SendPacket(*found, "p", 1); });
  second.RunUntil([&] { return secondCalls == 1; }, std::chrono::milliseconds(10));
  sender.join();
  EXPECT_EQ(firstCalls, 0u);
}

TEST_F(WindowLookupTest, AClosedWindowIsNotFound) {
  { MessageWindow gone(u"Gone", u"g", Accept); }
  // Closing a window removes its registration, so even the any-name lookup fails.
  EXPECT_FALSE(FindMessageWindow(u"Gone", u""));
}

// A window whose process died without closing leaves its socket and
// description behind: a lookup skips it (even though it is newer than a live
// one) and removes its files.
TEST_F(WindowLookupTest, StaleWindowsOfDeadProcessesAreIgnoredAndRemoved) {
  MessageWindow live(u"Console", u"c", Accept);
  pid_t child = Fork([] {
    // Never destroyed, so the child exits leaving its socket and description in the folder.
    new MessageWindow(u"Console", u"c", Accept);  // never closed
    return 0;
  });
  int exitCode = -1;
  while (!Reaped(child, &exitCode)) std::this_thread::yield();
  ASSERT_EQ(exitCode, 0);
  // Before the lookup, both the live window and the dead child's are listed.
  ASSERT_EQ(ListWindows(Folder()).size(), 2u);

  auto found = FindMessageWindow(u"Console", u"c");
  ASSERT_TRUE(found);
  // Listed after the lookup has removed the dead entry, so the front entry is the live window's.
  EXPECT_EQ(found->address, ListWindows(Folder()).front().socketPath);
  auto entries = ListWindows(Folder());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].pid, static_cast<uint32_t>(::getpid()));
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Folder())) (void)e, ++files;
  EXPECT_EQ(files, 2u);  // the live window's socket and description
}

// A leftover whose process id now belongs to a live process looks alive to
// the lookup; the first connection is refused, the leftover removed, and a
// PacketSender then reaches the real window without losing the packet.
TEST_F(WindowLookupTest, LeftoverWithAReusedProcessIdCostsNoPacket) {
  size_t calls = 0;
  MessageWindow live(u"Console", u"c", [&](const uint8_t*, size_t) { return ++calls, true; });
  // Using this process's own id makes the leftover look alive.
  std::string base = Folder() + "/" + WindowBaseName(static_cast<uint32_t>(::getpid()), 7);
  {
    // A socket that was bound but listens no more.
    UniqueFd dead(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = base + ".sock";
    std::memcpy(addr.sun_path, path.data(), path.size());
    ASSERT_EQ(::bind(dead.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  }
  std::ofstream(base + ".window") << EncodeWindowInfo(
      u"Console", u"c", static_cast<uint32_t>(::getpid()), ~uint64_t{0} >> 1);
  ASSERT_EQ(FindMessageWindow(u"Console", u"c")->address, base + ".sock");

  std::optional<bool> answer;
  std::thread sender([&] {
    PacketSender s(u"Console", u"c");
    answer = s.Send("m", 1);
  });
  // Pumping the live window until one packet arrives lets the sender's retry finish.
  live.RunUntil([&] { return calls == 1; }, std::chrono::milliseconds(10));
  sender.join();
  EXPECT_EQ(answer, std::optional<bool>(true));
  // After the refused connection, both files of the leftover are gone.
  EXPECT_FALSE(std::filesystem::exists(base + ".window"));
  EXPECT_FALSE(std::filesystem::exists(base + ".sock"));
}

TEST_F(WindowLookupTest, RegisteringSweepsLeftoversOfDeadProcesses) {
  pid_t child = Fork([] {
    new MessageWindow(u"Old", u"o", Accept);
    return 0;
  });
  int exitCode = -1;
  while (!Reaped(child, &exitCode)) std::this_thread::yield();
  // A socket whose description was never written, of the same dead process.
  std::string orphan = Folder() + "/" + WindowBaseName(static_cast<uint32_t>(child), 42) + ".sock";
  std::ofstream(orphan).put('x');
  // Registering a new window clears every leftover of a dead process, the child's described window
  // and this orphan alike.
  MessageWindow fresh(u"New", u"n", Accept);
  auto entries = ListWindows(Folder());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].className, u"New");
  EXPECT_FALSE(std::filesystem::exists(orphan));
}

TEST_F(WindowLookupTest, ForeignFilesInTheFolderAreIgnored) {
  MessageWindow live(u"Console", u"c", Accept);
  // A name that is no window file, a description of another version and an unrelated file: none is
  // listed, and none stops the lookup.
  std::ofstream(Folder() + "/junk.window") << "not a description";
  std::ofstream(Folder() + "/1-0000000000000001.window")
      << Fields({"OSTROLOG-WINDOW", "2", "Console", "c", "1", "1"});
  std::ofstream(Folder() + "/readme.txt") << "hello";
  auto found = FindMessageWindow(u"Console", u"c");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->address, ListWindows(Folder()).front().socketPath);
  EXPECT_EQ(ListWindows(Folder()).size(), 1u);
}

TEST_F(WindowLookupTest, NothingIsFoundInAFolderOpenToOthers) {
  MessageWindow live(u"Console", u"c", Accept);
  // While group and others may enter the folder, lookups find nothing and registering throws;
  // owner-only mode brings the lookup back.
  ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
  EXPECT_FALSE(FindMessageWindow(u"Console", u"c"));
  EXPECT_THROW(MessageWindow(u"Second", u"s", Accept), ChannelError);
  ::chmod(Folder().c_str(), 0700);
  EXPECT_TRUE(FindMessageWindow(u"Console", u"c"));
}

// The hand-written cases show the field order: marker, version, class name, window name, pid,
// registration time; only version "1", a numeric pid that is not too large, a non-negative time
// and valid UTF-8 names decode.
TEST(WindowInfoTest, DescriptionsDecodeOnlyWhenWholeAndOfThisVersion) {
  const std::string good = EncodeWindowInfo(u"Cl\u00e4ss", u"N\u00e4me", 1234, 5678);
  // For "field missing", rfind starting two bytes before the end skips the final NUL and finds the
  // one that ends the pid field; for a tail of "1234\0" "5678\0", the cut ends after "1234\0", so
  // the time field is lost.
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"as written", good, true},
      {"empty names", EncodeWindowInfo(u"", u"", 1, 2), true},
      {"empty", "", false},
      {"wrong marker", "X" + good.substr(1), false},
      {"other version", Fields({"OSTROLOG-WINDOW", "2", "a", "b", "1", "2"}), false},
      {"field missing", good.substr(0, good.rfind('\0', good.size() - 2) + 1), false},
      {"extra field", good + "x" + '\0', false},
      {"no final NUL", good.substr(0, good.size() - 1), false},
      {"pid not a number", Fields({"OSTROLOG-WINDOW", "1", "a", "b", "x", "2"}), false},
      {"pid too large", Fields({"OSTROLOG-WINDOW", "1", "a", "b", "99999999999", "2"}), false},
      {"negative time", Fields({"OSTROLOG-WINDOW", "1", "a", "b", "1", "-2"}), false},
      {"bad UTF-8", Fields({"OSTROLOG-WINDOW", "1", "\xff", "b", "1", "2"}), false},
      {"well-formed by hand", Fields({"OSTROLOG-WINDOW", "1", "a", "b", "1", "2"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowEntry entry;
    EXPECT_EQ(DecodeWindowInfo(c.bytes, &entry), c.ok);
  }
  WindowEntry entry;
  // A good description must also give back exactly the values that were encoded.
  ASSERT_TRUE(DecodeWindowInfo(good, &entry));
  EXPECT_EQ(entry.className, u"Cl\u00e4ss");
  EXPECT_EQ(entry.windowName, u"N\u00e4me");
  EXPECT_EQ(entry.pid, 1234u);
  EXPECT_EQ(entry.registeredNs, 5678u);
}

}  // namespace
}  // namespace ostro::platform
