// The inspector's editable rows: typed values, refusals, and the active row
// reported whenever it changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "controls/PropertyInspector.h"

namespace {

// One QApplication per process; argv stays static because QApplication keeps it.
void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "controls_tests";
  static char* argv[] = {arg0, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// An editable item bound by reference to an int that the test owns, so edits show in that
// variable. The int must outlive the item.
class NumberItem : public TKwPropertyItem {
 public:
  NumberItem(QString name, int& value) : FName(std::move(name)), FValue(value) {}
  QString Name() const override { return FName; }
  QString Value() const override { return QString::number(FValue); }
  bool ReadOnly() const override { return false; }
  // Non-integer text throws. The inspector then reports the message through OnError and leaves the
  // value as it was.
  void SetValue(const QString& text) override {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) throw std::runtime_error("Invalid value syntax");
    FValue = v;
  }

 private:
  QString FName;
  int& FValue;
};

TEST(PropertyInspectorItems, EditsRefusalsAndTheActiveRowAreReported) {
  EnsureApplication();
  int a = 1, b = 2;
  TKwPropertyInspector inspector;
  QStringList errors;
  inspector.OnError = [&](const QString& m) { errors << m; };
  QSignalSpy active(&inspector, &TKwPropertyInspector::ActiveItemChanged);
  QSignalSpy edited(&inspector, &TKwPropertyInspector::ItemEdited);
  // Each call makes new item objects with the same names, A and B.
  auto fill = [&] {
    std::vector<std::unique_ptr<TKwPropertyItem>> items;
    items.push_back(std::make_unique<NumberItem>("A", a));
    items.push_back(std::make_unique<NumberItem>("B", b));
    inspector.SetItems(std::move(items));
  };
  fill();
  inspector.SetActiveRow(1);
  ASSERT_GE(active.count(), 1);
  EXPECT_EQ(inspector.ActiveItem()->Name(), "B");
  // The signal carries a pointer to the new active item.
  EXPECT_EQ(active.last().at(0).value<TKwPropertyItem*>(), inspector.ActiveItem());
  // Every later change of the row is reported too, also after new items.
  const int before = active.count();
  inspector.SetActiveRow(0);
  EXPECT_EQ(active.count(), before + 1);
  fill();
  inspector.SetActiveRow(1);
  EXPECT_GT(active.count(), before + 1);
  EXPECT_EQ(inspector.ActiveItem()->Name(), "B");  // kept by name over the refill

  // A successful edit of row 0 sets the bound int and emits ItemEdited once.
  EXPECT_TRUE(inspector.EditItem(0, "42"));
  EXPECT_EQ(a, 42);
  EXPECT_EQ(edited.count(), 1);
  // A throwing SetValue gives false and no ItemEdited, keeps a at 42, and sends one OnError
  // message that holds the exception text.
  EXPECT_FALSE(inspector.EditItem(0, "forty"));
  EXPECT_EQ(a, 42);
  EXPECT_EQ(edited.count(), 1);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("Invalid value syntax"));
}

// Each execution of its dialog counts the call and sets the bound value to 7.
class DialogItem : public NumberItem {
 public:
  using NumberItem::NumberItem;
  bool HasDialog() const override { return true; }
  bool ExecuteDialog(QWidget*) override {
    ++Opened;
    SetValue("7");
    return true;
  }
  int Opened = 0;
};

TEST(PropertyInspectorItems, TheActiveRowsDialogOpensFromItsButtonAndCtrlEnter) {
  EnsureApplication();
  int a = 1, b = 2;
  TKwPropertyInspector inspector;
  inspector.resize(300, 200);
  // Shown, so that visual rects and mouse clicks work on real geometry.
  inspector.show();
  std::vector<std::unique_ptr<TKwPropertyItem>> items;
  items.push_back(std::make_unique<NumberItem>("Plain", a));
  auto dialog = std::make_unique<DialogItem>("Colour", b);
  DialogItem* d = dialog.get();
  items.push_back(std::move(dialog));
  inspector.SetItems(std::move(items));
  QSignalSpy edited(&inspector, &TKwPropertyInspector::ItemEdited);

  inspector.SetActiveRow(0);
  EXPECT_TRUE(inspector.DialogButtonRect().isEmpty());  // no dialog, no button
  inspector.SetActiveRow(1);
  const QRect button = inspector.DialogButtonRect();
  ASSERT_FALSE(button.isEmpty());
  // The dialog button lies inside the value cell, column 1, of the active row.
  EXPECT_TRUE(inspector.visualRect(inspector.model()->index(1, 1)).contains(button));
  // A click beside the button only selects; on it, the dialog opens.
  QTest::mouseClick(inspector.viewport(), Qt::LeftButton, {},
                    inspector.visualRect(inspector.model()->index(1, 0)).center());
  EXPECT_EQ(d->Opened, 0);
  QTest::mouseClick(inspector.viewport(), Qt::LeftButton, {}, button.center());
  EXPECT_EQ(d->Opened, 1);
  EXPECT_EQ(b, 7);
  // A value set through the dialog is reported as one edit.
  EXPECT_EQ(edited.count(), 1);
  // Ctrl+Return on the active row opens its dialog a second time.
  QTest::keyClick(&inspector, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(d->Opened, 2);
}

}  // namespace
