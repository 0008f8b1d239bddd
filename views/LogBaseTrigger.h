// An auto-view rule: opens a new view the first time a message arrives with a
// new value of one message field (application, session, host, user, process
// or thread). The new view copies the rule's view template, is named from the
// rule's name template, and shows only messages with that field value. The
// six kinds each fill in the key of a message and the condition that selects
// it; the base does the rest.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "views/LogView.h"
#include "views/XmlSerializable.h"

class TZRKLogMessage;
class TZRKMTree;
class TZRKViewCategory;

class TZRKLogBaseTrigger : public IZRKXMLSerializable {
 public:
  // Empty key set and created-views list, an empty view template (no name,
  // not root, persistent), empty Name and Template, RootCategory unset.
  TZRKLogBaseTrigger();
  ~TZRKLogBaseTrigger() override;
  TZRKLogBaseTrigger(const TZRKLogBaseTrigger&) = delete;
  TZRKLogBaseTrigger& operator=(const TZRKLogBaseTrigger&) = delete;

  // The kind's name ("Application name") and macro ("%application%").
  virtual std::u16string_view GetDescription() const = 0;
  virtual std::u16string_view GetMacros() const = 0;

  // The new view for message, owned by the caller (who adds it to the views
  // tree), or null when this rule has already made a view for the message's
  // key. A known key costs one hash look-up and no allocation.
  std::unique_ptr<TZRKLogView> GetAutoView(const TZRKLogMessage& message);
  // Template with %hostname%, %session%, %user%, %application%, %processid%
  // and %threadid% replaced, in that order and without regard to case, each
  // replacement working on the result of the one before.
  std::u16string FormatAutoViewName(const TZRKLogMessage& message) const;
  // True when view was made by this rule; the rule then forgets it and its
  // key, so the next message with that key makes a new view. The view is only
  // compared, never touched.
  bool DeleteCreatedView(const TZRKLogView* view);

  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string value) { FName = std::move(value); }
  const std::u16string& Template() const { return FTemplate; }
  void SetTemplate(std::u16string value) { FTemplate = std::move(value); }
  // The view template, owned by the rule.
  TZRKLogView& View() { return *FView; }
  const TZRKLogView& View() const { return *FView; }

  // The views tree the rule's category lives in; not owned.
  TZRKMTree* ViewsTree() const { return FViewsTree; }
  void SetViewsTree(TZRKMTree* tree) { FViewsTree = tree; }
  // The category the rule's views go under. While it is unset, or no longer
  // in the views tree, the tree's RootCategory is taken and remembered.
  TZRKViewCategory* RootCategory();
  void SetRootCategory(TZRKViewCategory* category);

  // The keys of the views this rule made and has not been told were closed.
  bool HasKey(std::u16string_view key) const { return FKeys.find(key) != FKeys.end(); }
  size_t KeyCount() const { return FKeys.size(); }
  // (key, view) for each view made, in order; the views belong to the tree.
  const std::vector<std::pair<std::u16string, TZRKLogView*>>& CreatedViews() const {
    return FCreatedViews;
  }

  // <autoview name template trigger> holding the template's "view" element.
  IZRKXmlElementPtr GetAsXml() override;
  // Reads "name", "template" and the first "view" child; the kind is chosen
  // by whoever creates the rule (TZRKTriggerKinds).
  void SetAsXml(const IZRKXmlNodePtr& node) override;

  // The key of a message for this kind: a field's text, or a number as eight
  // upper-case hexadecimal digits written into scratch.
  virtual std::u16string_view MessageKey(const TZRKLogMessage& message,
                                         std::array<char16_t, 8>& scratch) const = 0;

 protected:
  // Appends to chain the condition that selects message's field value (the
  // caller appends the join word).
  virtual void AppendCondition(TZRKFilterController& chain,
                               const TZRKLogMessage& message) const = 0;
  // The view for a new key: the template's copy, not persistent, named by
  // FormatAutoViewName, its chain extended by the kind's condition OR.
  virtual std::unique_ptr<TZRKLogView> CreateView(const TZRKLogMessage& message);

  // For text kinds: field Equal value. A value holding a double quote, which
  // the text form cannot carry, is matched whole by an escaped regular
  // expression instead, with the same outcome.
  static void AppendTextCondition(TZRKFilterController& chain, std::u16string_view field,
                                  std::u16string_view value);

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view key) const noexcept {
      return std::hash<std::u16string_view>{}(key);
    }
  };

  std::unordered_set<std::u16string, KeyHash, std::equal_to<>> FKeys;
  std::u16string FTemplate;
  std::unique_ptr<TZRKLogView> FView;
  std::vector<std::pair<std::u16string, TZRKLogView*>> FCreatedViews;
  std::u16string FName;
  TZRKViewCategory* FRootCategory = nullptr;
  uint64_t FRootCategorySerial = 0;
  TZRKMTree* FViewsTree = nullptr;
};
