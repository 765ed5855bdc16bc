#pragma once
// What the angler, the rod and its tackle call in parts of the game that sit beside or above them: the
// fish manager and the fish (game/fishing/fish), the game panel, boats and the tutorial. Each of those
// components implements its link; the callers reach it through an authored or found component and do
// nothing while it is absent.
#include <cstdint>
#include <optional>

#include "engine/math/Vector.h"
#include "game/core/GameSounds.h"
#include "game/core/StoreManager.h"

namespace engine {
class Component;
}

class Rod;

// The scene's fish manager: bites are chosen for registered rods only. A rod registers when it starts and
// leaves when it is destroyed; the list never holds a rod twice.
class RodRegistry {
 public:
  virtual ~RodRegistry() = default;
  virtual void AddRodToList(Rod* rod) = 0;
  virtual void SubRodToList(Rod* rod) = 0;
};

// The fish as the rod and its tackle read it. The fish component implements it, so its own stage type can
// be this one (`using FishStage = FishOnLine::FishStage;`).
class FishOnLine {
 public:
  enum class FishStage : int32_t {
    Create = 0,     // swimming to the offer
    Bite = 1,       // holding the offer
    IsCatch = 2,    // hooked, fighting
    ToDestroy = 3,  // escaped or let go
    Jump = 4,       // never set
    Get = 5,        // being landed
    HandHeld = 6,   // in the angler's hand
    PutToNet = 7,   // going into a keep net
  };
  virtual ~FishOnLine() = default;
  virtual FishStage GetFishStageOnLine() const = 0;
  // Hooked or further on: the fish is on the line and no longer just biting.
  static bool IsHookedOrLater(FishStage stage) {
    return stage == FishStage::IsCatch || stage == FishStage::Jump || stage == FishStage::Get ||
           stage == FishStage::HandHeld || stage == FishStage::PutToNet;
  }
};

// The on-screen distance marker of a hooked fish, made by the rod under the game panel.
class FishMarkerLink {
 public:
  virtual ~FishMarkerLink() = default;
  virtual void SetCurrentRod(Rod* rod) = 0;
};

// The keep net that a landed fish is put into: its widget shows the new catch and it wears by the fish's
// weight.
class KeepNetLink {
 public:
  virtual ~KeepNetLink() = default;
  virtual void RefreshNetInfo() = 0;
  virtual void SubConditionAndDestroy(float fishWeight) = 0;
};

// A boat the angler stands in.
class BoatLink {
 public:
  enum class BoatType : int32_t { AutoSwim = 0, ThroleControl = 1, FullControll = 2 };
  virtual ~BoatLink() = default;
  virtual BoatType GetBoatType() const = 0;
  // The angler steers rather than fishes.
  virtual bool IsPlayerControlBoat() const = 0;
  // The move stick: x steering, y throttle; the angler writes it every frame.
  virtual engine::Vector2 GetPlayerInputValue() const = 0;
  virtual void SetPlayerInputValue(engine::Vector2 value) = 0;
};

// The location's heads-up game panel, as the angler and the tackle call it.
class GamePanelLink {
 public:
  virtual ~GamePanelLink() = default;
  // The kind of the set slot open in the equipment window (`currentEquipmentItemSelect`), or none.
  virtual std::optional<StoreManager::ItemType> GetCurrentEquipmentItemSelectType() const = 0;
  // The accessory window is open (`currentAccessoryItemSelect`).
  virtual bool HasCurrentAccessoryItemSelect() const = 0;
  // The boat the angler stands in (`currentBoat`), or none.
  virtual BoatLink* GetCurrentBoat() const = 0;
  // Index 0 to 2; -1 deselects. Choosing the selected set again deselects it outside a tutorial.
  virtual void SelectPlayerSet(int index) = 0;
  virtual void OpenAccessoryWindow() = 0;
  virtual void RefreshAccessorySelectItems() = 0;
  // One set slot's button (9: groundbait), or every one with -1.
  virtual void RefreshSetItemButtonByIndex(int index) = 0;
  virtual void RefreshSetItemsButtons(int index) = 0;
};

// The tutorial's gates that the angler and the reel ask while a tutorial runs; true means blocked.
class TutorialGates {
 public:
  virtual ~TutorialGates() = default;
  virtual bool CheckIsBlockedWalking() const = 0;
  virtual bool CheckIsBlockedReeling() const = 0;
};

// The game panel as the fishing controller, the cast and the camera call it: the bite signal, the set check
// before a cast, the accessory window's kind and the interface sounds (played through the panel's sound
// player). The panel component implements it beside GamePanelLink.
class FishingPanelLink {
 public:
  virtual ~FishingPanelLink() = default;
  // The bite signal at a biting fish; it applies the bite-text setting and the rule for rods with a float.
  virtual void ShowFishBiteSignal(engine::Component* fish) = 0;
  virtual void DestroyFishBiteSignal() = 0;
  // False while a shown slot of the selected set other than groundbait is empty.
  virtual bool CheckIsValidSetItems() const = 0;
  // The empty slots blink.
  virtual void SignalizeInvalidItemSet() = 0;
  // The kind of the accessory window open (`currentAccessoryItemSelect`), or none.
  virtual std::optional<StoreManager::ItemType> GetCurrentAccessoryItemSelectType() const = 0;
  virtual void PlayOneShot(GameSounds::Clips clip, float volume) = 0;
};

// The reel controls of the touch-input canvas: the reel wheel (a rotary touch control on the reel crank) and
// the press-to-reel button. Each widget implements its link.
class ReelWheelLink {
 public:
  virtual ~ReelWheelLink() = default;
  // The wheel's smoothed angular velocity, in turns a second; the reeling speed of the wheel control.
  virtual float GetSmoothedAngularVelocity() const = 0;
};

class ReelingButtonLink {
 public:
  virtual ~ReelingButtonLink() = default;
  virtual bool IsReelingButtonPress() const = 0;
};
