/*
 * Builds the find dialog from a previous result and reads the dialog back into a result when the
 * user accepts. Execute is the entry point. It loads the history and the saved text, direction and
 * origin from the settings' FindText key over the caller's values, builds the dialog from that
 * start, and runs it modally. After OK it moves the found text to the head of the history and
 * writes the history and the choices back. The history lives in one list for the whole process, so
 * every dialog shown in this run shares it, with or without a settings file.
 */
#include "console/forms/FindDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "foundation/IniFile.h"

namespace {
// Created on first use and kept for the rest of the run; the constructor fills the text box from
// it and Execute replaces or reorders it.
QStringList& History() {
  static QStringList history;
  return history;
}
}  // namespace

TZRKFindDialog::TZRKFindDialog(const TZRKSeacrhFormResult& last, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ZRKFindDialog"));
  setWindowTitle(QStringLiteral("Find text"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Text to find:"), this);
  FText = new QComboBox(this);
  FText->setObjectName(QStringLiteral("cbTextToFind"));
  FText->setEditable(true);
  // NoInsert keeps Enter from adding typed text as an item, so the history changes only in
  // Execute, after OK.
  FText->setInsertPolicy(QComboBox::NoInsert);
  FText->addItems(History());
  // Set after addItems so the start text shows even when it is no item of the history.
  FText->setCurrentText(QString::fromStdU16String(last.TextToFind));
  FText->setMinimumWidth(280);
  label->setBuddy(FText);
  row->addWidget(label);
  row->addWidget(FText, 1);
  layout->addLayout(row);

  auto* options = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  FCase = new QCheckBox(QStringLiteral("Case sensitive"), this);
  FWhole = new QCheckBox(QStringLiteral("Whole word only"), this);
  FRegExp = new QCheckBox(QStringLiteral("Regular expression"), this);
  FCase->setChecked(last.CaseSensitive);
  FWhole->setChecked(last.WholeWordOnly);
  FRegExp->setChecked(last.RegularExpression);
  checks->addWidget(FCase);
  checks->addWidget(FWhole);
  checks->addWidget(FRegExp);
  checks->addStretch();
  options->addLayout(checks);
  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  auto* d = new QVBoxLayout(direction);
  auto* forward = new QRadioButton(QStringLiteral("Forward"), direction);
  FBackward = new QRadioButton(QStringLiteral("Backward"), direction);
  d->addWidget(forward);
  d->addWidget(FBackward);
  (last.Direction == 1 ? FBackward : forward)->setChecked(true);
  auto* origin = new QGroupBox(QStringLiteral("Origin"), this);
  auto* o = new QVBoxLayout(origin);
  auto* fromSelected = new QRadioButton(QStringLiteral("From selected"), origin);
  FFromStart = new QRadioButton(QStringLiteral("From start"), origin);
  o->addWidget(fromSelected);
  o->addWidget(FFromStart);
  (last.Origin == 1 ? FFromStart : fromSelected)->setChecked(true);
  options->addWidget(direction);
  options->addWidget(origin);
  layout->addLayout(options);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  // The Help button is shown but never enabled.
  help->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  FText->setFocus();
}

TZRKSeacrhFormResult TZRKFindDialog::Result() const {
  TZRKSeacrhFormResult r;
  r.TextToFind = FText->currentText().toStdU16String();
  r.CaseSensitive = FCase->isChecked();
  r.WholeWordOnly = FWhole->isChecked();
  r.RegularExpression = FRegExp->isChecked();
  r.Direction = FBackward->isChecked() ? 1 : 0;
  r.Origin = FFromStart->isChecked() ? 1 : 0;
  return r;
}

std::optional<TZRKSeacrhFormResult> TZRKFindDialog::Execute(const TZRKSeacrhFormResult& last,
                                                            QWidget* parent, TKwIniFile* settings) {
  TZRKSeacrhFormResult start = last;
  // Opening with false does not create the key, so a file without FindText leaves the history and
  // the caller's values as they are.
  if (settings && settings->OpenKey(u"\\FindText", false)) {
    // The history is replaced, not merged: empty entries are skipped and at most the first 20 are
    // kept, in file order.
    History().clear();
    for (const std::u16string& item : settings->ReadStrings(u"History"))
      if (!item.empty() && History().size() < 20) History() << QString::fromStdU16String(item);
    start.TextToFind = settings->ReadString(u"Text", start.TextToFind);
    // Any stored value but 1 becomes 0; a stored 2, for example, starts as Forward.
    start.Direction = settings->ReadInteger(u"Direction", start.Direction) == 1 ? 1 : 0;
    start.Origin = settings->ReadInteger(u"Origin", start.Origin) == 1 ? 1 : 0;
    settings->CloseKey();
  }
  TZRKFindDialog dialog(start, parent);
  // On Cancel neither the history nor the settings change.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  TZRKSeacrhFormResult result = dialog.Result();
  const QString text = QString::fromStdU16String(result.TextToFind);
  // Moves the text to the front. With a history of "bar", "foo", finding "foo" again gives "foo",
  // "bar". The oldest entries beyond 20 are dropped. An empty text leaves the history as it was.
  if (!text.isEmpty()) {
    History().removeAll(text);
    History().prepend(text);
    while (History().size() > 20) History().removeLast();
  }
  // Only the history, the text, the direction and the origin are written; the three check boxes
  // are not kept in the file.
  if (settings && settings->OpenKey(u"\\FindText", true)) {
    std::vector<std::u16string> items;
    for (const QString& item : History()) items.push_back(item.toStdU16String());
    settings->WriteStrings(u"History", items);
    settings->WriteString(u"Text", result.TextToFind);
    settings->WriteInteger(u"Direction", result.Direction);
    settings->WriteInteger(u"Origin", result.Origin);
    settings->CloseKey();
  }
  return result;
}
