/*
 * Runs auto-view rules. GetAutoView asks the kind for a message's key, returns nothing for a key
 * it has seen, and otherwise builds a view through CreateView. CreateView copies the view
 * template, names the copy with FormatAutoViewName and adds the kind's condition. The key set and
 * the created-views list stay paired: each key is added and removed together with its view entry.
 * ReplaceIgnoreCase does the macro replacement for the names.
 */
#include "views/LogBaseTrigger.h"

#include <algorithm>

#include "logmsg/LogMessage.h"
#include "views/MTree.h"
#include "views/ViewCategory.h"
#include "views/internal/TriggerText.h"

namespace zrk_views {

namespace {

// Folds only ASCII A–Z, so macros match without regard to case only for ASCII letters.
char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

}  // namespace

// Replaces every non-overlapping match of macro, scanning from left to right. For example "Log
// %HOSTNAME%" with "%hostname%" and "PC1" gives "Log PC1". Inserted text is not scanned again in
// the same call. An empty macro leaves text unchanged.
std::u16string ReplaceIgnoreCase(std::u16string_view text, std::string_view macro,
                                 std::u16string_view value) {
  std::u16string result;
  const size_t n = macro.size();
  size_t done = 0;
  size_t i = 0;
  while (n > 0 && i + n <= text.size()) {
    bool match = true;
    for (size_t k = 0; k < n; ++k) {
      if (AsciiLower(text[i + k]) != AsciiLower(static_cast<char16_t>(macro[k]))) {
        match = false;
        break;
      }
    }
    if (match) {
      // Copies the unmatched text between the end of the last match and this match.
      result.append(text.substr(done, i - done));
      result.append(value);
      i += n;
      done = i;
    } else {
      ++i;
    }
  }
  result.append(text.substr(done));
  return result;
}

}  // namespace zrk_views

TZRKLogBaseTrigger::TZRKLogBaseTrigger() : FView(std::make_unique<TZRKLogView>(u"", false)) {}

TZRKLogBaseTrigger::~TZRKLogBaseTrigger() = default;

std::unique_ptr<TZRKLogView> TZRKLogBaseTrigger::GetAutoView(const TZRKLogMessage& message) {
  std::array<char16_t, 8> scratch;
  // The key may point into scratch, which lives only in this call. FKeys and FCreatedViews store
  // copies of it.
  const std::u16string_view key = MessageKey(message, scratch);
  if (FKeys.find(key) != FKeys.end()) return nullptr;
  std::unique_ptr<TZRKLogView> view = CreateView(message);
  // Only now, so that a failing creation leaves the key unknown.
  FKeys.emplace(key);
  FCreatedViews.emplace_back(std::u16string(key), view.get());
  return view;
}

std::unique_ptr<TZRKLogView> TZRKLogBaseTrigger::CreateView(const TZRKLogMessage& message) {
  auto view = std::make_unique<TZRKLogView>(u"", false);
  view->Assign(*FView);
  // Views made by the rule are not persistent, even when the template is.
  view->SetPersistView(false);
  view->SetName(FormatAutoViewName(message));
  AppendCondition(view->FilterController(), message);
  // The join word goes after the kind's condition.
  view->FilterController().Add(jmtOR);
  return view;
}

std::u16string TZRKLogBaseTrigger::FormatAutoViewName(const TZRKLogMessage& message) const {
  using zrk_views::ReplaceIgnoreCase;
  std::u16string name = ReplaceIgnoreCase(FTemplate, "%hostname%", message.ComputerName());
  name = ReplaceIgnoreCase(name, "%session%", message.SessionName());
  name = ReplaceIgnoreCase(name, "%user%", message.UserName());
  name = ReplaceIgnoreCase(name, "%application%", message.AppName());
  name = ReplaceIgnoreCase(name, "%processid%", zrk_views::HexText(message.ProcessId()));
  name = ReplaceIgnoreCase(name, "%threadid%", zrk_views::HexText(message.ThreadId()));
  return name;
}

bool TZRKLogBaseTrigger::DeleteCreatedView(const TZRKLogView* view) {
  auto it = std::find_if(FCreatedViews.begin(), FCreatedViews.end(),
                         [view](const auto& entry) { return entry.second == view; });
  if (it == FCreatedViews.end()) return false;
  // The key is erased before the entry, because erasing the entry destroys the string that
  // it->first refers to. Only the first entry for view is removed.
  FKeys.erase(it->first);
  FCreatedViews.erase(it);
  return true;
}

TZRKViewCategory* TZRKLogBaseTrigger::RootCategory() {
  // Without a views tree, the stored category is returned without any check.
  if (!FViewsTree) return FRootCategory;
  if (FRootCategory) {
    // A category deleted from the tree must not be used; the serial tells a
    // new category at the same address from the old one.
    const TZRKMTreeItem* item = FViewsTree->Find(FRootCategory);
    // A serial of 0 means none was recorded, and then only the category's presence in the tree is
    // checked.
    if (!item || (FRootCategorySerial != 0 && item->Serial() != FRootCategorySerial)) {
      FRootCategory = nullptr;
      FRootCategorySerial = 0;
    }
  }
  // Going through SetRootCategory records the serial of the tree's root, so later calls can detect
  // that it was replaced.
  if (!FRootCategory) SetRootCategory(FViewsTree->RootCategory());
  return FRootCategory;
}

void TZRKLogBaseTrigger::SetRootCategory(TZRKViewCategory* category) {
  FRootCategory = category;
  FRootCategorySerial = 0;
  if (category && FViewsTree)
    if (const TZRKMTreeItem* item = FViewsTree->Find(category))
      FRootCategorySerial = item->Serial();
}

void TZRKLogBaseTrigger::AppendTextCondition(TZRKFilterController& chain, std::u16string_view field,
                                             std::u16string_view value) {
  // A value without a double quote is written as a plain Equal condition.
  if (value.find(u'"') == std::u16string_view::npos) {
    chain.Add(field, cmpEqual, value);
    return;
  }
  // ^...$ around the value with every character but letters and digits
  // written as \x{HHHH}: matches exactly the whole value, case-sensitively.
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string pattern = u"^";
  for (char16_t c : value) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
      pattern += c;
    } else {
      pattern += u"\\x{";
      // Four hexadecimal digits per UTF-16 unit. For example a"b becomes ^a\x{0022}b$.
      for (int shift = 12; shift >= 0; shift -= 4) pattern += kDigits[(c >> shift) & 0xF];
      pattern += u'}';
    }
  }
  pattern += u'$';
  chain.Add(field, cmpRegExp, std::u16string_view(pattern));
}

IZRKXmlElementPtr TZRKLogBaseTrigger::GetAsXml() {
  IZRKXmlElementPtr element = CreateXmlElement(u"autoview");
  element->SetAttr(u"name", FName);
  element->SetAttr(u"template", FTemplate);
  // The kind is written as its description. SetAsXml does not read it back.
  element->SetAttr(u"trigger", GetDescription());
  if (IZRKXmlElementPtr view = FView->GetAsXml()) element->AppendChild(view);
  return element;
}

void TZRKLogBaseTrigger::SetAsXml(const IZRKXmlNodePtr& node) {
  if (!node) return;
  FName = node->GetAttr(u"name");
  FTemplate = node->GetAttr(u"template");
  // Only the first "view" child is read. Without one, the template keeps its current state.
  if (IZRKXmlElementPtr view = node->SelectSingleNode(u"view")) FView->SetAsXml(view);
}
