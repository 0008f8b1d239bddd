// The byte forms of the data payloads that are built from objects (the
// operations that send a file or a stream send it as it is).
#pragma once

#include <optional>
#include <string>

#include "logmsg/DataSet.h"
#include "logmsg/ImageList.h"
#include "logmsg/Published.h"
#include "platform/XDisplay.h"

namespace ostro::logmsg {

// The image-list record: header fields, the list's total count, then one BMP
// per image from `from` to `to` (clamped to the list).
std::string ImageListPayload(const TZRKImageList& list, int32_t from, int32_t to);

// Ini text with one section holding the object's stored, writable ordinal,
// float and string properties that differ from their defaults.
std::string ObjectIni(std::u16string_view section, const IZRKPublished& object);

// The component in the text form-description format:
//   object Name: TClass
//     Prop = value
//     object Child: TClass
//     end
//   end
std::string ComponentText(const IZRKPublished& component);

std::string HeapStatusIni();
std::string SystemInformationIni();
std::string WindowInfoIni(const platform::XWindowDetails& details);

// The table text (header line of display names, then one line per record,
// values with doubled double quotes joined by ","); nullopt when the data set
// has no fields. The data set's current record is restored.
std::optional<std::u16string> DataSetTable(IZRKDataSet& dataSet);
std::string DataSetStructureIni(const IZRKDataSet& dataSet);

}  // namespace ostro::logmsg
