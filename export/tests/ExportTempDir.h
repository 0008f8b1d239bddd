// A private folder per test, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace exporttest {

class TempDir {
 public:
  // mkdtemp fills in the six X's in place and creates the folder with owner-only access; FPath is
  // set only when it succeeds.
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "ostro-export-XXXXXX").string();
    if (::mkdtemp(t.data())) FPath = t;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(FPath, ec);
  }
  // Copies are deleted so only one object removes the folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(const std::string& name) const { return FPath + "/" + name; }
  const std::string& Root() const { return FPath; }

 private:
  std::string FPath;
};

}  // namespace exporttest
