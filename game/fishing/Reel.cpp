/*
 * Runs a fishing reel's state, sounds and moving parts. Calls such as Reeling, BailOpenClose and
 * SpoolRotate write speeds and flags to the animator and start or stop clips on one shared audio
 * source. LateUpdate then reads those values back and turns the crank, spool and bail by code.
 * Update separately handles the spool's look, which depends on whether the rod has a line and
 * whether a drop ghost is shown for one.
 */
#include "game/fishing/Reel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/GameItem.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishingState.h"
#include "game/fishing/Line.h"
#include "game/fishing/Rod.h"

using engine::Field;

namespace {
// How fast the visuals turn: a crank speed of 1 turns the handle once a second; the spool turns five times
// per metre a second it pays out; the bail swings over in a fifth of a second.
constexpr float kHandleDegreesPerSpeed = 360.0f;
constexpr float kSpoolDegreesPerSpeed = 1800.0f;
constexpr float kBailOpenAngle = 150.0f;
constexpr float kBailDegreesPerSecond = 750.0f;
}  // namespace

// The turning angles, rest rotations, cached spool material and playing clip name are not visited;
// they are rebuilt at run time.
void Reel::Visit(engine::FieldVisitor& v) {
  TacklePiece::Visit(v);
  Field(v, "currentRod", currentRod);
  Field(v, "linePoints", linePoints);
  Field(v, "handle", handle);
  Field(v, "spoolObject", spoolObject);
  Field(v, "spoolRenderer", spoolRenderer);
  Field(v, "isOpenBail", isOpenBail);
  Field(v, "isFinger", isFinger);
  Field(v, "currentItemGhostForLine", currentItemGhostForLine);
  Field(v, "animator", animator);
  Field(v, "audioSource", audioSource);
  Field(v, "rotaterLineOutSoundClip", rotaterLineOutSoundClip);
  Field(v, "spoolLineOutSoundClip", spoolLineOutSoundClip);
  Field(v, "reelingSoundClip", reelingSoundClip);
  Field(v, "bailCloseSoundClip", bailCloseSoundClip);
  Field(v, "currentReelingSpeed", currentReelingSpeed);
  Field(v, "crank", crank);
  Field(v, "bail", bail);
  Field(v, "spool", spool);
  Field(v, "spoolAxis", spoolAxis);
}

// Records the spool's own material once. It must run before a highlight material is set, or the
// highlight would be recorded as the normal look.
void Reel::CacheSpool() {
  if (renderersStartSpoolMat) return;
  if (!spoolRenderer.get() && spoolObject.get())
    spoolRenderer = spoolObject->GetComponentInChildren<engine::render::MeshRenderer>(true);
  if (auto* r = spoolRenderer.get()) renderersStartSpoolMat = r->sharedMaterial();
}

void Reel::Start() {
  CacheSpool();
  TacklePiece::Start();
}

void Reel::Update() {
  CheckItemHighlight();
  CheckSpoolHighlight();
}

// A ghost forces the spool visible even without a line, so there is something to highlight. A null
// material from the ghost leaves the current one in place.
void Reel::CheckSpoolHighlight() {
  Rod* rod = currentRod.get();
  const bool hasLine = rod && rod->assignLine.get();
  EquipmentDropItemTarget* ghost = currentItemGhostForLine.get();
  if (ghost) {
    if (auto* r = spoolRenderer.get()) {
      std::shared_ptr<engine::render::Material> m;
      switch (ghost->modeHighlight) {
        case EquipmentDropItemTarget::ModeHighlight::OnPointer: m = ghost->GetOnPointerMaterial(); break;
        case EquipmentDropItemTarget::ModeHighlight::OnDrag: m = ghost->GetOnDragMaterial(); break;
        case EquipmentDropItemTarget::ModeHighlight::None:
          m = hasLine ? renderersStartSpoolMat : ghost->GetNotSelectMaterial();
          break;
      }
      if (m && r->sharedMaterial() != m) r->SetSharedMaterial(m);
    }
    if (auto* spoolGo = spoolObject.get(); spoolGo && !spoolGo->activeSelf()) spoolGo->SetActive(true);
    return;
  }
  // With neither ghost nor line the spool is hidden; SetSpoolObject or a new ghost shows it again.
  if (!hasLine)
    if (auto* spoolGo = spoolObject.get(); spoolGo && spoolGo->activeSelf()) spoolGo->SetActive(false);
}

// The source is shared by all the reel's sounds, so isPlaying alone cannot tell which one is
// heard; the name stored by PlayClip settles it.
bool Reel::IsPlayingClip(const std::string& clip) const {
  auto* source = audioSource.get();
  return source && !clip.empty() && playingClip_ == clip && source->isPlaying();
}

void Reel::PlayClip(const std::string& clip, bool loop, float pitch, float volume) {
  auto* source = audioSource.get();
  if (!source || clip.empty()) return;
  source->SetClip(clip);
  source->SetLoop(loop);
  source->SetPitch(pitch);
  source->SetVolume(volume);
  source->Play();
  playingClip_ = clip;
}

void Reel::Reeling(float speed) {
  // A blocked tutorial step turns the call into a stop, so the animator and sound follow too.
  if (TutorialGates* gates = game::fishing::CurrentTutorialGates(); gates && gates->CheckIsBlockedReeling())
    speed = 0;
  currentReelingSpeed = speed;
  if (auto* a = animator.get()) a->SetFloat("ReelingSpeed", speed);
  if (speed > 0) {
    BailOpenClose(false);
    // The clip does not loop: a later call restarts it once it has ended, and only then does the
    // volume take up a changed speed.
    if (!IsPlayingClip(reelingSoundClip)) PlayClip(reelingSoundClip, false, 1.6f, 0.1f * speed);
    return;
  }
  // Matters for negative input, which would otherwise turn the crank backwards in LateUpdate.
  currentReelingSpeed = 0;
  if (IsPlayingClip(reelingSoundClip)) audioSource->Stop();
}

void Reel::BailOpenClose(bool value) {
  auto* a = animator.get();
  // Reads the flag before it is overwritten below, so repeated closing calls from Reeling do not
  // restart the sound.
  if (a && a->GetBool("Bail")) PlayClip(bailCloseSoundClip, false, 1.0f, 0.1f);
  if (a) a->SetBool("Bail", value);
  isOpenBail = value;
}

void Reel::StartStopRotater(bool value) {
  if (auto* a = animator.get()) a->SetBool("Rotater", value);
  if (!value) {
    if (auto* source = audioSource.get()) source->Stop();
    return;
  }
  PlayClip(rotaterLineOutSoundClip, true, 1.2f, 0.15f);
}

void Reel::SpoolRotate(float speed) {
  auto* a = animator.get();
  if (!a) return;
  a->SetFloat("SpoolSpeed", speed);
  auto* source = audioSource.get();
  if (speed > 0 && source && !source->isPlaying()) {
    // Starts only when the source is idle, so it never cuts off another clip. Speed 0.3 gives
    // pitch 1.3 and volume 0.024; from 0.5 up the pitch stays at 1.5 while the volume keeps
    // growing.
    PlayClip(spoolLineOutSoundClip, false, 1.0f + std::min(speed, 0.5f), 0.08f * speed);
  } else if (speed == 0 && IsPlayingClip(spoolLineOutSoundClip)) {
    source->Stop();
  }
}

void Reel::SetSpoolObject(bool value, Line* line) {
  if (auto* spoolGo = spoolObject.get()) spoolGo->SetActive(value);
  if (!value) return;
  CacheSpool();
  if (!line) return;
  if (auto* r = spoolRenderer.get()) {
    // The line's material becomes the one CheckSpoolHighlight returns to when a ghost has no
    // highlight.
    renderersStartSpoolMat = line->GetSpoolMaterial();
    r->SetSharedMaterial(renderersStartSpoolMat);
  }
}

void Reel::LateUpdate() {
  // The reel's moving parts follow the animator's values, so the crank, the spool and the bail read as such
  // whatever clips the reel carries.
  if (!restRecorded_) {
    // Rest rotations are taken before the first turn is applied; every later pose is rest times
    // angle, so errors do not build up in the transforms.
    if (auto* c = crank.get()) crankRest_ = c->localRotation();
    if (auto* s = spool.get()) spoolRest_ = s->localRotation();
    if (auto* b = bail.get()) bailRest_ = b->localRotation();
    restRecorded_ = true;
  }
  const float dt = engine::Time::deltaTime();
  auto* a = animator.get();
  const float spoolSpeed = a ? a->GetFloat("SpoolSpeed") : 0.0f;
  const bool bailOpen = a ? a->GetBool("Bail") : isOpenBail;
  handleAngle_ = std::fmod(handleAngle_ + currentReelingSpeed * kHandleDegreesPerSpeed * dt, 360.0f);
  // Reeling in turns the spool against paying out, so equal speeds cancel. The fmod keeps the
  // angle within one turn and so keeps float precision.
  spoolAngle_ = std::fmod(spoolAngle_ + (spoolSpeed - currentReelingSpeed) * kSpoolDegreesPerSpeed * dt, 360.0f);
  const float bailTarget = bailOpen ? kBailOpenAngle : 0.0f;
  // Steps toward the target and clamps there: at 0.02 s a frame it moves 15 degrees, reaching 150
  // in ten frames.
  bailAngle_ = bailAngle_ < bailTarget ? std::min(bailTarget, bailAngle_ + kBailDegreesPerSecond * dt)
                                       : std::max(bailTarget, bailAngle_ - kBailDegreesPerSecond * dt);
  if (auto* c = crank.get()) c->SetLocalRotation(crankRest_ * engine::Quaternion::Euler({handleAngle_, 0, 0}));
  if (auto* s = spool.get()) s->SetLocalRotation(spoolRest_ * engine::Quaternion::AngleAxis(spoolAngle_, spoolAxis));
  if (auto* b = bail.get()) b->SetLocalRotation(bailRest_ * engine::Quaternion::Euler({bailAngle_, 0, 0}));
}
