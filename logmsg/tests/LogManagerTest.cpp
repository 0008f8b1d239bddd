// The manager: connect strings, registries, levels, the configuration file
// and the global manager with its Root session.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/Utf.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/LogManager.h"
#include "logmsg/LogSession.h"
#include "logmsg/WMCopyDataTransport.h"
#include "logmsg/tests/CaptureTransport.h"

namespace {

using ostro::U8;

// A manager with the general and data-set sessions, the console transport and
// the capture transport; counts the transports it makes.
class ManagerTest : public ::testing::Test {
 protected:
  // Registers both session classes and two transport classes. The capture factory counts each
  // transport it makes in made, so a test can tell whether a transport was built before a failure.
  void SetUp() override {
    manager.RegisterSessionClass(MakeSessionClass<TZRKLogSession>());
    manager.RegisterSessionClass(MakeSessionClass<TZRKLogDBSession>());
    manager.RegisterTransportClass(WMCopyDataTransportClass());
    manager.RegisterTransportClass({CaptureTransport::ClassName(), [this] {
                                      ++made;
                                      return std::make_shared<CaptureTransport>();
                                    }});
  }
  // Plain concatenation, so the TempDir value is expected to end with a path separator.
  std::string TempFile(const char* name) { return ::testing::TempDir() + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Lists session names in manager order, each followed by ';'. For example, sessions A and Root
  // give "A;Root;", and an unnamed session adds just ";".
  std::string Names() const {
    std::string out;
    for (int i = 0; i < manager.SessionCount(); ++i) out += U8(manager.Session(i)->Name()) + ";";
    return out;
  }

  int made = 0;
  TZRKLogManager manager;
};

// Returns the text of an EZRKLogException thrown by f, or "(no error)" if f returns normally.
// Other exceptions pass through.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZRKLogException& e) {
    return e.what();
  }
  return "(no error)";
}

TEST_F(ManagerTest, AddSessionFromConnectString) {
  // The fields are name, session type, transport type and parameters. The ';' separators become
  // CRLF, and B's value x=y passes through whole.
  TZRKLogCustomSession* s = manager.AddSession(u"Net|zrk_db_session|test_capture|A=1;B=x=y");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(U8(s->Name()), "Net");
  EXPECT_EQ(U8(s->GetName()), "zrk_db_session");
  EXPECT_NE(dynamic_cast<TZRKLogDBSession*>(s), nullptr);
  EXPECT_EQ(s->Owner(), &manager);
  EXPECT_EQ(U8(s->Transport()->GetParameters()), "A=1\r\nB=x=y");
  // A transport made from a connect string is switched on by the manager.
  EXPECT_TRUE(s->Transport()->GetActive());
  EXPECT_EQ(manager.GetSession(u"Net"), s);
  // Session lookup by name is case-sensitive.
  EXPECT_EQ(manager.GetSession(u"net"), nullptr);
  EXPECT_EQ(manager.Transports().size(), 1u);
}

TEST_F(ManagerTest, ConnectStringErrorsCreateNothing) {
  struct {
    const char16_t* connect;
    const char* error;
  } cases[] = {
      {u"A|zrk_general_session|test_capture",
       "Error parsing \"A|zrk_general_session|test_capture\" connect string"},
      {u"", "Error parsing \"\" connect string"},
      {u"A|nope|test_capture|", "Session type nope isn't registered"},
      {u"A|zrk_general_session|nope|", "Transport type nope isn't registered"},
      {u"A|nope|nope|", "Session type nope isn't registered"},
      {u"A|zrk_general_session|test_capture|Broken=1", "Parameters Broken=1 are incorrect"},
  };
  // The first case lacks the fourth field, with no trailing '|', so it fails to parse. The
  // "A|nope|nope|" case shows that the session type is checked before the transport type.
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.connect));
    EXPECT_EQ(ErrorOf([&] { manager.AddSession(c.connect); }), c.error);
  }
  // Even the Broken case, which built a transport, leaves neither a session nor a transport held
  // by the manager.
  EXPECT_EQ(manager.SessionCount(), 0);
  EXPECT_TRUE(manager.Transports().empty());
  // Only the parameter case got as far as making a transport.
  EXPECT_EQ(made, 1);
}

TEST_F(ManagerTest, SessionsByNameAndDeletion) {
  TZRKLogCustomSession* a1 = manager.AddSession(u"A|zrk_general_session|test_capture|");
  TZRKLogCustomSession* b = manager.AddSession(u"B|zrk_general_session|test_capture|");
  // A duplicate name is accepted. GetSession returns the earliest session with that name.
  TZRKLogCustomSession* a2 = manager.AddSession(u"A|zrk_general_session|test_capture|");
  EXPECT_EQ(manager.GetSession(u"A"), a1);
  auto t = a1->Transport();
  // Deleting by name removes only the first match and switches its transport off. The local t
  // keeps that transport alive so the check can read it.
  manager.DeleteSession(u"A");
  EXPECT_FALSE(t->GetActive());
  t.reset();
  EXPECT_EQ(manager.GetSession(u"A"), a2);
  EXPECT_EQ(manager.GetSession(u"B"), b);
  // An unknown name is ignored without an error.
  manager.DeleteSession(u"none");
  EXPECT_EQ(manager.SessionCount(), 2);
  EXPECT_EQ(manager.Transports().size(), 2u);
}

TEST_F(ManagerTest, RootSessionIsMadeOnceFromTheRootConnectString) {
  // The first call makes Root from a built-in connect string that uses the copy-data transport.
  // Later calls return the same session and make no second one.
  TZRKLogCustomSession* root = manager.RootSession();
  EXPECT_EQ(manager.RootSession(), root);
  EXPECT_EQ(U8(root->Name()), "Root");
  EXPECT_EQ(U8(root->GetName()), "zrk_general_session");
  EXPECT_EQ(U8(root->Transport()->GetName()), "zrk_wmcopydata_log");
  EXPECT_EQ(U8(root->Transport()->GetParameters()),
            "WindowClass=TZRKLogHelperWindow\r\nWindowName=ZRKLogHelper");
  EXPECT_EQ(manager.SessionCount(), 1);
}

TEST_F(ManagerTest, RegistrationErrors) {
  EXPECT_EQ(ErrorOf([&] { manager.RegisterSessionClass(MakeSessionClass<TZRKLogSession>()); }),
            "Class zrk_general_session is already registered");
  EXPECT_EQ(ErrorOf([&] { manager.RegisterTransportClass(WMCopyDataTransportClass()); }),
            "Transport zrk_wmcopydata_log is already registered");
}

TEST_F(ManagerTest, LogLevelRegistry) {
  TZRKLogLevel custom(300, u"Verbose");
  TZRKLogLevel twin(300, u"Chatty");
  // A null level is ignored, and nothing is registered under 300.
  manager.RegisterLogLevel(nullptr);
  EXPECT_EQ(U8(manager.GetLogLevelNameByValue(300)), "");
  manager.RegisterLogLevel(&custom);
  // Two level objects may share value 300, but the same object cannot be registered twice. By
  // value, the first registered wins. By name, either is found, names are case-sensitive, and an
  // unknown name gives 0.
  manager.RegisterLogLevel(&twin);
  EXPECT_EQ(ErrorOf([&] { manager.RegisterLogLevel(&custom); }),
            "This Log Level (Verbose) is already registered");
  EXPECT_EQ(U8(manager.GetLogLevelNameByValue(300)), "Verbose");
  EXPECT_EQ(manager.GetLogLevelValueByName(u"Chatty"), 300u);
  EXPECT_EQ(manager.GetLogLevelValueByName(u"chatty"), 0u);
  EXPECT_EQ(manager.FindLogLevel(u"Verbose"), &custom);
}

TEST_F(ManagerTest, SaveConfigWritesTheDocumentForm) {
  manager.AddSession(u"S|zrk_general_session|zrk_wmcopydata_log|WindowClass=C;WindowName=N");
  std::string path = TempFile("producer_save.xml");
  // Writes UTF-8 XML in which each ';'-separated parameter becomes its own parameter element. It
  // returns false rather than throwing when the file cannot be created.
  ASSERT_TRUE(manager.SaveConfig(path));
  std::string xml = Read(path);
  EXPECT_NE(xml.find("<zrklogconfig>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("encoding=\"UTF-8\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<session name=\"S\" type=\"zrk_general_session\">"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<transport type=\"zrk_wmcopydata_log\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<parameter name=\"WindowClass\">C</parameter>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<parameter name=\"WindowName\">N</parameter>"), std::string::npos) << xml;
  std::remove(path.c_str());
  EXPECT_FALSE(manager.SaveConfig("/nonexistent-dir/x.xml"));
}

TEST_F(ManagerTest, ConfigRoundTripAddsRootWhenMissing) {
  manager.AddSession(u"S|zrk_general_session|zrk_wmcopydata_log|WindowClass=C;WindowName=N");
  manager.AddSession(u"D|zrk_db_session|test_capture|k=v");
  std::string path = TempFile("producer_roundtrip.xml");
  ASSERT_TRUE(manager.SaveConfig(path));

  TZRKLogManager other;
  other.RegisterSessionClass(MakeSessionClass<TZRKLogSession>());
  other.RegisterSessionClass(MakeSessionClass<TZRKLogDBSession>());
  other.RegisterTransportClass(WMCopyDataTransportClass());
  other.RegisterTransportClass(
      {CaptureTransport::ClassName(), [] { return std::make_shared<CaptureTransport>(); }});
  other.AddSession(u"Old|zrk_general_session|test_capture|");
  // Loading replaces the existing sessions, so Old is gone. The saved sessions come back in file
  // order, and Root is added last because the file had none.
  ASSERT_TRUE(other.LoadConfig(path));
  ASSERT_EQ(other.SessionCount(), 3);
  EXPECT_EQ(other.GetSession(u"Old"), nullptr);
  EXPECT_EQ(U8(other.Session(0)->Name()), "S");
  EXPECT_EQ(U8(other.Session(0)->Transport()->GetParameters()), "WindowClass=C\r\nWindowName=N");
  EXPECT_EQ(U8(other.Session(1)->GetName()), "zrk_db_session");
  EXPECT_EQ(U8(other.Session(1)->Transport()->GetParameters()), "k=v");
  EXPECT_EQ(U8(other.Session(2)->Name()), "Root");
  std::remove(path.c_str());
}

TEST_F(ManagerTest, LoadConfigFailuresKeepTheSessions) {
  manager.AddSession(u"Keep|zrk_general_session|test_capture|");
  std::string path = TempFile("producer_bad.xml");
  struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not XML", "this is <not xml"},
      {"unknown session type",
       "<?xml version=\"1.0\"?><zrklogconfig><session name=\"A\" type=\"nope\">"
       "<transport type=\"test_capture\"/></session></zrklogconfig>"},
      {"unknown transport type",
       "<?xml version=\"1.0\"?><zrklogconfig><session name=\"A\" type=\"zrk_general_session\">"
       "<transport type=\"nope\"/></session></zrklogconfig>"},
      {"empty file", ""},
  };
  // Each bad file makes LoadConfig return false and leaves the sessions exactly as they were. This
  // holds for unparsable XML, an unregistered type, or an empty file, and the missing file after
  // the loop behaves the same.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(path, c.text);
    EXPECT_FALSE(manager.LoadConfig(path));
    EXPECT_EQ(Names(), "Keep;");
  }
  std::remove(path.c_str());
  EXPECT_FALSE(manager.LoadConfig(path));
  EXPECT_EQ(Names(), "Keep;");
}

TEST_F(ManagerTest, LoadConfigStoppedByATransportKeepsWhatCameBeforeAndRoot) {
  std::string path = TempFile("producer_partial.xml");
  Write(path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zrklogconfig>"
        "<session name=\"A\" type=\"zrk_general_session\"><transport type=\"test_capture\">"
        "<parameter name=\"x\">1</parameter></transport></session>"
        "<session name=\"B\" type=\"zrk_general_session\"><transport type=\"test_capture\">"
        "<parameter name=\"Broken\">1</parameter></transport></session>"
        "<session name=\"C\" type=\"zrk_general_session\"><transport type=\"test_capture\"/>"
        "</session></zrklogconfig>");
  // B's Broken parameter stops loading at B. A, created before it, is kept, while B and C are not
  // created, and Root is still added.
  EXPECT_FALSE(manager.LoadConfig(path));
  EXPECT_EQ(Names(), "A;Root;");
  std::remove(path.c_str());
}

TEST_F(ManagerTest, LoadConfigReadsMissingAttributesAsEmpty) {
  std::string path = TempFile("producer_missing.xml");
  Write(path,
        "<?xml version=\"1.0\"?><zrklogconfig>"
        "<session type=\"zrk_general_session\"><transport type=\"test_capture\">"
        "<parameter>v</parameter></transport></session></zrklogconfig>");
  ASSERT_TRUE(manager.LoadConfig(path));
  // Missing name attributes read as empty. The session gets an empty name and the parameter
  // becomes "=v".
  EXPECT_EQ(Names(), ";Root;");
  EXPECT_EQ(U8(manager.Session(0)->Transport()->GetParameters()), "=v");
  std::remove(path.c_str());
}

TEST(GlobalManager, RootSessionExistsFromTheStart) {
  TZRKLogCustomSession* session = GlobalLogSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(U8(session->Name()), "Root");
  EXPECT_EQ(GlobalLogManager().RootSession(), session);
  EXPECT_EQ(U8(session->Transport()->GetName()), "zrk_wmcopydata_log");
  // Shows that the standard levels are registered from the start, for example Warning as 1000 and
  // Fatal as 10000.
  EXPECT_EQ(U8(GlobalLogManager().GetLogLevelNameByValue(1000)), "Warning");
  EXPECT_EQ(GlobalLogManager().GetLogLevelValueByName(u"Fatal"), 10000u);
  // Both session classes and both transport classes are there.
  TZRKLogCustomSession* file = GlobalLogManager().AddSession(
      u"F|zrk_db_session|zrk_file_log|Layout=zrk_binary_layout;FileName=" +
      ostro::U16(::testing::TempDir()) + u"global_file.log");
  ASSERT_NE(file, nullptr);
  // Removes F again because the global manager is shared by every test in the process.
  GlobalLogManager().DeleteSession(u"F");
  std::remove((::testing::TempDir() + "global_file.log").c_str());
}

TEST(GlobalManager, DeletedRootIsMadeAgainForTheDefaultSession) {
  ASSERT_NE(GlobalLogSession(), nullptr);
  // Changes the shared global manager. The calls that follow put a Root back, so later tests still
  // find one.
  GlobalLogManager().DeleteSession(u"Root");
  EXPECT_EQ(GlobalLogManager().GetSession(u"Root"), nullptr);
  // With Root gone, GlobalLogSession makes a new Root and registers it, so GetSession by name
  // finds the same object.
  TZRKLogCustomSession* again = GlobalLogSession();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(U8(again->Name()), "Root");
  EXPECT_EQ(GlobalLogManager().GetSession(u"Root"), again);
}

}  // namespace
