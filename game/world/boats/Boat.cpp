/*
 * Moves a boat by one of two routes that share SpeedAndThrole. Path types run in Update and set
 * the position directly; a full-control boat runs in FixedUpdate and pushes its rigidbody. Stick
 * input is stored in playerInputValue from outside and read on the next step. The animator and
 * engine sound are driven from FixedUpdate for all types, using the throttle and speed the
 * movement left behind.
 */
#include "game/world/boats/Boat.h"

#include <algorithm>

#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/panel/GamePanel.h"

using engine::Field;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace Ostrel::boats {

namespace {

// The rotation about the vertical axis alone.
Quaternion YawOnly(Quaternion rotation) { return Quaternion::Euler(0, rotation.EulerAngles().y, 0); }

}  // namespace

void Boat::Visit(engine::FieldVisitor& v) {
  Field(v, "boatType", type);  // "type" names the component in templates
  Field(v, "engineAudioSource", engineAudioSource);
  Field(v, "waterSplashAudioSource", waterSplashAudioSource);
  Field(v, "thirdPersonController", thirdPersonController);
  Field(v, "characterFishingPoint", characterFishingPoint);
  Field(v, "sterringBoatPoint", sterringBoatPoint);
  Field(v, "movePoints", movePoints);
  Field(v, "maxSpeed", maxSpeed);
  Field(v, "accelerationSpeed", accelerationSpeed);
  Field(v, "rotationSpeed", rotationSpeed);
  Field(v, "steringSpeed", steringSpeed);
  Field(v, "startPlayerInBoat", startPlayerInBoat);
  Field(v, "isPlayerControlBoat", isPlayerControlBoat);
  Field(v, "autoThroleDown", autoThroleDown);
}

void Boat::Awake() { RegisterHandler("PlayWaterSplashSound", [this] { PlayWaterSplashSound(); }); }

void Boat::Start() {
  if (startPlayerInBoat)
    if (auto* panel = engine::FindObjectOfType<GamePanel>()) panel->SetCurrentBoat(this);
  animator = gameObject()->GetComponent<engine::anim::Animator>();
  rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  // A boat placed in a location by a template cannot name the location's angler.
  if (!thirdPersonController.get()) thirdPersonController = engine::FindObjectOfType<engine::ThirdPersonController>();
}

// On a full-control boat currentSpeed is the strength of the push, so the real speed has to come
// from the body.
float Boat::GetVelocitySpeed() const {
  if (type == Type::FullControll)
    if (engine::Rigidbody* body = rigidbody.get()) return body->velocity().Magnitude();
  return currentSpeed;
}

void Boat::SpeedAndThrole(float t) {
  if (isPlayerControlBoat) {
    float y = playerInputValue.y;
    if (autoThroleDown) {
      // The throttle follows the stick and falls back to 0 when it is released or pulled down; a
      // full change takes 2 s.
      currentThrole = Mathf::MoveTowards(currentThrole, y > 0 && y <= 1 ? y : 0.0f, 0.5f * t);
    } else if (y > 0.9f) {
      // Here the throttle works like a lever: it moves only near full stick, 5 s from end to end,
      // and holds its value in between.
      currentThrole = Mathf::MoveTowards(currentThrole, 1, 0.2f * t);
    } else if (y < -0.9f) {
      currentThrole = Mathf::MoveTowards(currentThrole, 0, 0.2f * t);
    }
  } else {
    // With nobody steering the throttle runs out, so the boat slows down by itself.
    currentThrole = Mathf::MoveTowards(currentThrole, 0, 0.5f * t);
  }
  // With the default values, half throttle aims at 1 m/s, and reaching it from rest takes 10 s.
  currentSpeed = Mathf::MoveTowards(currentSpeed, maxSpeed * currentThrole, accelerationSpeed * t);
}

void Boat::Update() {
  if (type != Type::FullControll) PathMovement(engine::Time::deltaTime());
}

void Boat::PathMovement(float t) {
  if (movePoints.empty()) return;
  // The index is a public field and the list may be shorter than it expects, so it is brought into
  // range before use.
  nextMovePointIndex = std::clamp(nextMovePointIndex, 0, static_cast<int>(movePoints.size()) - 1);
  engine::Transform* point = movePoints[static_cast<size_t>(nextMovePointIndex)].get();
  if (!point) return;
  SpeedAndThrole(t);
  engine::Transform* own = transform();
  Vector3 target = point->position();
  own->SetPosition(Vector3::MoveTowards(own->position(), target, currentSpeed * t));
  Vector3 toPoint = target - own->position();
  // Dropping the height difference keeps the bow level when points lie at different heights.
  toPoint.y = 0;
  // A zero vector gives no direction to look in. The turn grows with speed: at 1 m/s,
  // rotationSpeed 10 and a 0.02 s step it covers 0.2 of the remaining angle, and a standing boat
  // does not turn.
  if (toPoint.SqrMagnitude() > 0)
    own->SetRotation(Quaternion::Slerp(own->rotation(), Quaternion::LookRotation(toPoint),
                                       std::min(1.0f, currentSpeed * rotationSpeed * t)));
  // MoveTowards can land exactly on the point, which is why so small a limit is enough. After the
  // last point the index wraps to 0, closing the loop.
  if ((target - own->position()).SqrMagnitude() < kPointReached)
    nextMovePointIndex = (nextMovePointIndex + 1) % static_cast<int>(movePoints.size());
}

void Boat::FixedUpdate() {
  float t = engine::Time::fixedDeltaTime();
  // Movement comes first so that the animator and the sound use this step's speed and throttle.
  if (type == Type::FullControll && rigidbody.get()) FullControlMovement(t);
  AnimatorFloats();
  DriveEngineSound();
}

void Boat::FullControlMovement(float t) {
  SpeedAndThrole(t);
  engine::Rigidbody* body = rigidbody.get();
  engine::ThirdPersonController* character = thirdPersonController.get();
  if (isPlayerControlBoat) {
    // The speed serves as an acceleration along the bow.
    body->AddForce(transform()->forward() * currentSpeed, engine::Rigidbody::ForceMode::Acceleration);
    // Degrees per physics step, not scaled by the step.
    transform()->Rotate({0, steringSpeed * playerInputValue.x, 0}, true);
    if (character) {
      character->SetFreezeRotation(true);
      // Repeated every step, this holds the angler at the helm while the boat moves under him.
      if (engine::Transform* at = sterringBoatPoint.get()) character->Teleport(at->position(), at->rotation());
    }
    // Undoes the hold set when steering last ended; a kinematic body would not answer to the
    // force.
    body->SetKinematic(false);
  } else if (character && character->freezeRotation()) {
    // He has just stopped steering: he goes to the fishing place once, and the boat holds still.
    if (engine::Transform* at = characterFishingPoint.get()) character->Teleport(at->position(), at->rotation());
    // Clearing this mark is what makes the branch run once; otherwise he would be put back at the
    // fishing place every step.
    character->SetFreezeRotation(false);
    body->SetKinematic(true);
  }
  // Takes out pitch and roll after each step, so the physics cannot tip the boat over.
  transform()->SetRotation(YawOnly(transform()->rotation()));
}

void Boat::AnimatorFloats() {
  engine::anim::Animator* a = animator.get();
  if (!a) return;
  a->SetFloat("Speed", currentSpeed);
  // Speed 2 with steringSpeed 10 and full stick gives 0.4; a standing boat shows no turning.
  a->SetFloat("Turning", currentSpeed * steringSpeed * playerInputValue.x * 0.02f);
}

Boat::EngineSound Boat::EngineSoundFor(Type type, bool steering, float throttle) {
  // On path types the volume equals the throttle, and the pitch stops rising at 1.2, reached at
  // throttle 0.4.
  if (type != Type::FullControll) return {Mathf::Clamp01(throttle), 1 + std::clamp(throttle * 0.5f, 0.0f, 0.2f)};
  if (!steering) return {0, 1};
  // The 0.2 keeps the engine audible at zero throttle while steering. Throttle 0.5 gives volume
  // 0.7 and pitch 1.5; the limits are 1 and 1.8.
  return {0.2f + std::clamp(throttle, 0.0f, 0.8f), 1 + std::clamp(throttle, 0.0f, 0.8f)};
}

void Boat::DriveEngineSound() {
  engine::audio::AudioSource* source = engineAudioSource.get();
  if (!source) return;
  EngineSound sound = EngineSoundFor(type, isPlayerControlBoat, currentThrole);
  source->SetVolume(sound.volume);
  // Fishing from a full-control boat keeps the pitch the engine had.
  if (type != Type::FullControll || isPlayerControlBoat) source->SetPitch(sound.pitch);
  bool playing = source->isPlaying();
  // Play and Stop are called only on a change, so a running sound is not restarted each step.
  if (sound.volume > 0 && !playing) source->Play();
  else if (sound.volume == 0 && playing) source->Stop();
}

void Boat::PlayWaterSplashSound() {
  engine::Log::Dev("Played");
  engine::audio::AudioSource* source = waterSplashAudioSource.get();
  if (!source) return;
  // Both values grow with speed: at 2 m/s the volume lies between 0.02 and 0.06 and the pitch
  // between 1.04 and 1.12.
  source->SetVolume(engine::Random::Range(0.1f, 0.3f) * currentSpeed * 0.1f);
  source->SetPitch(1 + engine::Random::Range(0.1f, 0.3f) * currentSpeed * 0.2f);
  source->Play();
}

}  // namespace Ostrel::boats
