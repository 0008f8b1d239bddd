// The detail sections of an exception message (subtype SubtypeException):
// its data is a hierarchical ini document (foundation/IniFile.h) of which
// the exporters read
//   \CallStack\<entry>     FileName, Line Number, Method
//   \Processes\<id>        Module Name, Thread Count, Priority Class
//   \Modules\<handle>      Module Name, Module Path
//   \General\<group>       every value, and every value of each sub-key
// in the order the document holds them. A missing key or value reads as
// empty.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logmsg/LogMessage.h"

struct TZRKExceptionReport {
  struct CallStackEntry {
    std::u16string FileName, LineNumber, Method;
  };
  struct Process {
    std::u16string Id, ModuleName, ThreadCount, PriorityClass;
  };
  struct Module {
    std::u16string Handle, ModuleName, ModulePath;
  };
  struct Value {
    std::u16string Name, Text;
  };
  struct SubGroup {
    std::u16string Name;
    std::vector<Value> Values;
  };
  struct Group {
    std::u16string Name;
    std::vector<Value> Values;
    std::vector<SubGroup> SubGroups;
  };

  std::vector<CallStackEntry> CallStack;
  std::vector<Process> Processes;
  std::vector<Module> Modules;
  std::vector<Group> General;

  // The report a message's data holds; none when the data is empty or not a
  // readable ini document (the row is then exported without details).
  static std::optional<TZRKExceptionReport> Read(const TZRKLogMessage& message);
  static std::optional<TZRKExceptionReport> Read(std::string_view data);
};

// Whether the message is an exception message whose details an export writes.
bool IsExceptionMessage(const TZRKLogMessage& message);
