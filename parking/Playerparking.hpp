#pragma once
// The parking rules on each player car: driving into the parking spot (a trigger volume tagged
// "C") wins after a short celebration; the second touch of a barrier (a body tagged "barrier")
// loses, the first only costs one of the two chances. The outcome itself is the manager's.
#include "platform/components/AudioSource.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/scene/Schema.hpp"

namespace tarmac {

class GamePlayParking;

class Playerparking : public Component {
 public:
  static void Describe(Schema<Playerparking>& s);
  void Start() override;
  void OnEnable() override;
  void OnCollisionEnter(GameObject& other) override;
  void OnTriggerEnter(GameObject& other) override;

  // Scene data: the manager, the chance indicators, and per parking level its idle and clapping
  // spectators.
  ComponentRef<GamePlayParking> gameplayparking;
  // Barrier touches counted so far: 0, then 1 from the first touch on.
  int i = 0;
  ObjectRefList chance;
  ObjectRefList idle;
  ObjectRefList claps;

  // The warning after the first touch, and the wait between the second touch and the loss.
  static constexpr double kWarningTime = 1.0;
  static constexpr double kLossDelay = 1.0;
  // The celebration: its first part, then the part seen from the car's own camera.
  static constexpr double kCelebrationOpening = 1.0;
  static constexpr double kCelebrationViewTime = 4.0;
  // Drag that slows the car strongly in the spot, and the one that holds it after a loss.
  static constexpr double kParkedDrag = 15.0;
  static constexpr double kLostDrag = 20.0;

 private:
  Task BarrierSequence(ObjectRef other);
  Task ParkingSequence(ObjectRef spot);

  // A win or a loss is on its way or decided: nothing else the car touches counts any more.
  bool OutcomeUnderWay() const { return celebrating_ || losing_ || decided_; }
  // Shows or hides a child of the car, or of the parking spot entered; a missing child is skipped
  // with a warning.
  void SetCarChildActive(int index, bool active);
  void SetSpotChildActive(int index, bool active);
  GameObject* SpotChild(int index);
  void SetDrag(double drag);
  void Play(ComponentRef<AudioSource>& sound);
  void Stop(ComponentRef<AudioSource>& sound);
  void SetVehicleCamera(bool shown);
  void ShowCrowd(bool clapping);
  void UndoCelebration();

  // Set while a sequence has changed the scene and not yet reached its end; hiding the car (the
  // pause) ends the sequence, and the car shown again finds these still set.
  bool celebrating_ = false;
  bool losing_ = false;
  bool warning_ = false;
  // complete or fail of the manager has been called.
  bool decided_ = false;
  ObjectRef spot_;
};

}  // namespace tarmac
