/*
 * Builds the console's QActions from one constant table of command rows and finds them by name.
 * The constructor makes one action per row, parented to owner, and indexes it in FActions under
 * its object name; Get and the Bind template resolve names through that hash. Actions start
 * disabled unless their row keeps them enabled, so a command becomes usable only once Bind
 * connects a handler.
 */
#include "console/ConsoleActions.h"

#include <QAction>
#include <QKeySequence>
#include <array>
#include <stdexcept>

namespace {

// clang-format off
constexpr std::array kActions = {
  //              name                     caption               category      shortcut  check  checked keep
  TZRKActionSpec{"actIgnoreMessages",     "Ignore messages",    "File",       "",       true,  false,  false},
  TZRKActionSpec{"actExit",               "E&xit",              "File",       "",       false, false,  false},
  TZRKActionSpec{"actCopyItem",           "&Copy",              "Edit",       "Ctrl+C", false, false,  false},
  TZRKActionSpec{"actDeleteItem",         "&Delete",            "Edit",       "Del",    false, false,  false},
  TZRKActionSpec{"actAddComment",         "Add comment",        "Edit",       "",       false, false,  false},
  TZRKActionSpec{"actToggleAutoViews",    "Toggle Auto Views",  "Edit",       "",       true,  false,  false},
  TZRKActionSpec{"actOptions",            "Options...",         "Edit",       "",       false, false,  false},
  TZRKActionSpec{"actClearView",          "Clear view",         "Views",      "",       false, false,  false},
  TZRKActionSpec{"actExpanded",           "Expanded",           "Views",      "",       true,  false,  false},
  TZRKActionSpec{"actAutoScroll",         "Auto scroll",        "Views",      "",       true,  true,   false},
  TZRKActionSpec{"actToggleViews",        "Views",              "View",       "",       true,  true,   false},
  TZRKActionSpec{"actToggleProcesses",    "Processes",          "View",       "",       true,  true,   false},
  TZRKActionSpec{"actToggleWatches",      "Watches",            "View",       "",       true,  true,   false},
  TZRKActionSpec{"actToggleSelectedWatches", "Selected watches", "View",      "",       true,  true,   false},
  TZRKActionSpec{"actToggleLocalWatches", "Local watches",      "View",       "",       true,  true,   false},
  TZRKActionSpec{"actToggleMessageDetails", "Message details",  "View",       "",       true,  true,   false},
  TZRKActionSpec{"actToggleViewer",       "Viewer",             "View",       "",       true,  true,   false},
  TZRKActionSpec{"actAbout",              "About...",           "Help",       "",       false, false,  false},
  // Sub-menu holders: enabled without a handler.
  TZRKActionSpec{"actGotobookmark",       "Goto Bookmark",      "Bookmarks",  "",       false, false,  true},
  TZRKActionSpec{"actToggleBookmark",     "Toggle bookmark",    "Bookmarks",  "",       false, false,  true},
  TZRKActionSpec{"actSetBgColor",         "Set background color", "Edit",     "",       false, false,  true},
  TZRKActionSpec{"actSelectEntries",      "Empty filter",       "Navigation", "",       false, false,  true},
};
// clang-format on

}  // namespace

// Hands out the same array the constructor walks, so callers see the rows in table order.
std::span<const TZRKActionSpec> TZRKConsoleActions::Table() { return kActions; }

TZRKConsoleActions::TZRKConsoleActions(QObject* owner) {
  for (const TZRKActionSpec& spec : kActions) {
    // Captions are read as UTF-8 and may carry an & accelerator mark, as in "E&xit"; the other
    // text columns are read as Latin-1.
    auto* action = new QAction(QString::fromUtf8(spec.Caption), owner);
    action->setObjectName(QString::fromLatin1(spec.Name));
    // The category is kept as a dynamic property named "category", readable later through
    // property("category").
    action->setProperty("category", QString::fromLatin1(spec.Category));
    // An empty Shortcut starts with its terminating zero, so a row without one keeps the action's
    // empty key sequence.
    if (*spec.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(spec.Shortcut)));
    action->setCheckable(spec.Checkable);
    action->setChecked(spec.Checked);
    // Only the four sub-menu holder rows start enabled.
    action->setEnabled(spec.KeepEnabled);
    // QHash::insert replaces an existing key, so with a duplicate name only the later action could
    // be reached by name, though both stay owned by owner.
    FActions.insert(action->objectName(), action);
  }
}

QAction* TZRKConsoleActions::Get(const char* name) const {
  // value yields nullptr for a missing name; Get("actFoo") then throws with the message "No
  // command actFoo".
  QAction* action = FActions.value(QString::fromLatin1(name));
  if (!action) throw std::out_of_range(std::string("No command ") + name);
  return action;
}
