// The plain C structures of ostrolog.h as the library's C++ objects, made for
// the duration of one call. Null pointers read as "none" or as empty, as the
// C interface documents; nested objects deeper than CPublished::kMaxDepth read
// as none, so a structure that refers to itself ends.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "logmsg/Bitmap.h"
#include "logmsg/DataSet.h"
#include "logmsg/Geometry.h"
#include "logmsg/ImageList.h"
#include "logmsg/LogCustomSession.h"
#include "logmsg/Published.h"
#include "logmsg/capi/ostrolog.h"

namespace ostro::capi {

// UTF-8 text (NULL: empty) as UTF-16.
std::u16string T(const char* text);

TZRKRect Rect(const ostrolog_rect& r);
// Throws EZRKLogException for a missing bitmap or missing pixels.
TZRKBitmap Bitmap(const ostrolog_bitmap* b);
std::unique_ptr<ostro::ViewStream> Bytes(const void* data, size_t size);
TZRKMetafile Metafile(const void* data, size_t size);
std::vector<std::u16string> Lines(const char* const* lines, size_t count);
TZRKEnumType EnumType(const ostrolog_enum_type* type);
std::unique_ptr<TZRKImageList> ImageList(const ostrolog_image_list* list);

class CPublished : public IZRKPublished {
 public:
  static constexpr int kMaxDepth = 32;

  CPublished(const ostrolog_object& object, int depth);
  std::u16string ClassName() const override { return FClassName; }
  void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
    out.insert(out.end(), FProperties.begin(), FProperties.end());
  }
  std::u16string ComponentName() const override { return FComponentName; }
  std::vector<const IZRKPublished*> Components() const override { return FComponents; }

 private:
  const IZRKPublished* Own(const ostrolog_object& object, int depth);
  TZRKPropertyInfo Property(const ostrolog_property& p, int depth);

  std::u16string FClassName;
  std::u16string FComponentName;
  std::vector<TZRKPropertyInfo> FProperties;
  std::vector<const IZRKPublished*> FComponents;
  std::vector<std::unique_ptr<CPublished>> FOwned;
  std::deque<TZRKEnumType> FEnumTypes;  // stable addresses
};
std::unique_ptr<CPublished> Published(const ostrolog_object* object);

// A data set over the C table; the cursor is a row number.
class CDataSet : public IZRKDataSet {
 public:
  explicit CDataSet(const ostrolog_data_set& d) : FData(d) {}
  int32_t FieldCount() const override { return FData.fields ? FData.field_count : 0; }
  TZRKFieldDef Field(int32_t index) const override;
  std::u16string FilterText() const override { return T(FData.filter_text); }
  bool Filtered() const override { return FData.filtered != 0; }
  bool IsUniDirectional() const override { return FData.unidirectional != 0; }
  void First() override { FRow = 0; }
  void Next() override { ++FRow; }
  bool Eof() const override { return !FData.cells || FRow >= FData.row_count; }
  int64_t Position() const override { return FRow; }
  void GotoPosition(int64_t position) override { FRow = position; }
  std::u16string FieldText(int32_t index) const override;

 private:
  const ostrolog_data_set& FData;
  int64_t FRow = 0;
};
std::unique_ptr<CDataSet> DataSet(const ostrolog_data_set* d);

}  // namespace ostro::capi
