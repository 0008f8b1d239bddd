/*
 * Edits a copy, FEdited, of the caller's options. The constructor copies them, shows the copy in
 * the controls, and wires every hotkey change and every click in the tray group back into the
 * copy. Only accept writes the copy into the referenced options, in one Assign; cancelling leaves
 * them untouched. SetEnvironment shows or hides the two notes and can be called again at any time,
 * re-fitting their width to the controls.
 */
#include "console/dialogs/OptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/HotKeyEdit.h"
#include "controls/SystemHotKey.h"
#include "controls/TrayIcon.h"

namespace {

// Notes stay hidden until SetEnvironment shows them. They use plain text so a reason string is
// never read as rich text, and a font 0.92 times smaller (10 pt becomes 9.2 pt) in the palette's
// placeholder colour.
QLabel* MakeNote(QWidget* parent, const QString& name) {
  auto* note = new QLabel(parent);
  note->setObjectName(name);
  note->setWordWrap(true);
  note->setTextFormat(Qt::PlainText);
  QFont small = note->font();
  small.setPointSizeF(small.pointSizeF() * 0.92);
  note->setFont(small);
  QPalette pal = note->palette();
  pal.setColor(QPalette::WindowText, pal.color(QPalette::PlaceholderText));
  note->setPalette(pal);
  note->hide();
  return note;
}

}  // namespace

TZRKOptionsDialog::TZRKOptionsDialog(TZRKConsoleGlobalOptions& options, QWidget* parent)
    : QDialog(parent), FOptions(options) {
  setWindowTitle(QStringLiteral("Options"));
  setObjectName(QStringLiteral("OptionsDialog"));

  // The form is kept in FHotKeyForm because SetEnvironment measures its width.
  auto* hotKeys = FHotKeyForm = new QFormLayout;
  hotKeys->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  FRestoreHotKey = new TKwHotKeyEdit(this);
  FRestoreHotKey->setObjectName(QStringLiteral("edtRestoreHotKey"));
  FIgnorePacketsHotKey = new TKwHotKeyEdit(this);
  FIgnorePacketsHotKey->setObjectName(QStringLiteral("edtIgnorePacketsHotKey"));
  // Only the first box gets a minimum width; AllNonFixedFieldsGrow makes both fields grow to the
  // shared field column.
  FRestoreHotKey->setMinimumWidth(200);
  hotKeys->addRow(QStringLiteral("Activate hotkey:"), FRestoreHotKey);
  hotKeys->addRow(QStringLiteral("Toggle ignoring packets hotkey:"), FIgnorePacketsHotKey);
  FHotKeyNote = MakeNote(this, QStringLiteral("lblHotKeyNote"));

  FTrayGroup = new QGroupBox(QStringLiteral("Show tray icon "), this);
  FTrayGroup->setObjectName(QStringLiteral("grpTray"));
  FTrayGroup->setCheckable(true);
  FMinimizeToTray = new QCheckBox(QStringLiteral("Minimize to tray"), FTrayGroup);
  FMinimizeToTray->setObjectName(QStringLiteral("chkMinimizeToTray"));
  FCloseToTray = new QCheckBox(QStringLiteral("Close to tray"), FTrayGroup);
  FCloseToTray->setObjectName(QStringLiteral("chkCloseToTray"));
  auto* trayLayout = new QVBoxLayout(FTrayGroup);
  trayLayout->addWidget(FMinimizeToTray);
  trayLayout->addWidget(FCloseToTray);
  FTrayNote = MakeNote(this, QStringLiteral("lblTrayNote"));

  auto* buttons = new QDialogButtonBox(this);
  // "O&K" gives Alt+K as a mnemonic. As the default button it also answers Return, even from a
  // hotkey box, which a test relies on.
  FOk = buttons->addButton(QStringLiteral("O&K"), QDialogButtonBox::AcceptRole);
  FOk->setObjectName(QStringLiteral("btnOK"));
  FOk->setDefault(true);
  FCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  FCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(hotKeys);
  layout->addWidget(FHotKeyNote);
  layout->addSpacing(6);
  layout->addWidget(FTrayGroup);
  layout->addWidget(FTrayNote);
  layout->addSpacing(6);
  layout->addWidget(buttons);
  // Fixed size: the layout decides it, the user cannot drag it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Each hotkey box writes into the copy as soon as its shortcut changes, so Edited() reflects
  // typing before OK.
  connect(FRestoreHotKey, &TKwHotKeyEdit::ShortCutChanged, this,
          [this](uint16_t code) { FEdited.SetRestoreHotKey(code); });
  connect(FIgnorePacketsHotKey, &TKwHotKeyEdit::ShortCutChanged, this,
          [this](uint16_t code) { FEdited.SetIgnorePacketsHotKey(code); });
  // clicked is emitted only for user clicks, not for setChecked in ShowOptions, so showing the
  // options never stores them back. Each handler stores all three boxes, so the copy always holds
  // what the group shows.
  connect(FTrayGroup, &QGroupBox::clicked, this, [this] { StoreTrayGroup(); });
  connect(FMinimizeToTray, &QCheckBox::clicked, this, [this] { StoreTrayGroup(); });
  connect(FCloseToTray, &QCheckBox::clicked, this, [this] { StoreTrayGroup(); });

  // Assign must come before ShowOptions because the controls read the copy, not the main options.
  FEdited.Assign(FOptions);
  ShowOptions();
  SetEnvironment(TKwTrayIcon::Available(),
                 TKwSystemHotKey::Available() ? QString() : TKwSystemHotKey::UnavailableReason());
}

TZRKOptionsDialog::~TZRKOptionsDialog() = default;

bool TZRKOptionsDialog::Execute(TZRKConsoleGlobalOptions& options, QWidget* parent) {
  TZRKOptionsDialog dialog(options, parent);
  // Returns true only when the dialog ends Accepted, which goes through the accept override below.
  return dialog.exec() == QDialog::Accepted;
}

void TZRKOptionsDialog::ShowOptions() {
  FRestoreHotKey->SetShortCut(FEdited.RestoreHotKey());
  FIgnorePacketsHotKey->SetShortCut(FEdited.IgnorePacketsHotKey());
  FTrayGroup->setChecked(FEdited.EnabledTrayIcon());
  // The items show the options as they read, combined with the tray icon.
  FMinimizeToTray->setChecked(FEdited.MinimizeToTray());
  FCloseToTray->setChecked(FEdited.CloseToTray());
}

// Writes what the three boxes show, not what was stored. If an item was stored on but shown off,
// ticking the group stores it off, as the OK test expects.
void TZRKOptionsDialog::StoreTrayGroup() {
  FEdited.SetEnabledTrayIcon(FTrayGroup->isChecked());
  FEdited.SetMinimizeToTray(FMinimizeToTray->isChecked());
  FEdited.SetCloseToTray(FCloseToTray->isChecked());
}

void TZRKOptionsDialog::SetEnvironment(bool trayAvailable,
                                       const QString& hotKeysUnavailableReason) {
  if (hotKeysUnavailableReason.isEmpty()) {
    FHotKeyNote->hide();
  } else {
    QString reason = hotKeysUnavailableReason;
    // A full stop is added only when missing before the advice follows, so "...Wayland session"
    // becomes "...Wayland session. The ignore hotkey...".
    if (!reason.endsWith(QLatin1Char('.'))) reason += QLatin1Char('.');
    FHotKeyNote->setText(
        reason +
        QStringLiteral(" The ignore hotkey still works inside the console. To reach the console "
                       "from anywhere, bind the commands \"OstrologConsole --restore\" and "
                       "\"OstrologConsole --toggle-ignore\" to keys in your desktop's keyboard "
                       "settings."));
    FHotKeyNote->show();
  }
  if (trayAvailable) {
    FTrayNote->hide();
  } else {
    FTrayNote->setText(
        QStringLiteral("This session has no system tray: the console minimizes and closes as "
                       "usual. These settings take effect where a tray is available."));
    FTrayNote->show();
  }
  // Notes wrap within the width the controls need, not the other way round.
  const int width =
      std::max({FTrayGroup->sizeHint().width(), FHotKeyForm->sizeHint().width(), 380});
  FHotKeyNote->setFixedWidth(width);
  FTrayNote->setFixedWidth(width);
}

void TZRKOptionsDialog::accept() {
  // One Assign of the whole copy, so the main options' OnChange fires once before the dialog
  // closes as Accepted.
  FOptions.Assign(FEdited);
  QDialog::accept();
}
