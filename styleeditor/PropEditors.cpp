/*
 * Builds the property inspector's rows for a set of selected style elements, one row per property
 * that all of them share by name, kind and index. Each row class reads the property through
 * ValueProp, using the first element's property info for every element, and reads and writes all
 * the elements together. Rows for colours, DPI margins and element states also give the details
 * panel a view through IEditorCallback; the state row additionally handles the clipboard.
 * EditedChange lets the caller find out what an edit touched, so the document can be marked
 * modified with the right scope.
 */
#include "styleeditor/PropEditors.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/SiteBackElem.h"
#include "styleeditor/ColorEditor.h"
#include "styleeditor/LayerView.h"
#include "styleeditor/MarginsView.h"
#include "styleeditor/core/LayerClipboard.h"
#include "styleeditor/core/LayerListOps.h"

namespace ostro::styleeditor {

namespace {

// Base of all the rows here: it holds the elements the row stands for and the property info of the
// first element's class.
class TPropItem : public TKwPropertyItem {
 public:
  TPropItem(const TEditorContext& ctx, std::vector<TZRKStyleElem*> elems, const TZRKPropInfo& prop)
      : FCtx(ctx), FElems(std::move(elems)), FProp(prop) {}
  QString Name() const override { return QString::fromUtf8(FProp.Name); }
  QColor CaptionColor() const override { return QColor(0, 0, 0x80); }
  virtual TZRKStyleChange Change() const {
    TZRKStyleChange c;
    // Without an override the change covers every selected element whole.
    for (const TZRKStyleElem* e : FElems) c.Add(*e);
    return c;
  }

 protected:
  template <class V>
  V* Val(size_t i) const {
    // The same property info is used for every element; BuildPropertyItems only groups elements
    // whose property has the same kind and index.
    return static_cast<V*>(FElems[i]->ValueProp(FProp));
  }
  template <class V, class F>
  bool AllEqual(F eq) const {
    // Every element is compared with the first; with a single element the loop does not run and
    // the result is true.
    for (size_t i = 1; i < FElems.size(); ++i)
      if (!eq(*Val<V>(0), *Val<V>(i))) return false;
    return true;
  }
  const TEditorContext& FCtx;
  std::vector<TZRKStyleElem*> FElems;
  const TZRKPropInfo& FProp;
};

class TOrdItem : public TPropItem {
 public:
  using TPropItem::TPropItem;
  QString Value() const override {
    // Any element with a different ordinal makes the cell blank, the same as a mixed value.
    const int32_t v = FElems[0]->OrdProp(FProp);
    for (size_t i = 1; i < FElems.size(); ++i)
      if (FElems[i]->OrdProp(FProp) != v) return {};
    const auto names = Names();
    // An ordinal with no name shows as its number: with three names, a value of 5 shows as "5".
    return v >= 0 && v < names.size() ? names[v] : QString::number(v);
  }
  bool ReadOnly() const override { return false; }
  QStringList Choices() const override { return Names(); }
  void SetValue(const QString& text) override {
    const int v = Names().indexOf(text);
    // The text has to be one of the names exactly; any other text throws before any element is
    // written.
    if (v < 0) throw EZRKValueSyntax("Invalid value syntax");
    for (TZRKStyleElem* e : FElems) e->SetOrdProp(FProp, v);
  }

 private:
  QStringList Names() const {
    QStringList out;
    // Booleans use the shared BooleanEnum names; a property without enum info gets an empty list.
    const TZRKEnumInfo* info = FProp.Kind == pkBool ? &BooleanEnum : FProp.Enum;
    if (info)
      for (const char* n : info->Names) out << QString::fromUtf8(n);
    return out;
  }
};

class TDpiIntEditor : public TPropItem {
 public:
  using TPropItem::TPropItem;
  QString Value() const override {
    if (!AllEqual<TZRKDpiInt>([](auto& a, auto& b) { return a.IsEqualTo(b); })) return {};
    return QString::fromStdU16String(Val<TZRKDpiInt>(0)->AsString());
  }
  bool ReadOnly() const override { return false; }
  void SetValue(const QString& text) override {
    TZRKDpiInt parsed;
    // The text is parsed once into a scratch value, so the elements are written only after it has
    // parsed.
    parsed.SetAsString(text.toStdU16String());  // all or none
    for (size_t i = 0; i < FElems.size(); ++i)
      Val<TZRKDpiInt>(i)->Set(parsed.Base(), parsed.Scaled());
  }
};

class TDpiMarginsEditor : public TPropItem, public IEditorCallback {
 public:
  using TPropItem::TPropItem;
  QString Value() const override {
    if (!AllEqual<TZRKDpiMargins>([](auto& a, auto& b) { return a.IsEqualTo(b); })) return {};
    return QString::fromStdU16String(Val<TZRKDpiMargins>(0)->AsString());
  }
  bool ReadOnly() const override { return false; }
  void SetValue(const QString& text) override {
    TZRKDpiMargins parsed;
    parsed.SetAsString(text.toStdU16String());
    for (size_t i = 0; i < FElems.size(); ++i)
      Val<TZRKDpiMargins>(i)->Set(parsed.Bases(), parsed.Scaling());
  }
  QWidget* CreateFrame(QWidget* parent) override {
    TZRKStyleElem* e = FElems[0];
    const TZRKPropInfo* prop = &FProp;
    return new TMarginsView(
        FCtx, [e, prop] { return static_cast<TZRKDpiMargins*>(e->ValueProp(*prop)); }, parent,
        TZRKStyleChange::Of(*e));
  }
};

class TColorEditor : public TPropItem, public IEditorCallback {
 public:
  using TPropItem::TPropItem;
  QString Value() const override {
    if (!AllEqual<TZRKColor>([](auto& a, auto& b) { return a.IsEqualTo(b); })) return {};
    return QString::fromStdU16String(Val<TZRKColor>(0)->GetAsString(FCtx.Options->ColorFormat()));
  }
  bool ReadOnly() const override { return false; }
  void SetValue(const QString& text) override {
    TZRKColor parsed;
    // The text is parsed once into a scratch value before any element is written; each element
    // then parses the same text itself.
    parsed.SetAsString(FCtx.Options->ColorFormat(), text.toStdU16String());
    for (size_t i = 0; i < FElems.size(); ++i)
      Val<TZRKColor>(i)->SetAsString(FCtx.Options->ColorFormat(), text.toStdU16String());
  }
  bool HasDialog() const override { return true; }
  bool ExecuteDialog(QWidget* parent) override {
    TColorDialog dlg(FCtx, FCtx.Window);
    // The dialog edits only the first selected element's colour and reports the change as that
    // element's.
    return dlg.Execute(Getter(), {}, true, false, TZRKStyleChange::Of(*FElems[0]));
  }
  QWidget* CreateFrame(QWidget* parent) override {
    return new TColorView(FCtx, Getter(), parent, TZRKStyleChange::Of(*FElems[0]));
  }

 private:
  std::function<TZRKColor*()> Getter() const {
    TZRKStyleElem* e = FElems[0];
    const TZRKPropInfo* prop = &FProp;
    return [e, prop] { return static_cast<TZRKColor*>(e->ValueProp(*prop)); };
  }
};

class TElemStateEditor : public TPropItem, public IEditorCallback {
 public:
  TElemStateEditor(const TEditorContext& ctx, std::vector<TZRKStyleElem*> elems,
                   const TZRKPropInfo& prop, TDpiDialog* dpi)
      : TPropItem(ctx, std::move(elems), prop), FDpi(dpi) {}
  QString Value() const override {
    // States are compared by their text form, not by their layers.
    const std::u16string v = StateValueText(*State());
    for (size_t i = 1; i < FElems.size(); ++i)
      if (StateValueText(*Val<TZRKElemState>(i)) != v) return {};
    return QString::fromStdU16String(v);
  }
  QColor CaptionColor() const override { return Qt::black; }
  QWidget* CreateFrame(QWidget* parent) override {
    return new TLayerView(FCtx, *State(), FDpi, parent);
  }
  bool HandlesClipboard() const override { return true; }
  bool ClipboardOp(TClipboardOp op) override {
    QClipboard* cb = QApplication::clipboard();
    const QMimeData* md = cb->mimeData();
    TZRKElemState* s = State();
    switch (op) {
      case coCanCut:
      case coCanCopy:
        // Cut and copy are offered only when the state has at least one layer.
        return s->LayerCount() > 0;
      case coCanPaste:
        // Only the element-state format makes paste possible; data that has only the layers format
        // is refused.
        return md && md->hasFormat(kElemStateMime);
      case coCopy:
      case coCut: {
        const std::vector<uint8_t> doc = LayersDocument(*s);
        const QByteArray bytes(reinterpret_cast<const char*>(doc.data()), qsizetype(doc.size()));
        // Both formats carry the same bytes and go to the clipboard in one setMimeData call.
        auto* data = new QMimeData;  // one transaction, both formats
        data->setData(kElemStateMime, bytes);
        data->setData(kLayersMime, bytes);
        cb->setMimeData(data);
        if (op == coCut) {
          s->Clear();
          // Cut clears the layers only after the copy is on the clipboard.
          FCtx.Doc->MarkModified(TZRKStyleChange::Of(*s));
        }
        return true;
      }
      case coPaste: {
        if (!md) return false;
        const QByteArray bytes = md->data(kElemStateMime);
        const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                            size_t(bytes.size()));
        // Checked before the state is cleared: a refused document keeps it.
        TZRKDockStyle& scratchStyle = *DockStyles().Add(u"~clipboard");
        try {
          TZRKElemState* scratch = scratchStyle.GetElem<TZRKSiteBackElem>()->Normal();
          PasteLayers(*scratch, span);
          // The scratch style is deleted on both paths; a failure is rethrown after the cleanup,
          // before s is touched.
          DockStyles().Delete(&scratchStyle);
        } catch (...) {
          DockStyles().Delete(&scratchStyle);
          throw;
        }
        s->Clear();
        // The same bytes are pasted again, this time into the real state, after it has been
        // cleared.
        PasteLayers(*s, span);
        FCtx.Doc->MarkModified(TZRKStyleChange::Of(*s));
        return true;
      }
    }
    return false;
  }

 private:
  TZRKElemState* State() const { return Val<TZRKElemState>(0); }
  TZRKStyleChange Change() const override {
    TZRKStyleChange c;
    // The change covers the row's state in each selected element, not the whole elements.
    for (size_t i = 0; i < FElems.size(); ++i) c.Add(*Val<TZRKElemState>(i));
    return c;
  }
  TDpiDialog* FDpi;
};

}  // namespace

TZRKStyleChange EditedChange(const TKwPropertyItem* item) {
  // Change is virtual, so a state row reports its states while every other row here reports its
  // elements.
  if (const auto* p = dynamic_cast<const TPropItem*>(item)) return p->Change();
  return TZRKStyleChange::Whole();
}

std::vector<std::unique_ptr<TKwPropertyItem>> BuildPropertyItems(
    const TEditorContext& ctx, const std::vector<TZRKStyleElem*>& elems, TDpiDialog* dpi) {
  std::vector<std::unique_ptr<TKwPropertyItem>> items;
  // With no selection there are no rows.
  if (elems.empty()) return items;
  // The first element's class decides the order of the rows and which properties are tried.
  for (const TZRKPropInfo* prop : elems[0]->ClassInfo().Props()) {
    // Rows common to every selected element, by name and kind.
    std::vector<TZRKStyleElem*> holders;
    std::vector<const TZRKPropInfo*> props;
    for (TZRKStyleElem* e : elems) {
      const TZRKPropInfo* p =
          e->ClassInfo().FindProp(QString::fromUtf8(prop->Name).toStdU16String());
      // The scan stops at the first element that lacks the property or has it with a different
      // kind or index; with three elements and a mismatch at the second, holders has one entry and
      // the row is skipped.
      if (!p || p->Kind != prop->Kind || p->Index != prop->Index) break;
      holders.push_back(e);
    }
    if (holders.size() != elems.size()) continue;
    switch (prop->Kind) {
      case pkState:
        items.push_back(std::make_unique<TElemStateEditor>(ctx, holders, *prop, dpi));
        break;
      case pkColor:
        items.push_back(std::make_unique<TColorEditor>(ctx, holders, *prop));
        break;
      case pkDpiInt:
        items.push_back(std::make_unique<TDpiIntEditor>(ctx, holders, *prop));
        break;
      case pkDpiMargins:
        items.push_back(std::make_unique<TDpiMarginsEditor>(ctx, holders, *prop));
        break;
      case pkBool:
      case pkEnum:
        items.push_back(std::make_unique<TOrdItem>(ctx, holders, *prop));
        break;
      // Other kinds of property get no row.
      default:
        break;
    }
  }
  return items;
}

}  // namespace ostro::styleeditor
