#pragma once
// An animator with named boolean parameters ("Fall", "clap").
#include <map>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Animator : public Component {
 public:
  static void Describe(Schema<Animator>& s) { s.Strings("bools", &Animator::declared_); }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

 private:
  std::vector<std::string> declared_;
  std::map<std::string, bool> values_;
};

}  // namespace tarmac
