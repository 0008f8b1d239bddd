/*
 * Keeps the editor's four options in a QSettings store and edits them in a modal dialog. A single
 * static store, created on first use, serves the parameterless Load and Save, while the overloads
 * taking a QSettings do the reading and writing and can be given any store. The dialog copies the
 * current values into its widgets and writes them back and saves only when Ok ends it.
 */
#include "styleeditor/Options.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace ostro::styleeditor {

namespace {

QSettings& Store() {
  // A function-local static, created at the first call and shared by every Load and Save
  // afterwards.
  static QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Halvard",
                            "Fernhold 2018/Tavrin/StyleEditor");
  return settings;
}

}  // namespace

void TOptions::Load() {
  Load(Store());
}

void TOptions::Save() const {
  Save(Store());
  // sync writes the values out at once instead of whenever QSettings would do it.
  Store().sync();
}

void TOptions::Load(QSettings& s) {
  // Each value falls back to the field's current value, so a missing entry keeps the default or
  // whatever was loaded before.
  EditorExe = s.value("EditorExe", EditorExe).toString();
  EditorParams = s.value("EditorParams", EditorParams).toString();
  UseColorIdents = s.value("UseColorIdents", UseColorIdents).toBool();
  ReverseRGB = s.value("ReverseRGB", ReverseRGB).toBool();
}

void TOptions::Save(QSettings& s) const {
  s.setValue("EditorExe", EditorExe);
  s.setValue("EditorParams", EditorParams);
  s.setValue("UseColorIdents", UseColorIdents);
  s.setValue("ReverseRGB", ReverseRGB);
}

bool TOptions::ShowDialog(QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle("Options");
  // Every widget is put into a layout owned by the stack dialog, so they are all destroyed with it
  // when the function returns.
  auto* top = new QVBoxLayout(&dlg);
  auto* group = new QGroupBox("External Image Editor");
  auto* g = new QVBoxLayout(group);
  auto* exeRow = new QHBoxLayout;
  auto* edtEditorExe = new QLineEdit(EditorExe);
  edtEditorExe->setObjectName("edtEditorExe");
  auto* browse = new QPushButton("...");
  browse->setFixedWidth(32);
  exeRow->addWidget(edtEditorExe);
  exeRow->addWidget(browse);
  g->addLayout(exeRow);
  auto* edtEditorParams = new QLineEdit(EditorParams);
  edtEditorParams->setObjectName("edtEditorParams");
  g->addWidget(edtEditorParams);
  g->addWidget(new QLabel("Use $(FILE) macro to denote current bitap file name."));
  top->addWidget(group);
  auto* cbUseColorIdents = new QCheckBox("Use Color Identifiers");
  cbUseColorIdents->setChecked(UseColorIdents);
  top->addWidget(cbUseColorIdents);
  auto* l1 = new QLabel(
      "Some standard colors can be represented using predefined color identifiers, suc as clRed, "
      "clGreen, ect. Uncheck this option to disable using color identifiers.\n"
      "Disabling color identifiers can be more convenient to copy to/paste from external image "
      "editor.");
  l1->setWordWrap(true);
  top->addWidget(l1);
  auto* cbReverseRGB = new QCheckBox("Reverce RGB Bytes");
  cbReverseRGB->setChecked(ReverseRGB);
  top->addWidget(cbReverseRGB);
  auto* l2 = new QLabel(
      "This option allows to reverse RGB bytes of the color values. For example, red color is "
      "represented as $0000FF by default, but most image editors show it as FF0000. Check this "
      "option to be consistent with external image editor while copy/pasting color values.");
  l2->setWordWrap(true);
  top->addWidget(l2);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("Ok", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  top->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  // The lambda captures by reference; it can only run during dlg.exec(), while the locals are
  // still alive.
  QObject::connect(browse, &QPushButton::clicked, &dlg, [&] {
    const QString cur = edtEditorExe->text();
    // The file dialog opens in the root folder for an empty path, otherwise in the folder of the
    // current path.
    const QString dir = cur.isEmpty() ? QDir::rootPath() : QFileInfo(cur).absolutePath();
    const QString f = QFileDialog::getOpenFileName(&dlg, "External Image Editor", dir,
                                                   "Executable Files (*)");
    // A cancelled file dialog returns an empty string and leaves the field unchanged.
    if (!f.isEmpty()) edtEditorExe->setText(f);
  });
  dlg.resize(480, dlg.sizeHint().height());
  // On Cancel none of the fields change and nothing is saved.
  if (dlg.exec() != QDialog::Accepted) return false;
  EditorExe = edtEditorExe->text();
  EditorParams = edtEditorParams->text();
  UseColorIdents = cbUseColorIdents->isChecked();
  ReverseRGB = cbReverseRGB->isChecked();
  Save();
  return true;
}

}  // namespace ostro::styleeditor
