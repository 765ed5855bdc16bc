#include "game/fishing/Rod.h"

#include "game/core/GameItem.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Line.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Bait.h"
#include "game/fishing/Lure.h"
#include "game/fishing/Weight.h"
#include "game/fishing/Feeder.h"

using engine::Field;

void Rod::Visit(engine::FieldVisitor& v) {
  TacklePiece::Visit(v);
  Field(v, "playerManager", playerManager);
  Field(v, "indexOfSet", indexOfSet);
  Field(v, "isGetOutRod", isGetOutRod);
  Field(v, "isCast", isCast);
  Field(v, "fishingRopeTemplate", fishingRopeTemplate);
  Field(v, "reelContainer", reelContainer);
  Field(v, "linePoints", linePoints);
  Field(v, "audioSource", audioSource);
  Field(v, "whooshSoundClip", whooshSoundClip);
  Field(v, "cCDIK", cCDIK);
  Field(v, "blankStart", blankStart);
  Field(v, "blankMaterial", blankMaterial);
  Field(v, "quiverTipMaterial", quiverTipMaterial);
  Field(v, "quiverTipShare", quiverTipShare);
  Field(v, "buttDiameter", buttDiameter);
  Field(v, "tipDiameter", tipDiameter);
  Field(v, "blankSegments", blankSegments);
  Field(v, "guideCount", guideCount);
  Field(v, "guideTemplate", guideTemplate);
  Field(v, "tipRingTemplate", tipRingTemplate);
  Field(v, "defaultLenght", defaultLenght);
}

void Rod::Start() {}
void Rod::Update() {}
void Rod::OnDestroy() {}
void Rod::CheckAssignReel() {}
void Rod::CheckAssignLine() {}
void Rod::CheckAssignFloat() {}
void Rod::CheckAssignHook() {}
void Rod::CheckAssignBait() {}
void Rod::CheckAssignLure() {}
void Rod::CheckAssignWeight() {}
void Rod::CheckAssignFeeder() {}
void Rod::CheckAssignGroundbaitFeeder() {}
void Rod::CalculateLineStrenght() {}
void Rod::CalculateBending() {}
void Rod::AffectDragController() {}
void Rod::FishPointerController() {}
void Rod::BuildFishingRope() {}
void Rod::DestroyFishingRope() {}
void Rod::CreateFishPointer() {}
void Rod::PlayWhooshSound(float) {}
const std::vector<engine::Ref<engine::Transform>>* Rod::GetReelLinePoints() const { return nullptr; }
bool Rod::GetIsFinger() const { return false; }
bool Rod::GetIsOpenBail() const { return false; }
engine::Vector3 Rod::GetStartLinePointPosition() const { return {}; }
std::shared_ptr<PlayerDataManager::PlayerSet> Rod::GetPlayerSet() const { return nullptr; }
FishOnLine* Rod::GetFishOnLine() const { return dynamic_cast<FishOnLine*>(currentFish.get()); }
float Rod::GetBlankLenght() const { return defaultLenght; }
float Rod::TensionForStretch(float) { return 0; }
float Rod::DragPayoutSpeed(float, float) { return 0; }
float Rod::BendWeightForTension(float) { return 0; }
void Rod::BuildBlank() {}
RodRegistry* Rod::GetFishManager() const { return nullptr; }
