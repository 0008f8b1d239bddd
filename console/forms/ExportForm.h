// The export dialog: format (text with its separator, CSV, HTML, XML),
// options ("Only titles", "Black and white (for HTML)") and the output file.
#pragma once

#include <QDialog>
#include <optional>

#include "export/ExportSettings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class TZRKExportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZRKExportForm(QWidget* parent = nullptr);
  TZRKExportSettings& ExportSettings() { return FSettings; }
  // The save dialog's filter for the selected format.
  QString Filter() const;
  static std::optional<TZRKExportSettings> Execute(QWidget* parent);

  void accept() override;

 private:
  void ChoosePath();

  TZRKExportSettings FSettings;
  QButtonGroup* FFormat;
  QLineEdit* edtSeparator;
  QCheckBox* FOnlyTitles;
  QCheckBox* FBlackAndWhite;
  QLineEdit* edtPath;
};
