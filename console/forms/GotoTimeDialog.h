// "Goto Time...": asks for a date and time (local), given as a day count.
#pragma once

#include <optional>

class QWidget;

class TZRKGotoTimeDialog {
 public:
  static std::optional<double> Execute(double current, QWidget* parent);
};
