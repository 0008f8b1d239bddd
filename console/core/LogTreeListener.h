// What a log tree tells the one that shows it (the Qt model) about changes to
// its shown lines. Only changes a view can see are reported: lines that are
// hidden, or below a hidden line, come and go silently.
//
// Lines appended at the end of a parent come as BeforeAppend/Appended, so a
// model can announce a burst of them at once; every other change comes as a
// Before.../after pair around the change itself.
#pragma once

class TZRKLogTreeItem;

class IZRKLogTreeListener {
 public:
  virtual ~IZRKLogTreeListener() = default;

  // A shown line is about to become the last shown child of parent (the
  // tree's root item for top-level lines); then it is there.
  virtual void BeforeAppend(TZRKLogTreeItem* parent) = 0;
  virtual void Appended(TZRKLogTreeItem* item) = 0;
  // A shown line is about to be placed at row among parent's shown children,
  // before other shown children; then it is there.
  virtual void BeforeInsert(TZRKLogTreeItem* parent, int row) = 0;
  virtual void Inserted(TZRKLogTreeItem* item) = 0;
  // A shown line and everything below it is about to leave the view (removed
  // from the tree or hidden); then it is gone. The item is still valid during
  // BeforeRemove only.
  virtual void BeforeRemove(TZRKLogTreeItem* item) = 0;
  virtual void Removed() = 0;
  // Every line is about to go; then the tree is empty.
  virtual void BeforeClear() = 0;
  virtual void Cleared() = 0;
  // How a line looks changed (colour, images, its message).
  virtual void Changed(TZRKLogTreeItem* item) = 0;
  // A new method line wants its children shown (the view's AutoExpand).
  virtual void ExpandRequested(TZRKLogTreeItem* item) = 0;
};
