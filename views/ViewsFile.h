// The views file "zrkviews.xml": the views tree with its categories, views,
// markers, chains and the user's auto-view rules, as an XML document with the
// root "settings" holding one "views" element, declared windows-1251.
#pragma once

#include <string>

#include "xml/XmlDocument.h"

class TZRKMTree;
class TZRKTriggerList;

class TZRKViewsFile {
 public:
  static constexpr const char* FileName = "zrkviews.xml";

  // The document for tree. With rules, the rules' element handlers stand in
  // for the tree's own for the write (which are put back afterwards), and
  // rules without a category (a tree without categories) are kept directly
  // under "views".
  static IZRKXmlDocumentPtr Build(TZRKMTree& tree, TZRKTriggerList* rules = nullptr);
  // Reads doc's "views" element into tree, which is cleared first; with
  // rules, the list is emptied and the rules of the file are read into it
  // (through the rules' element handlers, standing in for the tree's own
  // during the read).
  // A document without "settings"/"views" leaves the tree empty. Elements
  // that could not be read whole are listed in tree.LoadProblems().
  static void Read(const IZRKXmlDocumentPtr& doc, TZRKMTree& tree,
                   TZRKTriggerList* rules = nullptr);

  // Writes the file in full beside path and then puts it in place, so that a
  // failed write never leaves a damaged views file. Throws ostro::StreamError
  // (or the XML model's error) on failure.
  static void Save(const std::string& path, TZRKMTree& tree, TZRKTriggerList* rules = nullptr);
  // False when there is no file at path (the tree and rules untouched: the
  // caller builds its default tree). A file that is no XML throws
  // EZRKXmlParseError and leaves the tree untouched.
  static bool Load(const std::string& path, TZRKMTree& tree, TZRKTriggerList* rules = nullptr);

  // The tree a first start shows: a category "Views" holding the root view
  // "All entries", which become the tree's RootCategory and RootView. The tree
  // is cleared first.
  static void BuildDefault(TZRKMTree& tree);
};
