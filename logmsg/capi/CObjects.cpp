/*
 * Converts the C structures into the library's objects. Text goes through T, bitmaps are copied
 * pixel by pixel, byte blocks become views or copies, object trees become CPublished and tables
 * become CDataSet. A CPublished owns the CPublished objects made for its components and object
 * properties, and its enum types sit in a deque so the pointers in its property infos stay valid.
 * A CDataSet keeps a reference to the C table, so the table must outlive it.
 */
#include "logmsg/capi/CObjects.h"

#include "foundation/Utf.h"
#include "logmsg/LogException.h"

namespace ostro::capi {

std::u16string T(const char* text) {
  return text ? ostro::Utf8ToUtf16Lossy(text) : std::u16string();
}

TZRKRect Rect(const ostrolog_rect& r) {
  return TZRKRect{r.left, r.top, r.right, r.bottom};
}

TZRKBitmap Bitmap(const ostrolog_bitmap* b) {
  if (!b) throw EZRKLogException("No bitmap");
  TZRKBitmap bitmap(b->width, b->height, 0);
  // A zero-sized bitmap returns here before the pixels are checked, so a null pixel pointer is
  // accepted for it.
  if (bitmap.Empty()) return bitmap;
  if (!b->pixels) throw EZRKLogException("A bitmap without pixels");
  for (int32_t y = 0; y < b->height; ++y)
    for (int32_t x = 0; x < b->width; ++x)
      bitmap.SetPixel(x, y, b->pixels[static_cast<size_t>(y) * b->width + x]);
  return bitmap;
}

std::unique_ptr<ostro::ViewStream> Bytes(const void* data, size_t size) {
  // A null pointer gives a zero-length view, whatever size says.
  return std::make_unique<ostro::ViewStream>(data, data ? size : 0);
}

TZRKMetafile Metafile(const void* data, size_t size) {
  TZRKMetafile m;
  // The bytes are copied, so the metafile does not depend on the caller's buffer after the call.
  if (data)
    m.Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  return m;
}

std::vector<std::u16string> Lines(const char* const* lines, size_t count) {
  std::vector<std::u16string> out;
  if (!lines) return out;
  out.reserve(count);
  // Each null entry becomes an empty string, through T.
  for (size_t i = 0; i < count; ++i) out.push_back(T(lines[i]));
  return out;
}

TZRKEnumType EnumType(const ostrolog_enum_type* type) {
  TZRKEnumType out;
  if (!type) return out;
  out.Name = T(type->name);
  out.Identifiers = Lines(type->identifiers, type->count);
  return out;
}

std::unique_ptr<TZRKImageList> ImageList(const ostrolog_image_list* list) {
  if (!list) return nullptr;
  auto out = std::make_unique<TZRKImageList>(list->width, list->height);
  out->BlendColor = list->blend_color;
  out->BkColor = list->background_color;
  out->ImageType = list->image_type;
  out->Masked = list->masked != 0;
  out->Shared = list->shared != 0;
  // A null images pointer adds no images, even when count is positive; an entry without pixels
  // makes Bitmap throw.
  for (int32_t i = 0; list->images && i < list->count; ++i) out->Add(Bitmap(&list->images[i]));
  return out;
}

CPublished::CPublished(const ostrolog_object& object, int depth) {
  FClassName = T(object.class_name);
  FComponentName = T(object.component_name);
  for (size_t i = 0; object.properties && i < object.property_count; ++i)
    FProperties.push_back(Property(object.properties[i], depth));
  for (size_t i = 0; object.components && i < object.component_count; ++i)
    if (const ostrolog_object* c = object.components[i]; c && depth < kMaxDepth)
      FComponents.push_back(Own(*c, depth + 1));
}

const IZRKPublished* CPublished::Own(const ostrolog_object& object, int depth) {
  FOwned.push_back(std::make_unique<CPublished>(object, depth));
  // The unique_ptr in FOwned keeps the child alive as long as this object, so the raw pointer
  // returned stays valid for that long.
  return FOwned.back().get();
}

TZRKPropertyInfo CPublished::Property(const ostrolog_property& p, int depth) {
  TZRKPropertyInfo info;
  info.Name = T(p.name);
  info.Kind =
      p.kind >= pkInteger && p.kind <= pkOther ? static_cast<TZRKPropertyKind>(p.kind) : pkOther;
  info.Ordinal = p.ordinal;
  info.Float = p.number;
  info.Text = T(p.text);
  if (p.object && depth < kMaxDepth) info.Object = Own(*p.object, depth + 1);
  // emplace_back on a deque never moves existing elements, so earlier EnumType pointers stay
  // valid.
  if (p.type) info.EnumType = &FEnumTypes.emplace_back(EnumType(p.type));
  info.HasDefault = p.has_default != 0;
  info.Default = p.default_value;
  // The C flags are negative (not_stored, read_only), so they are inverted here.
  info.Stored = p.not_stored == 0;
  info.Writable = p.read_only == 0;
  return info;
}

std::unique_ptr<CPublished> Published(const ostrolog_object* object) {
  return object ? std::make_unique<CPublished>(*object, 0) : nullptr;
}

TZRKFieldDef CDataSet::Field(int32_t index) const {
  const ostrolog_field& f = FData.fields[index];
  TZRKFieldDef def;
  def.Name = T(f.name);
  // Without a display name, the field's name is shown.
  def.DisplayName = f.display_name ? T(f.display_name) : def.Name;
  if (f.kind_name) def.KindName = T(f.kind_name);
  def.TypeName = T(f.type_name);
  def.DataSize = f.data_size;
  def.Required = f.required != 0;
  return def;
}

std::u16string CDataSet::FieldText(int32_t index) const {
  if (Eof() || index < 0 || index >= FieldCount()) return {};
  // Cells are row-major: with field_count 3, row 2 and field 1 read cell 2 * 3 + 1 = 7.
  return T(FData.cells[FRow * FData.field_count + index]);
}

std::unique_ptr<CDataSet> DataSet(const ostrolog_data_set* d) {
  return d ? std::make_unique<CDataSet>(*d) : nullptr;
}

}  // namespace ostro::capi
