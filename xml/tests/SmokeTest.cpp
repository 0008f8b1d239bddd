/*
 * Builds a document with one element and a bool attribute, and checks its text form: windows-1251
 * declaration, CR LF breaks, TAB indents and "1" for true.
 */
#include <gtest/gtest.h>

#include "xml/XmlDocument.h"

TEST(XmlSmoke, Builds) {
  auto doc = CreateXmlDocument(u"settings", u"1.0");
  doc->DocumentElement()->AppendElement(u"views")->SetBoolAttr(u"root", true);
  EXPECT_EQ(doc->Xml(),
            u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<settings>\r\n\t<views "
            u"root=\"1\"/>\r\n</settings>");
}
