/*
 * Lists the entries whose text matches the search box and lets the user pick one. A double click
 * or an activation emits Chosen with the entry's tree item and closes the dialog. Each list item
 * stores its index into FEntries, so a choice maps back to its entry whatever the filter hides.
 * The size and the match mode are read from the MethodBrowser key when the browser is built and
 * written when it is destroyed.
 */
#include "console/forms/MethodBrowser.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/IniFile.h"

#include <algorithm>

TZRKMethodBrowser::TZRKMethodBrowser(std::vector<Entry> entries, TKwIniFile* settings,
                                     QWidget* parent)
    : QDialog(parent), FEntries(std::move(entries)), FSettings(settings) {
  setObjectName(QStringLiteral("ZRKMethodBrowser"));
  setWindowTitle(QStringLiteral("Method Browser"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  // The group makes the two actions exclusive: checking one unchecks the other.
  auto* group = new QActionGroup(this);
  FFromStart = bar->addAction(QStringLiteral("Match method name from start"));
  FAnyPart = bar->addAction(QStringLiteral("Match any part of method name"));
  for (QAction* a : {FFromStart, FAnyPart}) {
    a->setCheckable(true);
    group->addAction(a);
  }
  // Matching any part is the mode when the settings hold no choice.
  FAnyPart->setChecked(true);
  layout->addWidget(bar);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Search:"), this));
  FSearch = new QLineEdit(this);
  FSearch->setClearButtonEnabled(true);  // shown only while the box holds text
  row->addWidget(FSearch, 1);
  layout->addLayout(row);
  FList = new QListWidget(this);
  FList->setUniformItemSizes(true);
  layout->addWidget(FList, 1);
  // The list follows the search box and the way of matching; both are
  // connected once the list exists.
  connect(FSearch, &QLineEdit::textChanged, this, [this] { Refilter(); });
  for (QAction* a : {FFromStart, FAnyPart})
    connect(a, &QAction::toggled, this, [this](bool on) {
      if (on) Refilter();
    });
  connect(FList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { Choose(item->data(Qt::UserRole).toInt()); });
  // Activation lets the keyboard choose an item as well as the mouse.
  connect(FList, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Choose(item->data(Qt::UserRole).toInt()); });
  resize(460, 420);
  if (FSettings && FSettings->OpenKey(u"\\MethodBrowser", false)) {
    const int64_t w = FSettings->ReadInteger(u"Width", width());
    const int64_t h = FSettings->ReadInteger(u"Height", height());
    // Stored sizes are clamped: a saved width of 50 gives 200, and a saved height of 9000 gives
    // 4000.
    resize(static_cast<int>(std::clamp<int64_t>(w, 200, 4000)),
           static_cast<int>(std::clamp<int64_t>(h, 150, 4000)));
    SetMatchFromStart(FSettings->ReadBool(u"FromStart", false));
    FSettings->CloseKey();
  }
  // Fills the list the first time; without settings, or with the default mode already checked, no
  // toggle has run Refilter yet.
  Refilter();
}

TZRKMethodBrowser::~TZRKMethodBrowser() {
  // Opening with true creates the key when it is missing, so the size and mode are kept from the
  // first use on.
  if (FSettings && FSettings->OpenKey(u"\\MethodBrowser", true)) {
    FSettings->WriteInteger(u"Width", width());
    FSettings->WriteInteger(u"Height", height());
    FSettings->WriteBool(u"FromStart", FFromStart->isChecked());
    FSettings->CloseKey();
  }
}

void TZRKMethodBrowser::SetMatchFromStart(bool on) {
  (on ? FFromStart : FAnyPart)->setChecked(true);
}

void TZRKMethodBrowser::Refilter() {
  const QString needle = FSearch->text();
  const bool fromStart = FFromStart->isChecked();
  // Repaints are held off while the list is emptied and refilled.
  FList->setUpdatesEnabled(false);
  FList->clear();
  for (size_t i = 0; i < FEntries.size(); ++i) {
    const QString& text = FEntries[i].Text;
    // An empty search shows every entry. Case is ignored: "get" matches "TForm.GetName" when
    // matching any part, but not when matching from the start.
    const bool shown = needle.isEmpty() || (fromStart ? text.startsWith(needle, Qt::CaseInsensitive)
                                                      : text.contains(needle, Qt::CaseInsensitive));
    if (!shown) continue;
    auto* item = new QListWidgetItem(text, FList);
    // The entry's index is stored, not the row, because filtering shifts rows away from entry
    // positions.
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  FList->setUpdatesEnabled(true);
}

QStringList TZRKMethodBrowser::Shown() const {
  QStringList out;
  for (int i = 0; i < FList->count(); ++i) out << FList->item(i)->text();
  return out;
}

void TZRKMethodBrowser::Choose(int row) {
  // An out-of-range index is ignored and the dialog stays open.
  if (row < 0 || row >= static_cast<int>(FEntries.size())) return;
  // An entry without a tree item still closes the dialog, but emits nothing.
  if (TZRKLogTreeItem* item = FEntries[row].Item.Get()) emit Chosen(item);
  accept();
}
