#pragma once
// The privacy screen: a loading panel for 3 s, then the privacy panel, which waits for Accept.
// The acceptance is not saved: every launch asks again.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class Splash_1 : public Component {
 public:
  static void Describe(Schema<Splash_1>& s);
  void Start() override;

  // Button actions.
  // Goes on to the profile screen at once.
  void Accept();
  // Opens link (the privacy policy the scene gives the button) in the browser.
  void Ad(std::string link);

  ObjectRef Loading;
  ObjectRef Privacy_Panel;

  static constexpr double kLoadingSeconds = 3.0;

 private:
  // Loading shown for 3 s of scaled time, then the privacy panel instead.
  Task ShowPrivacy();
};

}  // namespace tarmac
