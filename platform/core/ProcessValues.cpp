/*
 * Builds a sorted table of zeroed integers from a list of names, then finds each by binary search
 * and hands out direct access to the stored integer.
 */
#include "platform/core/ProcessValues.hpp"

#include <algorithm>
#include <stdexcept>

namespace tarmac {

ProcessValues::ProcessValues(const std::vector<std::string>& qualifiedNames) {
  for (const std::string& name : qualifiedNames) entries_.push_back({name, 0});
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  // unique drops only adjacent equals, so it relies on the sort above: B.x, A.y, B.x becomes A.y,
  // B.x, with one shared value.
  entries_.erase(std::unique(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                 entries_.end());
}

std::int32_t* ProcessValues::Find(std::string_view qualifiedName) {
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), qualifiedName,
                       [](const Entry& entry, std::string_view name) { return entry.name < name; });
  // An absent name lands on the next larger entry or the end, so both checks are needed: among A.y
  // and B.x, "A.z" stops at B.x.
  return it != entries_.end() && it->name == qualifiedName ? &it->value : nullptr;
}

std::int32_t& ProcessValues::Get(std::string_view qualifiedName) {
  if (std::int32_t* value = Find(qualifiedName)) return *value;
  // Adding the name instead could move the entries and leave earlier references dangling.
  throw std::logic_error("no process-wide value named " + std::string(qualifiedName));
}

std::vector<std::string> ProcessValues::Names() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

}  // namespace tarmac
