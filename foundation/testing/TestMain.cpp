// The main() of every test program. Each test process gets a private runtime
// folder (XDG_RUNTIME_DIR), so receiving windows registered by tests that CTest
// runs side by side never find each other; child processes inherit it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string dir;
  if (!getenv("OSTRO_SHARED_RUNTIME_DIR")) {
    std::string base = std::filesystem::temp_directory_path() / "ostro-test-XXXXXX";
    if (mkdtemp(base.data())) {
      dir = base;
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    } else {
      std::perror("mkdtemp");
    }
  }
  int rc = RUN_ALL_TESTS();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return rc;
}
