/*
 * Turns a data set into a data message: either its whole table as text, or its field structure as
 * ini bytes. Nothing is sent when the data set is null or the level is not allowed.
 */
#include "logmsg/LogDBSession.h"

#include "logmsg/internal/Payloads.h"

bool TZRKLogDBSession::SendDataSet(Level level, Text name, IZRKDataSet* dataSet) {
  if (!dataSet || !IsAllowed(level)) return false;
  std::optional<std::u16string> table = ostro::logmsg::DataSetTable(*dataSet);
  if (!table) return false;
  return Deliver(level, name.View(), *table, nullptr, 0, mtDataMessage, SubtypeTableData);
}

bool TZRKLogDBSession::SendDataSetStructure(Level level, Text name, const IZRKDataSet* dataSet) {
  if (!dataSet || !IsAllowed(level)) return false;
  std::string bytes = ostro::logmsg::DataSetStructureIni(*dataSet);
  // Unlike SendDataSet, the first text is empty, the name fills the second text, and the ini text
  // goes as the binary payload.
  return Deliver(level, u"", name.View(), bytes.data(), bytes.size(), mtDataMessage,
                 SubtypeDataSetStructure);
}
