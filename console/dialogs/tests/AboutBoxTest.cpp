/*
 * Tests the about box in three ways: the static ModuleLine and ModuleDetails formatting without a
 * window, a built box's list, details switching, labels and fixed size, and the empty case.
 * Widgets are found by their object names, so renaming one in the dialog breaks these tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "console/dialogs/AboutBox.h"

namespace {

// Creates one QApplication for the whole test binary on first use. argc and argv are static
// because QApplication keeps a reference to argc, which must stay valid as long as the application
// exists.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "console_dialogs_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

TEST(AboutBox, ModuleLinesAndDetails) {
  TZRKAboutModule own{"Built-in viewers", "/opt/ostrolog/bin/OstrologConsole", 1, 2,
                      "Ostrolog",         "Text, list and table viewers"};
  TZRKAboutModule plugin{"Hex viewer", "/usr/lib/ostrolog/Viewers/libhex.so", 3, 14, "Someone",
                         "Shows bytes"};
  // The three cases cover a module whose file is the program, another module, and a program name
  // that matches nothing.
  EXPECT_EQ(TZRKAboutBox::ModuleLine(own, "OstrologConsole"), "Built-in viewers (OstrologConsole)");
  EXPECT_EQ(TZRKAboutBox::ModuleLine(plugin, "OstrologConsole"), "libhex.so");
  EXPECT_EQ(TZRKAboutBox::ModuleLine(own, "OtherProgram"), "OstrologConsole");
  EXPECT_EQ(TZRKAboutBox::ModuleDetails(plugin),
            "Version: 3.14\nAuthor: Someone\nDescription: Shows bytes");
}

TEST(AboutBox, ListSelectsTheFirstModuleAndShowsEachOnesDetails) {
  EnsureApp();
  TZRKAboutBox box({{"Hex viewer", "/v/libhex.so", 1, 0, "A", "Bytes"},
                    {"Charts", "/v/libcharts.so", 2, 5, "B", "Graphs"}},
                   {{"/v/libbroken.so", "GetZRKPlugin is missing"}});
  EXPECT_EQ(box.windowTitle(), "Ostrolog Console");
  EXPECT_TRUE(box.isModal());
  auto* list = box.findChild<QListWidget*>("lstModules");
  auto* details = box.findChild<QPlainTextEdit*>("memDetails");
  ASSERT_TRUE(list && details);
  // Two loaded modules plus one skipped file give three rows, with the skipped file last.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text(), "libbroken.so (not loaded)");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(details->toPlainText(), "Version: 1.0\nAuthor: A\nDescription: Bytes");
  EXPECT_TRUE(details->isReadOnly());
  list->setCurrentRow(1);
  EXPECT_EQ(details->toPlainText(), "Version: 2.5\nAuthor: B\nDescription: Graphs");
  list->setCurrentRow(2);
  EXPECT_EQ(details->toPlainText(), "Not loaded: GetZRKPlugin is missing");

  auto* memory = box.findChild<QLabel*>("lblMemory");
  ASSERT_NE(memory, nullptr);
  // Expects digits grouped in threes by spaces, then " Kb", such as "Available memory: 16 384 512
  // Kb". The "unknown" fallback would fail here, so this needs MemoryLine to return a value.
  EXPECT_TRUE(QRegularExpression("^Available memory: \\d{1,3}( \\d{3})* Kb$")
                  .match(memory->text())
                  .hasMatch())
      << memory->text().toStdString();
  auto* system = box.findChild<QLabel*>("lblSystem");
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->text().contains("Kernel "));

  // The fixed size is checked after show, once the layout has been activated.
  box.show();
  EXPECT_EQ(box.minimumSize(), box.maximumSize());  // fixed size
}

TEST(AboutBox, NoModulesLeavesTheDetailsEmpty) {
  EnsureApp();
  // With no entries, setCurrentRow is never called, so the details remain empty.
  TZRKAboutBox box({}, {});
  EXPECT_EQ(box.findChild<QListWidget*>("lstModules")->count(), 0);
  EXPECT_TRUE(box.findChild<QPlainTextEdit*>("memDetails")->toPlainText().isEmpty());
}

}  // namespace
