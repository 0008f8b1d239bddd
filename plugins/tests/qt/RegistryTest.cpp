// The console's subtype registry built from the ten built-in viewer plug-ins,
// and the viewer panel that shows viewer 0 of a message's subtype.
#include <gtest/gtest.h>

#include "plugins/console/ConsolePluginManager.h"
#include "plugins/console/IconImages.h"
#include "plugins/console/ViewerPanel.h"
#include "plugins/tests/qt/QtTestApp.h"
#include "plugins/viewers/ListForm.h"
#include "plugins/viewers/NumberForm.h"
#include "plugins/viewers/TextForm.h"

namespace {

// Only the built-ins are used, so the counts do not depend on which module folders exist.
TZRKConsolePluginManager::Options NoModules() {
  TZRKConsolePluginManager::Options o;
  o.LoadModules = false;
  return o;
}

TEST(SubtypeRegistry, HoldsTheTwentyThreeBuiltInSubtypesInOrder) {
  TestApp();
  TZRKConsolePluginManager m(nullptr, NoModules());
  struct Row {
    ostro::Guid subtype;
    const char16_t* name;
    // An image of -1 means the subtype has no icon.
    int image;
  } rows[] = {
      {SubtypeGraphic, u"Bitmap", 18},
      {SubtypeDataSetStructure, u"DataSet structure", 33},
      {SubtypeBinary, u"Binary", 22},
      {SubtypeImageList, u"ImageList", 40},
      {SubtypeNumber, u"Number", 29},
      {SubtypeObject, u"Object", 20},
      {SubtypeInformation, u"Information", 9},
      {SubtypeSourceCode, u"Source code", 21},
      {SubtypeComponent, u"Component as text", 20},
      {SubtypeTableData, u"Table data", 25},
      {SubtypeString, u"String", 5},
      {SubtypeBoolean, u"Boolean", -1},
      {SubtypeWarning, u"Warning", 3},
      {SubtypeCurrency, u"Currency", 11},
      {SubtypeWindowMessage, u"Windows message", 24},
      {SubtypePoint, u"Point(X,Y)", -1},
      {SubtypeRect, u"Rect", -1},
      {SubtypePointer, u"Pointer", -1},
      {SubtypeEnumeration, u"Enumeration", -1},
      {SubtypeSet, u"Set", -1},
      {SubtypeDateTime, u"Datetime", 42},
      {SubtypeException, u"Exception", 12},
      {SubtypeStringList, u"List", 29},
  };
  ASSERT_EQ(m.SubTypeCount(), 23);
  // For each subtype in index order, the test checks its GUID, name, icon and single viewer, and
  // that look-up by GUID returns the same entry.
  for (int i = 0; i < 23; ++i) {
    const TZRKConsoleSubType* s = m.GetSubTypeIdx(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SubType(), rows[i].subtype) << i;
    EXPECT_EQ(s->Name(), rows[i].name) << i;
    EXPECT_EQ(s->ImageIndex(), rows[i].image) << i;
    EXPECT_EQ(s->ViewerCount(), 1) << i;
    EXPECT_EQ(m.GetSubType(rows[i].subtype), s);
    // Only real image indexes are checked for an icon, so -1 is skipped.
    if (rows[i].image >= 0) {
      EXPECT_FALSE(ZRKSubtypeIcon(rows[i].image).isNull()) << i;
    }
  }
  // Index 23 is one past the last entry, and -1 is before the first; both answer null.
  EXPECT_EQ(m.GetSubTypeIdx(23), nullptr);
  EXPECT_EQ(m.GetSubTypeIdx(-1), nullptr);

  // Subtypes no plug-in handles have no entry, no icon and no viewer.
  for (const ostro::Guid& g :
       {SubtypeHtml, SubtypeError, SubtypeFatal, SubtypeControl, SubtypeFlow, SubtypeTimeMark,
        SubtypeComment, SubtypeCounter, SubtypeReserved, ostro::Guid{0x12345678, 1, 2, {}}}) {
    EXPECT_EQ(m.GetSubType(g), nullptr);
    // -1 from GetIconForSubType means no icon.
    EXPECT_EQ(m.GetIconForSubType(g), -1);
  }
  EXPECT_EQ(m.GetIconForSubType(SubtypeImageList), 40);

  EXPECT_NE(qobject_cast<TNumberForm*>(m.GetSubType(SubtypeNumber)->GetViewer(0)), nullptr);
  EXPECT_NE(qobject_cast<TListForm*>(m.GetSubType(SubtypeStringList)->GetViewer(0)), nullptr);
  EXPECT_NE(qobject_cast<TTextForm*>(m.GetSubType(SubtypeException)->GetViewer(0)), nullptr);
  // Text subtypes share the one text form.
  EXPECT_EQ(m.GetSubType(SubtypeString)->GetViewer(0), m.GetSubType(SubtypeSet)->GetViewer(0));

  // There are ten built-in plug-ins. Info 0 is the image plug-in and info 9 the string-list
  // plug-in.
  ASSERT_EQ(m.GetPluginsCount(), 10);
  const TZRKPluginInfo first = m.PluginInfo(0);
  EXPECT_EQ(first.Description, u"PlugIn for view images");
  EXPECT_EQ(first.MajorVersion, 0);
  EXPECT_EQ(first.MinorVersion, 1);
  EXPECT_TRUE(first.BuiltIn);
  EXPECT_EQ(m.PluginInfo(9).Description, u"PlugIn for view string lists");
  // No modules were loaded, so there are no reports.
  EXPECT_TRUE(m.ModuleReports().empty());
}

TEST(ViewerPanel, ShowsViewerZeroOfTheSubtypeOrNothing) {
  TestApp();
  auto m = std::make_unique<TZRKConsolePluginManager>(nullptr, NoModules());
  TZRKViewerPanel panel;
  panel.AttachForms(m.get());
  EXPECT_EQ(panel.CurrentViewer(), nullptr);

  auto number = MakeMessage(SubtypeNumber, u"Count=255");
  panel.UpdateViewer(number.get());
  auto* form = qobject_cast<TNumberForm*>(panel.CurrentViewer());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Binary(), "11111111");
  // The form sits in a container whose parent is the panel.
  EXPECT_EQ(form->parentWidget()->parentWidget(), &panel);  // placed in the panel

  auto html = MakeMessage(SubtypeHtml, u"HTML=page", "<b>x</b>");
  panel.UpdateViewer(html.get());
  // No plug-in handles HTML, so the panel shows no viewer.
  EXPECT_EQ(panel.CurrentViewer(), nullptr);
  panel.UpdateViewer(number.get());
  // A null message also clears the viewer.
  panel.UpdateViewer(nullptr);
  EXPECT_EQ(panel.CurrentViewer(), nullptr);

  // A failing viewer says why inside itself; the panel stays quiet.
  auto icon = MakeMessage(SubtypeGraphic, u"Icon=x", std::string("\0\0\1\0", 4));
  panel.UpdateViewer(icon.get());
  auto* bitmapForm = qobject_cast<TZRKViewerForm*>(panel.CurrentViewer());
  ASSERT_NE(bitmapForm, nullptr);
  EXPECT_FALSE(bitmapForm->ErrorText().isEmpty());
  EXPECT_TRUE(panel.ErrorText().isEmpty());

  // The manager takes its forms back before it goes.
  QPointer<QWidget> numberForm = form;
  // Destroying the manager destroys its forms and clears the panel's current viewer.
  m.reset();
  EXPECT_EQ(panel.CurrentViewer(), nullptr);
  EXPECT_TRUE(numberForm.isNull());
  panel.UpdateViewer(number.get());
  // Once the manager is gone, the panel shows nothing, even for a subtype that was handled before.
  EXPECT_EQ(panel.CurrentViewer(), nullptr);
}

}  // namespace
