// The "Duration of Methods" report: every method's enter and leave messages
// paired into a call tree by nesting, with the pairing errors.
//
// Built in one pass over the stored messages, without recursion: a log with a
// million unmatched enters makes a chain a million calls deep, which neither
// building, walking nor freeing the tree may overflow the stack on.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TZRKLogMessage;

class TZRKProfilerMethodInfo {
 public:
  TZRKProfilerMethodInfo() = default;
  TZRKProfilerMethodInfo(std::u16string name, double start) : Name(std::move(name)), Start(start) {}

  std::u16string Name;
  double Start = 0;
  double Finish = 0;

  // |Finish - Start| as a time of day (whole days dropped); empty while the
  // call has no finish.
  std::u16string CalcDuration() const;
};

class TZRKSimpleTreeNode {
 public:
  explicit TZRKSimpleTreeNode(TZRKProfilerMethodInfo info) : FInfo(std::move(info)) {}
  // Frees the subtree without recursion.
  ~TZRKSimpleTreeNode();
  TZRKSimpleTreeNode(const TZRKSimpleTreeNode&) = delete;
  TZRKSimpleTreeNode& operator=(const TZRKSimpleTreeNode&) = delete;

  TZRKProfilerMethodInfo& ProfilerMethodInfo() { return FInfo; }
  const TZRKProfilerMethodInfo& ProfilerMethodInfo() const { return FInfo; }
  TZRKSimpleTreeNode* Parent() const { return FParent; }
  // Position in the parent's children (0 for the root).
  int Index() const { return FIndex; }
  // Sets the child's parent to this node and appends it; returns its index.
  int AddChild(std::unique_ptr<TZRKSimpleTreeNode> node);
  int ChildsCount() const { return static_cast<int>(FChildren.size()); }
  TZRKSimpleTreeNode* Child(int index) const { return FChildren.at(index).get(); }

 private:
  TZRKProfilerMethodInfo FInfo;
  TZRKSimpleTreeNode* FParent = nullptr;
  int FIndex = 0;
  std::vector<std::unique_ptr<TZRKSimpleTreeNode>> FChildren;
};

struct TZRKDurationReport {
  std::unique_ptr<TZRKSimpleTreeNode> Root;  // the call "Application"
  std::vector<std::u16string> Errors;
  size_t CallCount = 0;
};

// Pairs the enter and leave messages of messages, in order.
TZRKDurationReport BuildDurationReport(std::span<const std::unique_ptr<TZRKLogMessage>> messages);
// The same over plain pointers (tests, benchmarks).
TZRKDurationReport BuildDurationReport(std::span<const TZRKLogMessage* const> messages);
