/*
 * Shows a modal export dialog and turns its choices into export settings. The constructor builds
 * four format radio buttons with group ids 0 to 3 in caption order, and those ids drive both the
 * save dialog's filter and the stored format. The browse button fills the path through the save
 * dialog. OK runs accept, which refuses a path whose folder is missing and otherwise copies every
 * control into FSettings. Execute wraps the whole round trip and returns the settings only when
 * the dialog was accepted.
 */
#include "console/forms/ExportForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TZRKExportForm::TZRKExportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ZRKExportForm"));
  setWindowTitle(QStringLiteral("Export"));
  auto* layout = new QVBoxLayout(this);

  auto* format = new QGroupBox(QStringLiteral(" Format "), this);
  auto* grid = new QGridLayout(format);
  FFormat = new QButtonGroup(this);
  const char* captions[] = {"Text, separator -", "CSV (separator ',')", "HTML", "XML"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(captions[i]), format);
    FFormat->addButton(radio, i);
    grid->addWidget(radio, i, 0);
  }
  FFormat->button(0)->setChecked(true);
  edtSeparator = new QLineEdit(format);
  edtSeparator->setObjectName(QStringLiteral("edtSeparator"));
  edtSeparator->setMaximumWidth(60);
  edtSeparator->setPlaceholderText(QStringLiteral("Tab"));
  edtSeparator->setToolTip(QStringLiteral("The column separator (a tab when left empty)"));
  grid->addWidget(edtSeparator, 0, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  layout->addWidget(format);

  auto* options = new QGroupBox(QStringLiteral(" Options "), this);
  auto* o = new QVBoxLayout(options);
  FOnlyTitles = new QCheckBox(QStringLiteral("Only titles"), options);
  FBlackAndWhite = new QCheckBox(QStringLiteral("Black and white (for HTML)"), options);
  o->addWidget(FOnlyTitles);
  o->addWidget(FBlackAndWhite);
  layout->addWidget(options);

  auto* path = new QGroupBox(QStringLiteral(" Path "), this);
  auto* p = new QHBoxLayout(path);
  edtPath = new QLineEdit(path);
  edtPath->setObjectName(QStringLiteral("edtPath"));
  edtPath->setPlaceholderText(QStringLiteral("Path here"));
  auto* browse = new QToolButton(path);
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, &TZRKExportForm::ChoosePath);
  p->addWidget(edtPath, 1);
  p->addWidget(browse);
  layout->addWidget(path);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  help->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The separator box is enabled only while the text format (id 0) is checked. It starts enabled
  // because button 0 is checked above.
  connect(FFormat, &QButtonGroup::idClicked, this,
          [this](int id) { edtSeparator->setEnabled(id == 0); });
  resize(360, sizeHint().height());
}

QString TZRKExportForm::Filter() const {
  // Id 0 and any other id, including -1 when nothing is checked, fall to the text filter.
  switch (FFormat->checkedId()) {
    case 1:
      return QStringLiteral("CSV files (*.csv)");
    case 2:
      return QStringLiteral("HTML files (*.html)");
    case 3:
      return QStringLiteral("XML files (*.xml)");
    default:
      return QStringLiteral("Text files (*.txt)");
  }
}

void TZRKExportForm::ChoosePath() {
  const QString name =
      QFileDialog::getSaveFileName(this, QStringLiteral("Export to"), edtPath->text(), Filter());
  // A cancelled save dialog returns an empty name, which leaves the typed path untouched.
  if (!name.isEmpty()) edtPath->setText(name);
}

void TZRKExportForm::accept() {
  const QString path = edtPath->text().trimmed();
  const QFileInfo info(path);
  // The check runs on the trimmed text. A bare name such as "out.txt" resolves against the current
  // directory, so it passes when that directory exists.
  if (path.isEmpty() || !info.absoluteDir().exists()) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Choose a file in a folder that exists."));
    // Returning without calling QDialog::accept keeps the dialog open so the path can be
    // corrected, and FSettings stays unchanged.
    return;
  }
  FSettings.SetFormat(static_cast<TZRKExportFormat>(FFormat->checkedId()));
  // An empty separator box means a tab, as its placeholder says.
  FSettings.SetSeparator(edtSeparator->text().isEmpty() ? std::u16string(u"\t")
                                                        : edtSeparator->text().toStdU16String());
  FSettings.SetOnlyTitles(FOnlyTitles->isChecked());
  FSettings.SetBlackAndWhite(FBlackAndWhite->isChecked());
  FSettings.SetPath(path.toStdString());
  QDialog::accept();
}

std::optional<TZRKExportSettings> TZRKExportForm::Execute(QWidget* parent) {
  TZRKExportForm form(parent);
  // The settings are copied into the optional before the form goes out of scope.
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.ExportSettings();
}
