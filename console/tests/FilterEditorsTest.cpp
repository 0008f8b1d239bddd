// The filter dialog's value editors: the editor that fits each field, the
// condition text a value set in it gives, and a chain opened and confirmed
// without changes coming back exactly as it was.
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include "console/forms/FilterDialog.h"
#include "console/forms/FilterRow.h"
#include "console/tests/MainWindowFixture.h"
#include "controls/KwColorBox.h"
#include "controls/KwColors.h"
#include "logmsg/Subtypes.h"
#include "views/FilterController.h"

using namespace console_test;

namespace {

// Every chain string starts with this head; each expected condition follows it and ends with one
// space.
const char16_t kHead[] = u"SELECT FROM TZRKLogMessage WHERE ";

// Returns the captions of the button's drop-down menu in menu order, so a whole operation list can
// be compared at once.
QStringList MenuTexts(const QToolButton* button) {
  QStringList out;
  for (QAction* a : button->menu()->actions()) out << a->text();
  return out;
}

// Triggers the menu action with the given caption, as a click on it would; a missing caption fails
// the test but lets it run on.
void Choose(QToolButton* button, const QString& text) {
  for (QAction* a : button->menu()->actions())
    if (a->text() == text) {
      a->trigger();
      return;
    }
  ADD_FAILURE() << "no menu item " << text.toStdString();
}

// The chain a one-row dialog writes on OK after edit changed its row.
std::u16string Written(const char16_t* field, const std::function<void(TZRKFilterRow&)>& edit) {
  // The controller starts empty, so the returned string holds only the condition of the edited
  // row.
  TZRKFilterController chain;
  TZRKFilterDialog dialog(chain);
  dialog.AddRow();
  TZRKFilterRow& row = *dialog.Row(0);
  row.SetField(field);
  edit(row);
  // accept is the dialog's OK, which writes the rows into the chain read next.
  dialog.accept();
  return chain.AsString();
}

}  // namespace

TEST(FilterEditors, EachFieldGetsTheEditorAndOperationsOfItsKind) {
  EnsureApplication();
  const QStringList textOps{"Contains", "Not contains", "Not equal", "Equal", "Reg exp"};
  const QStringList numberOps{"Greater",          "Less",         "Not equal", "Equal",
                              "Greater or equal", "Less or equal"};
  const QStringList equality{"Not equal", "Equal"};
  struct Case {
    const char16_t* Field;
    TZRKFilterRow::TZRKValueEditor Editor;
    QStringList Operations;
  };
  const Case cases[] = {
      {u"AppName", TZRKFilterRow::veText, textOps},
      {u"Title", TZRKFilterRow::veText, textOps},
      {u"LogLevel", TZRKFilterRow::veInteger, numberOps},
      {u"ProcessId", TZRKFilterRow::veInteger, numberOps},
      {u"ThreadId", TZRKFilterRow::veInteger, numberOps},
      {u"BackgroundColor", TZRKFilterRow::veColor, numberOps},
      {u"MessageSubType", TZRKFilterRow::veSubtype, equality},
      {u"MessageType", TZRKFilterRow::veEnum, equality},
      {u"DateTimeSent", TZRKFilterRow::veDateTime, numberOps},
      {u"DateTimeReceived", TZRKFilterRow::veDateTime, numberOps},
  };
  // A single row is reused for every field, so each SetField must hide the editor of the previous
  // field; the count of shown editors catches one left visible.
  TZRKFilterController chain;
  TZRKFilterDialog dialog(chain);
  dialog.AddRow();
  TZRKFilterRow& row = *dialog.Row(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.Field).toStdString());
    row.SetField(c.Field);
    EXPECT_EQ(row.Editor(), c.Editor);
    // Exactly one editor shows, and it is the one of the kind.
    const QList<QWidget*> editors{row.TextBox(),     row.IntegerBox(), row.ColorBox(),
                                  row.SubtypeList(), row.FloatBox(),   row.EnumList(),
                                  row.DateTimeBox()};
    int shown = 0;
    // isVisibleTo is used because the dialog itself is never shown; it tells whether the editor
    // would be visible once the dialog is.
    for (QWidget* e : editors) shown += e->isVisibleTo(&dialog) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(row.ShownEditor()->isVisibleTo(&dialog));
    EXPECT_GE(row.ShownEditor()->minimumWidth(), 200);
    EXPECT_EQ(MenuTexts(row.OperationButton()), c.Operations);
    // The button starts with the first operation.
    EXPECT_EQ(row.OperationButton()->text(), c.Operations.front());
    EXPECT_EQ(row.LevelsButton()->isVisibleTo(&dialog),
              std::u16string_view(c.Field) == u"LogLevel");
  }
  row.SetField(u"MessageType");
  QStringList names;
  for (int i = 0; i < row.EnumList()->count(); ++i) names << row.EnumList()->itemText(i);
  // The enumeration's list order gives the ordinal written in the condition: mtFlowMessage is at
  // index 2 and is written as TZRKLogMessageType(2).
  EXPECT_EQ(names,
            (QStringList{"mtControlMessage", "mtDataMessage", "mtFlowMessage", "mtWatchMessage"}));
  // Integers take the whole signed 32-bit range of the condition.
  EXPECT_EQ(row.IntegerBox()->minimum(), INT32_MIN);
  EXPECT_EQ(row.IntegerBox()->maximum(), INT32_MAX);
  EXPECT_EQ(MenuTexts(row.JoinButton()), (QStringList{"OR", "AND"}));
  // The date-time picker pops up a calendar whose weeks start on Monday.
  EXPECT_TRUE(row.DateTimeBox()->calendarPopup());
}

TEST(FilterEditors, AValueSetInAnEditorIsWrittenIntoTheConditionText) {
  EnsureApplication();
  const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0, 0));
  const QDateTime early(QDate(1899, 12, 29), QTime(6, 0, 0));
  struct Case {
    const char* What;
    const char16_t* Field;
    std::function<void(TZRKFilterRow&)> Edit;
    std::u16string Condition;
  };
  // Each condition uses the row's first operation unless a case picks another: CONTAINS for text,
  // GREATER for numbers and dates, NOTEQUAL for subtype and type.
  const Case cases[] = {
      {"text", u"Title", [](TZRKFilterRow& r) { r.TextBox()->setText("disk full"); },
       u"Title CONTAINS \"disk full\""},
      {"text operation", u"AppName",
       [](TZRKFilterRow& r) {
         Choose(r.OperationButton(), "Reg exp");
         r.TextBox()->setText("^srv\\d+");
       },
       u"AppName REGEXP \"^srv\\d+\""},
      {"integer", u"ProcessId",
       [](TZRKFilterRow& r) {
         Choose(r.OperationButton(), "Less or equal");
         r.IntegerBox()->setValue(1234);
       },
       u"ProcessId LESSOREQUAL \"1234\""},
      {"integer limited by the box", u"ThreadId",
       [](TZRKFilterRow& r) { r.IntegerBox()->setValue(r.IntegerBox()->maximum()); },
       u"ThreadId GREATER \"2147483647\""},
      {"negative integer", u"ThreadId", [](TZRKFilterRow& r) { r.IntegerBox()->setValue(-5); },
       u"ThreadId GREATER \"-5\""},
      {"level from the menu", u"LogLevel",
       [](TZRKFilterRow& r) { Choose(r.LevelsButton(), "Warning (1000)"); },
       u"LogLevel GREATER \"1000\""},
      {"level Off", u"LogLevel",
       [](TZRKFilterRow& r) { Choose(r.LevelsButton(), "Off (4294967295)"); },
       u"LogLevel GREATER \"-1\""},
      {"basic colour", u"BackgroundColor",
       [](TZRKFilterRow& r) {
         Choose(r.OperationButton(), "Equal");
         // The colour 0x0000FF is written as the decimal 255.
         r.ColorBox()->SetColor(0x0000FF);
       },
       u"BackgroundColor EQUAL \"255\""},
      {"no colour", u"BackgroundColor",
       [](TZRKFilterRow& r) { r.ColorBox()->SetColor(kKwNoColor); },
       u"BackgroundColor GREATER \"536870911\""},
      {"system colour", u"BackgroundColor",
       [](TZRKFilterRow& r) {
         auto* box = r.ColorBox();
         // Setting the index alone is not a choice, so activated is emitted as it would be when
         // the user picks a colour.
         box->setCurrentIndex(box->findText("BtnFace"));
         emit box->activated(box->currentIndex());
       },
       u"BackgroundColor GREATER \"-16777201\""},
      {"custom colour", u"BackgroundColor",
       [](TZRKFilterRow& r) {
         // PickCustom stands in for the colour dialog: activating the last entry asks it for a
         // colour, here always (1, 2, 3).
         r.ColorBox()->PickCustom = [](const QColor&) { return QColor(1, 2, 3); };
         emit r.ColorBox()->activated(r.ColorBox()->count() - 1);
       },
       u"BackgroundColor GREATER \"197121\""},
      {"subtype", u"MessageSubType",
       [](TZRKFilterRow& r) {
         Choose(r.OperationButton(), "Equal");
         // A subtype is written as its GUID string, not as its caption.
         r.SubtypeList()->setCurrentIndex(r.SubtypeList()->findText("Error"));
       },
       u"MessageSubType EQUAL \"" + SubtypeError.ToString() + u"\""},
      {"enumeration", u"MessageType",
       [](TZRKFilterRow& r) {
         r.EnumList()->setCurrentIndex(r.EnumList()->findText("mtFlowMessage"));
       },
       u"MessageType NOTEQUAL \"TZRKLogMessageType(2)\""},
      {"date and time", u"DateTimeSent",
       [&](TZRKFilterRow& r) { r.DateTimeBox()->setDateTime(noon); },
       u"DateTimeSent GREATER \"46372.5\""},
      {"before the epoch", u"DateTimeReceived",
       [&](TZRKFilterRow& r) { r.DateTimeBox()->setDateTime(early); },
       u"DateTimeReceived GREATER \"-1.25\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ostro::U8(Written(c.Field, c.Edit)), ostro::U8(kHead + c.Condition + u" "));
  }
  // The join word of a row that is followed by another.
  TZRKFilterController chain;
  TZRKFilterDialog dialog(chain);
  dialog.AddRow();
  dialog.AddRow();
  dialog.Row(0)->SetField(u"ProcessId");
  dialog.Row(0)->IntegerBox()->setValue(7);
  // AND chosen on row 0's join button joins the two conditions; the last row writes no join word.
  Choose(dialog.JoinButton(0), "AND");
  EXPECT_EQ(dialog.JoinButton(0)->text(), QStringLiteral("AND"));
  dialog.Row(1)->SetField(u"Title");
  dialog.Row(1)->TextBox()->setText("x");
  dialog.accept();
  EXPECT_EQ(
      ostro::U8(chain.AsString()),
      ostro::U8(std::u16string(kHead) + u"ProcessId GREATER \"7\" AND Title CONTAINS \"x\" "));
}

TEST(FilterEditors, OkWithoutChangesRewritesNothingEvenWhatNoEditorShowsExactly) {
  EnsureApplication();
  // Values the editors cannot show as they are: a time finer than the
  // picker's seconds, an ordinal and a type the enumeration does not have,
  // colours without a name, an operation outside the kind's set.
  const std::u16string stored =
      std::u16string(kHead) +
      u"DateTimeSent GREATEROREQUAL \"46000.1234567891\" AND "
      u"MessageType EQUAL \"TZRKLogMessageType(7)\" OR "
      u"MessageType NOTEQUAL \"TOtherType(1)\" OR "
      u"BackgroundColor EQUAL \"305419896\" AND "
      u"BackgroundColor NOTEQUAL \"-16777190\" OR "
      u"LogLevel LESS \"-1\" OR "
      u"Title GREATER \"odd\" AND "
      u"MessageSubType NOTEQUAL \"{11111111-2222-3333-4444-555555555555}\" ";
  TZRKFilterController chain;
  // The stored text keeps values and operations that the editors cannot show exactly; the dialog
  // must still give them back unchanged.
  chain.SetAsString(stored);
  ASSERT_EQ(chain.Count(), 16);
  const std::u16string before = chain.AsString();
  {
    TZRKFilterDialog dialog(chain);
    // The controller holds 16 items for these eight conditions, and the dialog shows one row for
    // each condition.
    ASSERT_EQ(dialog.RowCount(), 8);
    EXPECT_EQ(dialog.Row(0)->Editor(), TZRKFilterRow::veDateTime);
    // A colour with no name shows as $ and eight hex digits: 305419896 is 0x12345678.
    EXPECT_EQ(dialog.Row(3)->ColorBox()->currentText(), QStringLiteral("$12345678"));
    EXPECT_EQ(dialog.Row(4)->ColorBox()->currentText(), QStringLiteral("HotLight"));
    EXPECT_EQ(dialog.Row(5)->IntegerBox()->value(), -1);
    // Title with GREATER is outside the text operations, yet the button shows that operation.
    EXPECT_EQ(dialog.Row(6)->OperationButton()->text(), QStringLiteral("Greater"));
    // The block ends this dialog before the chain is read and a second dialog is opened on it.
    dialog.accept();
  }
  EXPECT_EQ(ostro::U8(chain.AsString()), ostro::U8(before));

  // Changing a value there and back again is no change either; changing it
  // for good writes the editor's value.
  TZRKFilterDialog dialog(chain);
  QDateTimeEdit* picker = dialog.Row(0)->DateTimeBox();
  const QDateTime shown = picker->dateTime();
  // The picker shows whole seconds only; moving it a minute and back counts as no change, so the
  // stored fraction stays.
  picker->setDateTime(shown.addSecs(60));
  picker->setDateTime(shown);
  // Index 0 is mtControlMessage, so the row that held ordinal 7 is written with ordinal 0.
  dialog.Row(1)->EnumList()->setCurrentIndex(0);
  dialog.accept();
  const std::u16string after = chain.AsString();
  EXPECT_NE(after.find(u"DateTimeSent GREATEROREQUAL \"46000.1234567891\""), std::u16string::npos);
  EXPECT_NE(after.find(u"MessageType EQUAL \"TZRKLogMessageType(0)\""), std::u16string::npos);
}
