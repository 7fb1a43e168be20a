#include "platform/store/PreferenceStore.hpp"

namespace tarmac {

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::ListPrefix(
    std::string_view prefix) {
  std::vector<std::pair<std::string, PreferenceValue>> entries = List();
  std::erase_if(entries, [&](const auto& entry) { return !entry.first.starts_with(prefix); });
  return entries;
}

}  // namespace tarmac
