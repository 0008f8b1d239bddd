// Where a style is loaded from and saved to: a pair of files or a pair of
// resources compiled into the program. Each operation hands the XML stream
// (kind 0) and then the bitmap stream (kind 1) to a callback.
#pragma once

#include <functional>
#include <string>

#include "foundation/Stream.h"

inline constexpr int StyleStreamXml = 0;
inline constexpr int StyleStreamBitmap = 1;

class TZRKStyleSource {
 public:
  using TStreamProc = std::function<void(int kind, ostro::Stream& stream)>;
  virtual ~TZRKStyleSource() = default;
  virtual void Load(const TStreamProc& proc) = 0;
  virtual void Save(const TStreamProc& proc) = 0;
};

// FileName with its extension replaced by ".xml" and ".bmp". Saving writes
// both files to temporaries and gives them their names only when both are
// complete, so an interrupted save leaves the old pair.
class TZRKFileSource final : public TZRKStyleSource {
 public:
  explicit TZRKFileSource(std::string fileName) : FFileName(std::move(fileName)) {}
  void Load(const TStreamProc& proc) override;
  void Save(const TStreamProc& proc) override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

// The resources ResName + "_XML" and ResName + "_BMP". Read-only.
class TZRKResourceSource final : public TZRKStyleSource {
 public:
  explicit TZRKResourceSource(std::string resName) : FResName(std::move(resName)) {}
  void Load(const TStreamProc& proc) override;
  // Throws EZRKDockStyles("Can't write to a read-only resource style source.").
  void Save(const TStreamProc& proc) override;
  const std::string& ResName() const { return FResName; }

 private:
  std::string FResName;
};

namespace ostro::dockstyles {
// The name with its extension (after the last dot of the file name, not of
// a folder) replaced, or appended when it has none.
std::string ChangeFileExt(const std::string& fileName, const std::string& ext);
}  // namespace ostro::dockstyles
