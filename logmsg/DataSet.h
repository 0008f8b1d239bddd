// The data-set interface that SendDataSet and SendDataSetStructure read: a
// cursor over records of named, typed fields. logmsg/sqlite/ has an adapter
// over SQLite query results.
#pragma once

#include <cstdint>
#include <string>

struct TZRKFieldDef {
  std::u16string Name;
  std::u16string DisplayName;
  std::u16string KindName = u"fkData";  // the field-kind identifier
  std::u16string TypeName;              // the field-type identifier, e.g. "ftInteger"
  int32_t DataSize = 0;                 // bytes of the field's data
  bool Required = false;
};

class IZRKDataSet {
 public:
  virtual ~IZRKDataSet() = default;

  virtual int32_t FieldCount() const = 0;
  virtual TZRKFieldDef Field(int32_t index) const = 0;
  virtual std::u16string FilterText() const { return {}; }
  virtual bool Filtered() const { return false; }
  virtual bool IsUniDirectional() const { return false; }

  // The cursor. A position is an opaque number that GotoPosition accepts back.
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual int64_t Position() const = 0;
  virtual void GotoPosition(int64_t position) = 0;
  // The current record's value of the field as display text.
  virtual std::u16string FieldText(int32_t index) const = 0;
};
