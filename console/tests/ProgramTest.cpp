// The program as users start it, and producers in other processes reaching
// a console.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTreeWidget>
#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "console/tests/MainWindowFixture.h"

// Lets Child build each child's environment from the one this process runs with.
extern char** environ;

namespace fs = std::filesystem;
using namespace console_test;
using namespace std::chrono_literals;

namespace {

// Folder of the built programs; each test appends a program's relative path to it.
const std::string kBin = OSTRO_BINARY_DIR;

// A child process with extra environment; waited for (or killed) at the end.
class Child {
 public:
  // Keeps every inherited variable whose name is not in env, then appends env's pairs, so env both
  // overrides and adds. The name is the text before the first '=', or the whole entry when there
  // is none. argv is taken by value because posix_spawn needs non-const char pointers into these
  // strings, which live until the constructor returns. args[0] must be a full path, since
  // posix_spawn does no PATH search.
  Child(std::vector<std::string> argv, const std::map<std::string, std::string>& env) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
    std::vector<char*> args, envs;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : envText) envs.push_back(e.data());
    envs.push_back(nullptr);
    if (posix_spawn(&FPid, args[0], nullptr, nullptr, args.data(), envs.data()) != 0) FPid = -1;
  }
  // A child that Wait did not see end is killed and reaped here, so none outlives its test. That
  // covers a child still running after a timeout, or one left behind by a failed assertion.
  ~Child() {
    if (FPid > 0 && !FDone) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
  }
  bool Started() const { return FPid > 0; }
  void Signal(int sig) { ::kill(FPid, sig); }
  // The exit status, or -1 when it did not end in time (or was killed).
  int Wait(std::chrono::milliseconds timeout, const std::function<void()>& meanwhile = {}) {
    // Polls without blocking every 10 ms. Between polls it calls meanwhile, so a caller can pump
    // Qt events while the child talks to a window in this process. On timeout FDone stays false,
    // which leaves the child to the destructor's SIGKILL.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FDone = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (meanwhile) meanwhile();
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

 private:
  pid_t FPid = -1;
  bool FDone = false;
};

// Checks condition before any wait, so one that is already true returns at once. With pumpEvents
// each round runs this process's Qt events for up to 20 ms instead of sleeping. That is needed
// when the condition depends on a window here receiving data.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
             bool pumpEvents = false) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (pumpEvents)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    else
      std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Every file below folder with its bytes and time of last change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& folder) {
  // Keyed by path. Comparing two snapshots catches a file that was added, removed or rewritten
  // with other bytes, and one rewritten with the same bytes but a new change time.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().string()] = {ReadFile(entry.path()), entry.last_write_time()};
  return files;
}

class ProgramTest : public ::testing::Test {
 protected:
  // Config and runtime folders go under the test's own temp folder, so no run sees the user's
  // settings or another test's instance. The runtime folder gets owner-only access, as the XDG
  // base directory rules require. The offscreen platform lets the console start with no display.
  void SetUp() override {
    Config = Temp.Path() / "config";
    Runtime = Temp.Path() / "run";
    fs::create_directories(Runtime);
    fs::permissions(Runtime, fs::perms::owner_all);
    Env = {{"XDG_CONFIG_HOME", Config.string()},
           {"XDG_RUNTIME_DIR", Runtime.string()},
           {"QT_QPA_PLATFORM", "offscreen"}};
  }
  TempFolder Temp;
  fs::path Config, Runtime;
  std::map<std::string, std::string> Env;
};

TEST_F(ProgramTest, ASecondStartEndsWithoutTouchingTheFirstOnesFiles) {
  const std::string console = kBin + "/console/app/OstrologConsole";
  Child first({console}, Env);
  ASSERT_TRUE(first.Started());
  const fs::path folder = Config / "Ostrolog";
  // layout.xml appearing is taken as the sign the first instance has started; the pause then lets
  // it finish writing before the files are recorded.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / "layout.xml"); }, 30s));
  std::this_thread::sleep_for(300ms);
  const auto before = Snapshot(folder);

  // A plain start and one with --toggle-ignore must each end with status 0 within 20 s;
  // argv.back() in the message names the failing one.
  for (std::vector<std::string> argv : {std::vector<std::string>{console},
                                        std::vector<std::string>{console, "--toggle-ignore"}}) {
    Child second(argv, Env);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(20s), 0) << argv.back();
  }
  // Equality covers change times as well as bytes, so even a rewrite with unchanged content fails.
  EXPECT_EQ(Snapshot(folder), before);

  // SIGTERM closes the first one as its close command does: the views are
  // saved.
  EXPECT_FALSE(fs::exists(folder / "zrkviews.xml"));
  // zrkviews.xml was absent until now, so finding it after a status-0 exit shows the views were
  // written on SIGTERM.
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(30s), 0);
  EXPECT_TRUE(fs::exists(folder / "zrkviews.xml"));
  EXPECT_TRUE(fs::exists(folder / "settings.ini"));
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndPointsToTheRecorder) {
  const std::string console = kBin + "/console/app/OstrologConsole";
  auto env = Env;
  // Empty values replace the inherited ones, leaving the console no display to open.
  env["QT_QPA_PLATFORM"] = "";
  env["DISPLAY"] = "";
  env["WAYLAND_DISPLAY"] = "";
  const fs::path out = Temp.Path() / "stderr.txt";
  // The shell sends stderr to the file ($0 is the console, $1 the file) and exec replaces the
  // shell, so the status waited for is the console's own.
  Child child({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", console, out.string()}, env);
  EXPECT_EQ(child.Wait(20s), 1);
  const std::string text = ReadFile(out);
  EXPECT_NE(text.find("ostrolog-record"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_FALSE(fs::exists(Config / "Ostrolog"));
}

// The console under test receives from ostrolog-send and from the producer
// library in other processes and shows both in its tree.
TEST_F(ProgramTest, ProducersInOtherProcessesShowUpInTheTree) {
  // The window under test lives in this process, so the variables are set here, before
  // EnsureApplication, as well as being passed to the children.
  for (const auto& [key, value] : Env) ::setenv(key.c_str(), value.c_str(), 1);
  EnsureApplication();
  TMiscDataModule dataModule((Config / "Ostrolog").string());
  TZRKMainLogConsole window(dataModule);
  // Error boxes are off; errors are checked through History at the end.
  window.Errors().SetShowBoxes(false);
  window.show();

  Child send({kBin + "/tools/ostrolog-send", "--app", "e2e-shell", "string", "hello from a shell"},
             Env);
  // Events are pumped while each producer runs, so the window here keeps receiving from it.
  EXPECT_EQ(send.Wait(30s, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }), 0);
  Child producer({kBin + "/bench/console/console-producer", "demo", "1"}, Env);
  EXPECT_EQ(producer.Wait(30s, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }), 0);

  TLogTree* root = window.LogTrees().Get(0);
  auto dump = [&] { return logtree_test::Dump(root->Core()); };
  // Waits, pumping events, until the tree's text holds this phrase, which is taken as the sign
  // that the producer's messages have been shown; the dump is printed on failure.
  EXPECT_TRUE(WaitFor([&] { return dump().find("connection reset by peer") != std::string::npos; },
                      20s, true))
      << dump();
  const std::string tree = dump();
  EXPECT_NE(tree.find("hello from a shell"), std::string::npos) << tree;
  EXPECT_NE(tree.find(">LoadProject(path=/home/dev/projects/telemetry/project.xml"), std::string::npos)
      << tree;
  root->Flush();
  EXPECT_GT(root->Model()->rowCount(), 3);
  // Two producing processes, each with its thread.
  EXPECT_EQ(window.ProcessesTree()->topLevelItemCount(), 2);
  EXPECT_EQ(window.Watches().Count(), 2u);
  // An empty History means neither producer caused an error in the window.
  EXPECT_TRUE(window.Errors().History().isEmpty()) << window.Errors().History().join("\n").toStdString();
}

}  // namespace
