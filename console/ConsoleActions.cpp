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
  // Commands of the menus, toolbar and pop-up menus.
  TZRKActionSpec{"actOpen", "&Open...", "File", "Ctrl+O", false, false, false},
  TZRKActionSpec{"actSave", "&Save", "File", "Ctrl+S", false, false, false},
  TZRKActionSpec{"actSaveAs", "Save &As...", "File", "", false, false, false},
  TZRKActionSpec{"actMerge", "Merge with another Log...", "File", "", false, false, false},
  TZRKActionSpec{"actForwardLog", "Forward Log...", "File", "", false, false, false},
  TZRKActionSpec{"actSendViaEmail", "Send Log via email...", "File", "", false, false, false},
  TZRKActionSpec{"actExport", "Export", "File", "Ctrl+E", false, false, false},
  TZRKActionSpec{"actPrint", "Print...", "File", "", false, false, false},
  TZRKActionSpec{"actEditTitle", "Edit title...", "Edit", "Ctrl+Return", false, false, false},
  TZRKActionSpec{"actAddSeparator", "Add separator", "Edit", "", false, false, false},
  TZRKActionSpec{"actEditCutstomAutoViews", "Edit Auto Views...", "Edit", "", false, false, false},
  TZRKActionSpec{"actNewView", "New View", "Views", "", false, false, false},
  TZRKActionSpec{"actEditView", "Edit View...", "Views", "", false, false, false},
  TZRKActionSpec{"actCloneView", "Clone View...", "Views", "", false, false, false},
  TZRKActionSpec{"actCloseView", "Close View", "Views", "", false, false, false},
  TZRKActionSpec{"actCloseOtherViews", "Close Other Views", "Views", "", false, false, false},
  TZRKActionSpec{"actCloseAllViews", "Close all Views", "Views", "", false, false, false},
  TZRKActionSpec{"actClearThis", "Clear this", "Views", "", false, false, false},
  TZRKActionSpec{"actAddCategory", "Add Category...", "Views", "", false, false, false},
  TZRKActionSpec{"actEditCategory", "Edit Category...", "Views", "", false, false, false},
  TZRKActionSpec{"actRemoveCategory", "Remove Category", "Views", "", false, false, false},
  TZRKActionSpec{"actFind", "Find", "Navigation", "Ctrl+F", false, false, false},
  TZRKActionSpec{"actFindNext", "Find next", "Navigation", "F3", false, false, false},
  TZRKActionSpec{"actFindPrevious", "Find previous", "Navigation", "Shift+F3", false, false, false},
  TZRKActionSpec{"actFirst", "First", "Navigation", "", false, false, false},
  TZRKActionSpec{"actPrev", "Previous", "Navigation", "", false, false, false},
  TZRKActionSpec{"actNext", "Next", "Navigation", "", false, false, false},
  TZRKActionSpec{"actLast", "Last", "Navigation", "", false, false, false},
  TZRKActionSpec{"actGotoMethod", "Method browser...", "Navigation", "", false, false, false},
  TZRKActionSpec{"actGotoTime", "Goto Time...", "Navigation", "", false, false, false},
  TZRKActionSpec{"actGotoToBeginOfMethod", "Goto to begin of method", "Navigation", "Ctrl+Alt+Up", false, false, false},
  TZRKActionSpec{"actGotoToEndOfMethod", "Goto to end of method", "Navigation", "Ctrl+Alt+Down", false, false, false},
  TZRKActionSpec{"actClearBookmarks", "Clear Bookmarks", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actToggleBookmark0", "Bookmark 0", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark1", "Bookmark 1", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark2", "Bookmark 2", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark3", "Bookmark 3", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark4", "Bookmark 4", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark5", "Bookmark 5", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark6", "Bookmark 6", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark7", "Bookmark 7", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark8", "Bookmark 8", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actToggleBookmark9", "Bookmark 9", "Bookmarks", "", true, false, false},
  TZRKActionSpec{"actGotoBookmark0", "Bookmark 0", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark1", "Bookmark 1", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark2", "Bookmark 2", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark3", "Bookmark 3", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark4", "Bookmark 4", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark5", "Bookmark 5", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark6", "Bookmark 6", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark7", "Bookmark 7", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark8", "Bookmark 8", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actGotoBookmark9", "Bookmark 9", "Bookmarks", "", false, false, false},
  TZRKActionSpec{"actDuration", "Duration of Methods", "Reports", "", false, false, false},
  TZRKActionSpec{"actWatchGraphic", "Watch Graphic", "Reports", "", false, false, false},
  TZRKActionSpec{"actVisitSite", "Visit Halvard site", "Help", "", false, false, false},
  TZRKActionSpec{"actWiki", "Open tutorial on ZRK WiKi", "Help", "", false, false, false},
  TZRKActionSpec{"actContent", "Content topic", "Help", "F1", false, false, false},
  // Sub-menu holders: enabled without a handler.
  TZRKActionSpec{"actGotobookmark",       "Goto Bookmark",      "Bookmarks",  "",       false, false,  true},
  TZRKActionSpec{"actToggleBookmark",     "Toggle bookmark",    "Bookmarks",  "",       false, false,  true},
  TZRKActionSpec{"actSetBgColor",         "Set background color", "Edit",     "",       false, false,  true},
  TZRKActionSpec{"actSelectEntries",      "Empty filter",       "Navigation", "",       false, false,  true},
};
// clang-format on

}  // namespace

std::span<const TZRKActionSpec> TZRKConsoleActions::Table() { return kActions; }

TZRKConsoleActions::TZRKConsoleActions(QObject* owner) {
  for (const TZRKActionSpec& spec : kActions) {
    auto* action = new QAction(QString::fromUtf8(spec.Caption), owner);
    action->setObjectName(QString::fromLatin1(spec.Name));
    action->setProperty("category", QString::fromLatin1(spec.Category));
    if (*spec.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(spec.Shortcut)));
    action->setCheckable(spec.Checkable);
    action->setChecked(spec.Checked);
    action->setEnabled(spec.KeepEnabled);
    FActions.insert(action->objectName(), action);
  }
}

QAction* TZRKConsoleActions::Get(const char* name) const {
  QAction* action = FActions.value(QString::fromLatin1(name));
  if (!action) throw std::out_of_range(std::string("No command ") + name);
  return action;
}
