// The data-set session, registered as "zrk_db_session": the general
// operations plus two for data sets (logmsg/DataSet.h).
#pragma once

#include "logmsg/RequiresCxx20.h"

#include "logmsg/DataSet.h"
#include "logmsg/LogCustomSession.h"

class TZRKLogDBSession : public TZRKLogCustomSession {
 public:
  using TZRKLogCustomSession::TZRKLogCustomSession;
  static std::u16string ClassName() { return u"zrk_db_session"; }
  std::u16string GetName() const override { return ClassName(); }

  // The whole table as the title's value (name AName); nothing for a missing
  // data set or one without fields. The current record is restored.
  bool SendDataSet(Level level, Text name, IZRKDataSet* dataSet);
  bool SendDataSet(Text name, IZRKDataSet* dataSet) {
    return SendDataSet(DefaultLogLevel(), name, dataSet);
  }
  // The fields and settings as ini text; nothing for a missing data set.
  bool SendDataSetStructure(Level level, Text name, const IZRKDataSet* dataSet);
  bool SendDataSetStructure(Text name, const IZRKDataSet* dataSet) {
    return SendDataSetStructure(DefaultLogLevel(), name, dataSet);
  }
};
