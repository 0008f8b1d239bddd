/*
 * Turns EnterMethod and LeaveMethod messages into a call tree and formats each call's duration. A
 * Builder keeps a cursor on the innermost open call: an enter appends a child there and descends,
 * and a leave stamps the finish and climbs to the parent. Both entry points feed a Builder the
 * same way and skip null entries.
 */
#include "console/commands/DurationReport.h"

#include <cmath>

#include "logmsg/LogMessage.h"
#include "logmsg/RegionalFormats.h"

std::u16string TZRKProfilerMethodInfo::CalcDuration() const {
  // A Finish of 0 marks an open call. A non-finite span (infinite or NaN times) is also shown
  // empty rather than formatted.
  if (Finish == 0) return {};
  double span = std::fabs(Finish - Start);
  if (!std::isfinite(span)) return {};
  span -= std::floor(span);  // whole days dropped
  return ostro::regional::FormatTime(span);
}

TZRKSimpleTreeNode::~TZRKSimpleTreeNode() {
  // Children are moved onto a flat list and freed there one by one, each
  // after its own children were taken; no destructor calls another.
  std::vector<std::unique_ptr<TZRKSimpleTreeNode>> pending = std::move(FChildren);
  while (!pending.empty()) {
    std::unique_ptr<TZRKSimpleTreeNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->FChildren) pending.push_back(std::move(child));
    // Cleared so that the node's own destructor, run at the end of this iteration, finds an empty
    // list instead of a moved-from one.
    node->FChildren.clear();
  }
}

int TZRKSimpleTreeNode::AddChild(std::unique_ptr<TZRKSimpleTreeNode> node) {
  node->FParent = this;
  node->FIndex = ChildsCount();
  FChildren.push_back(std::move(node));
  return ChildsCount() - 1;
}

namespace {

constexpr std::u16string_view kEnter = u"EnterMethod";
constexpr std::u16string_view kLeave = u"LeaveMethod";

class Builder {
 public:
  Builder() {
    FReport.Root = std::make_unique<TZRKSimpleTreeNode>(TZRKProfilerMethodInfo(u"Application", 0));
  }

  // False once the analysis has stopped.
  bool Take(const TZRKLogMessage& message) {
    const std::u16string_view name = message.MessageName();
    if (name.size() != kEnter.size()) return true;  // both names are 11 long
    if (name == kEnter) {
      // The cursor is null before the first enter and after a stray leave, and new calls then hang
      // from the root.
      TZRKSimpleTreeNode* parent = FCurrent ? FCurrent : FReport.Root.get();
      auto node = std::make_unique<TZRKSimpleTreeNode>(
          TZRKProfilerMethodInfo(std::u16string(message.MessageValue()), message.DateTimeSent()));
      TZRKSimpleTreeNode* raw = node.get();
      parent->AddChild(std::move(node));
      FCurrent = raw;
      ++FReport.CallCount;
    } else if (name == kLeave) {
      const std::u16string_view value = message.MessageValue();
      if (FCurrent && FCurrent != FReport.Root.get()) {
        TZRKProfilerMethodInfo& info = FCurrent->ProfilerMethodInfo();
        if (info.Name != value) {
          std::u16string line = u"Invalid Enter/Leave Method sequence: Enter ";
          line += info.Name;
          line += u" / Leave ";
          line += value;
          FReport.Errors.push_back(std::move(line));
        }
        // The finish is stamped even when the names differ. Enter A, Enter B, Leave A reports B
        // against A, closes B and leaves A open for the next Leave A.
        info.Finish = message.DateTimeSent();
        FCurrent = FCurrent->Parent();
      } else {
        std::u16string line = u"Invalid Leave Method. Method name: ";
        line += value;
        FReport.Errors.push_back(std::move(line));
        // Only a leave that comes before any call has been entered stops the analysis. Later stray
        // leaves just send the cursor back to the top.
        if (FReport.Root->ChildsCount() == 0) return false;
        FCurrent = nullptr;
      }
    }
    return true;
  }

  TZRKDurationReport Finish() { return std::move(FReport); }

 private:
  TZRKDurationReport FReport;
  TZRKSimpleTreeNode* FCurrent = nullptr;
};

}  // namespace

TZRKDurationReport BuildDurationReport(std::span<const std::unique_ptr<TZRKLogMessage>> messages) {
  Builder builder;
  for (const auto& message : messages)
    if (message && !builder.Take(*message)) break;
  return builder.Finish();
}

TZRKDurationReport BuildDurationReport(std::span<const TZRKLogMessage* const> messages) {
  Builder builder;
  for (const TZRKLogMessage* message : messages)
    if (message && !builder.Take(*message)) break;
  return builder.Finish();
}
