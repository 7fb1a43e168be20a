// libFuzzer target: any bytes as build.json load as a build list or are refused with a
// SceneError; nothing else may escape, crash or trip a sanitizer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/scene/BuildList.hpp"
#include "platform/scene/SceneLoader.hpp"

namespace {

const std::string& Dir() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/tarmac-fuzz-build-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(Dir() + "/build.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    tarmac::BuildList list = tarmac::BuildList::Load(Dir());
    // Every name the list answers for must lead to an entry.
    for (const auto& entry : list.entries())
      if (!list.IndexOf(entry.name) || !list.At(*list.IndexOf(entry.name))) std::abort();
  } catch (const tarmac::SceneError&) {
  }
  return 0;
}
