// The method browser lists the entered methods that match its search box,
// by the start of the name or any part of it, as the user last chose.
#include <QAction>
#include <QLineEdit>
#include <QToolBar>

#include "console/forms/MethodBrowser.h"
#include "console/tests/MainWindowFixture.h"
#include "foundation/IniFile.h"

namespace {

std::vector<TZRKMethodBrowser::Entry> Entries() {
  std::vector<TZRKMethodBrowser::Entry> entries;
  for (const char* text : {"Worker::Step", "Step", "Loader::Run", "stepper"})
    entries.push_back({QString::fromLatin1(text), TZRKLogTreeItemRef()});
  return entries;
}

QAction* Mode(TZRKMethodBrowser& browser, const char* caption) {
  for (QAction* action : browser.findChild<QToolBar*>()->actions())
    if (action->text() == QString::fromLatin1(caption)) return action;
  return nullptr;
}

}  // namespace

// Opening it used to refilter, while its first toggle was set, a list and a
// search box that did not exist yet.
TEST(MethodBrowser, OpensInTheSavedWayOfMatchingAndFollowsSearchAndToggles) {
  struct Case {
    const char* Saved;  // FromStart in the settings, or none
    QStringList MatchedAtOpen;
  };
  const Case cases[] = {
      {nullptr, {"Worker::Step", "Step", "stepper"}},
      {"0", {"Worker::Step", "Step", "stepper"}},
      {"1", {"Step", "stepper"}},
  };
  console_test::EnsureApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Saved ? c.Saved : "none");
    TKwIniFile settings;
    if (c.Saved && settings.OpenKey(u"\\MethodBrowser", true)) {
      settings.WriteBool(u"FromStart", c.Saved[0] == '1');
      settings.CloseKey();
    }
    TZRKMethodBrowser browser(Entries(), &settings);
    EXPECT_EQ(browser.Shown().size(), 4);
    browser.SearchBox()->setText(QStringLiteral("step"));
    EXPECT_EQ(browser.Shown(), c.MatchedAtOpen);

    // The other way of matching refilters at once.
    const bool fromStart = c.Saved && c.Saved[0] == '1';
    QAction* other =
        Mode(browser, fromStart ? "Match any part of method name" : "Match method name from start");
    ASSERT_NE(other, nullptr);
    other->trigger();
    EXPECT_EQ(browser.Shown(), fromStart ? QStringList({"Worker::Step", "Step", "stepper"})
                                         : QStringList({"Step", "stepper"}));
  }
}
