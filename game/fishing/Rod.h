#pragma once
// The fishing rod that the angler holds or that lies on a rod support. It belongs to one fishing set and
// makes the world follow the set's data: every frame it compares each slot with the piece it carries and
// makes or removes pieces (reel, line, float, hook, bait, lure, sinker, feeder, the groundbait in the
// feeder). It owns the physical line, works out the line's stretch, pull and tension, bends the blank, pays
// line out against the drag and shows the distance marker of a hooked fish.
//
// The blank is built in code from the rod item's length: tapering segments from the butt's "BlankStart"
// along +Z, the line guides spaced along them and the tip ring at the end. The segments are the chain of the
// bend solver, so the blank bends toward the hook or lure as the line tightens.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/physics/ChainIK.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/fishing/TacklePiece.h"
#include "game/core/PlayerDataManager.h"

class Bait;
class EquipmentDropItemTarget;
class Feeder;
class FishingRope;
class Float;
class GameItem;
class Hook;
class Line;
class Lure;
class Reel;
class Weight;
class FishOnLine;
class RodRegistry;
namespace Ostrel::player {
class PlayerManager;
}

class Rod : public TacklePiece {
 public:
  ENGINE_TYPE_NAME("Rod")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  // The set whose slots the rod follows (0 to 2); -1 none.
  int32_t indexOfSet = -1;
  bool isGetOutRod = false;
  bool isCast = false;
  engine::TemplateRef fishingRopeTemplate;
  engine::Ref<FishingRope> currentRope;
  engine::Ref<Line> assignLine;
  std::string tagOfAssignLine;
  engine::Ref<engine::Transform> reelContainer;
  std::shared_ptr<GameItem> gameItem;
  engine::Ref<Reel> assignReel;
  std::string tagOfAssignReel;
  engine::Ref<Float> assignFloat;
  std::string tagOfAssignFloat;
  engine::Ref<Hook> assignHook;
  std::string tagOfAssignHook;
  engine::Ref<Bait> assignBait;
  std::string tagOfAssignBait;
  engine::Ref<Lure> assignLure;
  std::string tagOfAssignLure;
  engine::Ref<Weight> assignWeight;
  std::string tagOfAssignWeight;
  engine::Ref<Feeder> assignFeeder;
  std::string tagOfAssignFeeder;
  engine::Ref<engine::GameObject> assignGroundbait;
  std::string tagOfAssignGroundbait;
  // The line guides from the butt to the tip; the last is the tip ring.
  std::vector<engine::Ref<engine::Transform>> linePoints;
  engine::Ref<engine::audio::AudioSource> audioSource;
  std::vector<std::string> whooshSoundClip;
  engine::Ref<engine::ChainIK> cCDIK;
  // The fish that bites or is hooked on this rod (a FishController); set by the fish manager.
  engine::Ref<engine::Component> currentFish;
  // The line's pull: stretch times the line's strength.
  float currentLineStrenght = 0;
  // The line's stretch in metres beyond its slack allowance, clamped to [-1, 2]; below 0 the line is slack.
  float currentLineTension = 0;
  engine::Ref<engine::Component> fishPointer;

  // The blank, authored on the rod's template: where it starts (the butt's "BlankStart"), its colours, how
  // thick it is at the butt and at the tip, how many segments and guides it has, and the templates of one
  // guide and of the tip ring. A feeder rod's quiver tip is the last `quiverTipShare` of the blank.
  engine::Ref<engine::Transform> blankStart;
  engine::render::MaterialDesc blankMaterial;
  engine::render::MaterialDesc quiverTipMaterial;
  float quiverTipShare = 0;
  float buttDiameter = 0.012f;
  float tipDiameter = 0.0025f;
  int32_t blankSegments = 8;
  int32_t guideCount = 6;
  // Under a hanging spinning reel the guides face down; over a baitcaster they face up.
  bool guidesBelow = true;
  engine::TemplateRef guideTemplate;
  engine::TemplateRef tipRingTemplate;
  // Metres of blank when the rod has no catalog item (a rod on its own in a test or a preview).
  float defaultLenght = 3.6f;

  // Every frame, in this order.
  void CheckAssignReel();
  void CheckAssignLine();
  void CheckAssignFloat();
  void CheckAssignHook();
  void CheckAssignBait();
  void CheckAssignLure();
  void CheckAssignWeight();
  void CheckAssignFeeder();
  void CheckAssignGroundbaitFeeder();
  // then CheckItemHighlight (TacklePiece),
  void CalculateLineStrenght();
  void CalculateBending();
  void AffectDragController();
  void FishPointerController();

  // Takes line in at `speed` metres a second (the fishing controller's reeling): line container 0's maximum
  // distance goes toward its minimum while the line is stretched less than 2 m. True once the line is in.
  bool ReelInLine(float speed);
  static constexpr float kMinimumLineOut = 0.2f;

  void BuildFishingRope();
  void DestroyFishingRope();
  void CreateFishPointer();
  // The cast whoosh, louder for a longer throw (called by the fishing controller at the throw).
  void PlayWhooshSound(float throwDistance);

  const std::vector<engine::Ref<engine::Transform>>& GetLinePoints() const { return linePoints; }
  const std::vector<engine::Ref<engine::Transform>>* GetReelLinePoints() const;
  bool GetIsFinger() const;
  bool GetIsOpenBail() const;
  // The rod tip in the world.
  engine::Vector3 GetStartLinePointPosition() const;

  // The set the rod follows, or nothing (no angler, no set index, no such set).
  std::shared_ptr<PlayerDataManager::PlayerSet> GetPlayerSet() const;
  // The fish on the line as the rod reads it, or nothing.
  FishOnLine* GetFishOnLine() const;
  // The blank's length in metres: the rod item's `lenght` (centimetres), else `defaultLenght`.
  float GetBlankLenght() const;
  // The blank's segments from the butt to the tip (the bend solver's chain).
  const std::vector<engine::Ref<engine::Transform>>& GetBlankSegments() const { return blankSegments_; }

  // The rod's share of the rules, as numbers.
  // Stretch d gives the tension d clamped to [-1, 2].
  static float TensionForStretch(float stretch);
  // The drag pays line out at strength x 5 x (1 - drag) metres per second.
  static float DragPayoutSpeed(float lineStrenght, float dragReelMax);
  // The bend solver's weight goes toward clamp01(0.7 x tension).
  static float BendWeightForTension(float tension);

 private:
  void BuildBlank();
  RodRegistry* GetFishManager() const;
  std::vector<engine::Ref<engine::Transform>> blankSegments_;
  bool blankBuilt_ = false;
  bool registered_ = false;
};
