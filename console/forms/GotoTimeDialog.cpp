/*
 * Asks for a local date and time, starting from the given day count, and returns the choice as
 * days since 30 December 1899 plus the fraction of the day, or nothing on Cancel.
 */
#include "console/forms/GotoTimeDialog.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QTimeZone>
#include <cmath>

namespace {
const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
}

std::optional<double> TZRKGotoTimeDialog::Execute(double current, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Goto Time"));
  auto* layout = new QFormLayout(&dialog);
  auto* edit = new QDateTimeEdit(&dialog);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  edit->setCalendarPopup(true);
  QDateTime initial = QDateTime::currentDateTime();
  // Only counts between 0 and 2958466, both excluded, are shown. Zero, negative, infinite or NaN
  // values, and values at or past that limit, start at the current time. For example, 1.5 shows 31
  // December 1899 12:00.
  if (current > 0 && std::isfinite(current) && current < 2958466)
    initial = kEpoch.addMSecs(static_cast<qint64>(std::llround(current * 86400000.0)));
  edit->setDateTime(initial);
  layout->addRow(QStringLiteral("First message sent at or after:"), edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Day counts are local wall-clock times: whole days plus the time of day.
  const QDateTime chosen = edit->dateTime();
  // Whole days come from the dates, not from milliseconds between the two times, so a
  // daylight-saving shift cannot change them. For example, 31 December 1899 18:00 gives 1 + 0.75 =
  // 1.75.
  const double days = static_cast<double>(kEpoch.date().daysTo(chosen.date()));
  return days + chosen.time().msecsSinceStartOfDay() / 86400000.0;
}
