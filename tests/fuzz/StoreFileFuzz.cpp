// libFuzzer target: any bytes as a preference store file. The store either refuses the file with a
// PreferenceStoreError, or opens it and then answers every read and write (or fails them with a
// PreferenceStoreError); nothing may crash, hang or trip a sanitizer. Inputs that start with a
// valid store's first page mutate real SQLite pages, so the corpus should be seeded with stores
// (see docs/fuzzing.md).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/SqlitePreferenceStore.hpp"

namespace {

const std::string& Dir() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/tarmac-fuzz-store-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Dir() + "/prefs.sqlite3";
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(path + suffix, ignored);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    tarmac::SqlitePreferenceStore store(path);
    store.List();
    store.GetInt("TotalCash");
    store.AddInt("TotalCash", 100);
    store.SetString("AvtarName", "Ada");
    if (store.GetString("AvtarName") != "Ada") std::abort();
  } catch (const tarmac::PreferenceStoreError&) {
  }
  return 0;
}
