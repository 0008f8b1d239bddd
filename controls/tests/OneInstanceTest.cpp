/*
 * Checks that a second process, finding the single-instance name taken, sends its request to the
 * first. In the first process, TKwOneInstance turns each request into a signal in the event loop.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "controls/OneInstance.h"
#include "platform/SingleInstance.h"

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "controls_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// A later start in another process reaches the running one's event loop.
TEST(OneInstance, RequestsOfALaterStartArriveAsSignals) {
  EnsureApp();
  // The pid in the name keeps separate test runs from sharing one instance.
  std::string name = "OneInstanceTest-" + std::to_string(::getpid());
  ostro::platform::SingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  TKwOneInstance serve(first);
  QSignalSpy restore(&serve, &TKwOneInstance::RestoreRequested);
  QSignalSpy toggle(&serve, &TKwOneInstance::ToggleIgnoreRequested);

  for (const char* argument : {"--toggle-ignore", "--restore"}) {
    pid_t later = ::fork();
    // The child exits with 2 if it acquires the name itself, 3 if Send fails and 0 on success.
    // _exit skips atexit handlers and static destructors in the forked copy.
    if (later == 0) {
      ostro::platform::SingleInstance second(name);
      if (second.Acquire()) ::_exit(2);
      ::_exit(second.Send(*ostro::platform::ParseInstanceRequest(argument)) ? 0 : 3);
    }
    int status = 0;
    ::waitpid(later, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  // Requests are read only in the event loop, so the spies are waited on for up to five seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return restore.size() == 1 && toggle.size() == 1; }, 5000));
}

}  // namespace
