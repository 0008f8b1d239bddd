// Messages, scripts and a readable dump of a log tree, shared by the tests of
// the tree's core and of its window.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/LogTreeCore.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/Announcer.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"

namespace logtree_test {

// Owns the messages of a test, as the collector does in the console, and
// numbers them in order of making as the collector does (unless told not to).
class MessageStore {
 public:
  // Whether new messages get an arrival number.
  void SetNumbered(bool numbered) { FNumbered = numbered; }
  // Leaves out the next count numbers (messages the tree never sees).
  void SkipArrivals(uint32_t count) { FLastArrival += count; }

  TZRKLogMessage* Data(std::u16string title, const ostro::Guid& subtype = SubtypeString) {
    auto m = std::make_unique<TZRKLogMessage>();
    if (FNumbered) m->SetArrival(++FLastArrival);
    m->SetMessageType(mtDataMessage);
    m->SetTitle(std::move(title));
    m->MessageSubType().SetAsGUID(subtype);
    m->SetAppName(u"Demo");
    m->SetComputerName(u"HOST1");
    m->SetUserName(u"alice");
    m->SetProcessId(0x1a2b);
    m->SetThreadId(7);
    FMessages.push_back(std::move(m));
    return FMessages.back().get();
  }
  // "EnterMethod=name" or "LeaveMethod=name" (or any other flow title).
  TZRKLogMessage* Flow(std::u16string title) {
    TZRKLogMessage* m = Data(std::move(title), SubtypeFlow);
    m->SetMessageType(mtFlowMessage);
    return m;
  }

 private:
  std::vector<std::unique_ptr<TZRKLogMessage>> FMessages;
  bool FNumbered = true;
  uint32_t FLastArrival = 0;
};

// Feeds a script: ">A" enters method A, "<A" leaves it, anything else is a
// data message with that title.
inline void Feed(TZRKLogTreeCore& tree, MessageStore& store,
                 const std::vector<std::u16string>& steps) {
  for (const std::u16string& step : steps) {
    if (!step.empty() && step[0] == u'>')
      tree.AddFlowMessage(*store.Flow(u"EnterMethod=" + step.substr(1)));
    else if (!step.empty() && step[0] == u'<')
      tree.AddFlowMessage(*store.Flow(u"LeaveMethod=" + step.substr(1)));
    else if (TZRKLogMessage* m = store.Data(step); tree.IsValidMessageHere(*m))
      tree.AddMessage(*m, 5);
  }
}

// Short name of a line: ">A" and "<A" for method lines, "~" for a separator,
// the title otherwise; hidden lines in brackets.
inline std::string LineName(const TZRKLogTreeItem* item) {
  const TZRKLogMessage& m = item->Message();
  std::string name;
  if (item->IsSeparator())
    name = "~";
  else if (m.MessageName() == u"EnterMethod")
    name = ">" + ostro::U8(m.MessageValue());
  else if (m.MessageName() == u"LeaveMethod")
    name = "<" + ostro::U8(m.MessageValue());
  else
    name = ostro::U8(m.Title());
  return item->Hidden() ? "[" + name + "]" : name;
}

// The whole tree, hidden lines included: "a, >A(b, c), <A".
inline std::string Dump(const TZRKLogTreeCore& tree, const TZRKLogTreeItem* parent) {
  std::string out;
  for (int i = 0; i < tree.ChildCount(parent); ++i) {
    const TZRKLogTreeItem* child = tree.Child(parent, i);
    if (i) out += ", ";
    out += LineName(child);
    if (tree.ChildCount(child)) out += "(" + Dump(tree, child) + ")";
  }
  return out;
}
inline std::string Dump(const TZRKLogTreeCore& tree) {
  return Dump(tree, tree.Root());
}

inline std::unique_ptr<TZRKLogColoredMarker> TitleMarker(std::u16string_view word, uint32_t color,
                                                         bool announced = false) {
  auto marker = std::make_unique<TZRKLogColoredMarker>();
  marker->SetColor(color);
  marker->SetIsAnnounced(announced);
  marker->FilterController().Add(u"Title", cmpContains, word);
  marker->FilterController().Add(jmtOR);
  return marker;
}

class FakeAnnouncer : public IZRKAnnouncer {
 public:
  int SubtypeImage(const ostro::Guid&) const override { return 4; }
  void Announce(std::u16string_view text, int image) override {
    Entries.push_back(ostro::U8(text) + "#" + std::to_string(image));
  }
  std::vector<std::string> Entries;
};

}  // namespace logtree_test
