#include "platform/core/ProcessValues.hpp"

#include <stdexcept>

namespace tarmac {

ProcessValues::ProcessValues() {
  using namespace value_names;
  for (const char* name : {kCareerLevel, kParkingLevel, kOpenWorldLevel, kRacingLevel, kVehicle,
                           kAvatar, kCountry, kCheckpointIndex, kOpenWorldProgress})
    values_[name] = 0;
}

std::int32_t* ProcessValues::Find(const std::string& qualifiedName) {
  auto it = values_.find(qualifiedName);
  return it == values_.end() ? nullptr : &it->second;
}

std::int32_t& ProcessValues::Get(const std::string& qualifiedName) {
  if (std::int32_t* value = Find(qualifiedName)) return *value;
  throw std::logic_error("no process-wide value named " + qualifiedName);
}

std::vector<std::string> ProcessValues::Names() const {
  std::vector<std::string> names;
  for (auto& [name, value] : values_) names.push_back(name);
  return names;
}

}  // namespace tarmac
