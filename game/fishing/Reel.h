#pragma once
// The reel on the rod: the spool with the line on it, the bail, the line-out rotater and the crank handle
// that the angler's left hand turns, with their sounds. The reel's animator carries the parameters "Bail",
// "Rotater", "ReelingSpeed" and "SpoolSpeed"; the reel turns its handle, spool and bail by them every frame.
// All its sounds share one source: starting a clip replaces the one playing.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/fishing/TacklePiece.h"

class GameItem;
class Line;
class Rod;
class EquipmentDropItemTarget;

class Reel : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Reel")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  engine::Ref<Rod> currentRod;
  // [0] the line's start on the spool, [1] the next point of its path, [2] the point used instead of [1]
  // while `isFinger` is set.
  std::vector<engine::Ref<engine::Transform>> linePoints;
  engine::Ref<engine::Transform> handle;
  engine::Ref<engine::GameObject> spoolObject;
  engine::Ref<engine::render::MeshRenderer> spoolRenderer;
  bool isOpenBail = false;
  bool isFinger = false;
  engine::Ref<EquipmentDropItemTarget> currentItemGhostForLine;
  std::shared_ptr<engine::render::Material> renderersStartSpoolMat;
  engine::Ref<engine::anim::Animator> animator;
  std::shared_ptr<GameItem> gameItem;
  engine::Ref<engine::audio::AudioSource> audioSource;
  std::string rotaterLineOutSoundClip;
  std::string spoolLineOutSoundClip;
  std::string reelingSoundClip;
  std::string bailCloseSoundClip;
  float currentReelingSpeed = 0;
  // The moving parts the animator's values turn (authored): the crank that carries `handle` round its axis
  // (local x), the bail on its hinge (local x) and the spool about `spoolAxis` in its own space.
  engine::Ref<engine::Transform> crank;
  engine::Ref<engine::Transform> bail;
  engine::Ref<engine::Transform> spool;
  engine::Vector3 spoolAxis{0, 0, 1};

  // The crank at `speed` (the angler's reeling speed, every frame): the handle turns, the bail closes and the
  // reeling sound plays; 0 or less stops it. A tutorial lesson that blocks reeling holds it at 0.
  void Reeling(float speed);
  void BailOpenClose(bool value);
  // The line running out through the rotater during a cast.
  void StartStopRotater(bool value);
  // The spool turning as the drag pays line out; 0 silences it.
  void SpoolRotate(float speed);
  void SetSpoolObject(bool value, Line* line = nullptr);
  const std::vector<engine::Ref<engine::Transform>>& GetLinePoints() const { return linePoints; }

  // Turns of the handle and the spool so far (degrees), as the visuals show them.
  float handleAngle() const { return handleAngle_; }
  float spoolAngle() const { return spoolAngle_; }

 private:
  void CheckSpoolHighlight();
  void PlayClip(const std::string& clip, bool loop, float pitch, float volume);
  bool IsPlayingClip(const std::string& clip) const;
  void CacheSpool();
  std::string playingClip_;
  float handleAngle_ = 0;
  float spoolAngle_ = 0;
  float bailAngle_ = 0;
  engine::Quaternion crankRest_, spoolRest_, bailRest_;
  bool restRecorded_ = false;
};
