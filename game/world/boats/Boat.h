#pragma once
// A boat that carries the angler. A boat of the path types follows an authored loop of points, its
// throttle driven by the move stick; a full-control boat is a physical body that the angler steers with the
// stick and can switch between steering and fishing. The throttle turns into a speed that drives the engine
// and splash sounds and the boat's animator.
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ThirdPersonController.h"
#include "game/fishing/FishingLinks.h"

namespace Ostrel::boats {

class Boat : public engine::Component, public BoatLink {
 public:
  // The two path types behave alike; only FullControll differs.
  enum class Type : int32_t { AutoSwim = 0, ThroleControl = 1, FullControll = 2 };
  // Squared distance at which a path point counts as reached.
  static constexpr float kPointReached = 1e-10f;

  struct EngineSound {
    float volume;
    float pitch;
  };

  ENGINE_TYPE_NAME("Boat")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  Type type = Type::ThroleControl;
  engine::Ref<engine::audio::AudioSource> engineAudioSource;     // optional
  engine::Ref<engine::audio::AudioSource> waterSplashAudioSource;  // optional
  engine::Ref<engine::anim::Animator> animator;                   // found on the boat when it starts
  engine::Ref<engine::Rigidbody> rigidbody;                       // found on the boat when it starts
  // The angler's character; the location's when not authored.
  engine::Ref<engine::ThirdPersonController> thirdPersonController;
  engine::Ref<engine::Transform> characterFishingPoint;
  engine::Ref<engine::Transform> sterringBoatPoint;
  std::vector<engine::Ref<engine::Transform>> movePoints;
  int nextMovePointIndex = 0;
  float currentSpeed = 0;  // metres per second
  float currentThrole = 0;  // 0 to 1
  float maxSpeed = 2;
  float accelerationSpeed = 0.1f;  // speed change per second
  float rotationSpeed = 10;
  float steringSpeed = 10;  // degrees per physics step at full stick
  engine::Vector2 playerInputValue;  // x steering, y throttle
  bool startPlayerInBoat = false;
  bool isPlayerControlBoat = true;
  bool autoThroleDown = false;

  engine::Vector2 GetSetPlayerInputValue() const { return playerInputValue; }
  void GetSetPlayerInputValue(engine::Vector2 value) { playerInputValue = value; }
  float GetCurrentSpeed() const { return currentSpeed; }
  // For a full-control boat the body's speed, else the path speed.
  float GetVelocitySpeed() const;
  float GetPowerThrole() const { return currentThrole; }
  bool GetSetIsPlayerControlBoat() const { return isPlayerControlBoat; }
  void GetSetIsPlayerControlBoat(bool steering) { isPlayerControlBoat = steering; }

  // BoatLink: what the angler writes and reads.
  BoatType GetBoatType() const override { return static_cast<BoatType>(type); }
  bool IsPlayerControlBoat() const override { return isPlayerControlBoat; }
  engine::Vector2 GetPlayerInputValue() const override { return playerInputValue; }
  void SetPlayerInputValue(engine::Vector2 value) override { playerInputValue = value; }

  // For an animation event of the boat's model.
  void PlayWaterSplashSound();

  // The throttle and speed of one step of `t` seconds.
  void SpeedAndThrole(float t);
  static EngineSound EngineSoundFor(Type type, bool steering, float throttle);

 private:
  void PathMovement(float t);
  void FullControlMovement(float t);
  void AnimatorFloats();
  void DriveEngineSound();
};

}  // namespace Ostrel::boats
