#pragma once
// A keep net on the water by the bank. Its item holds the fish kept in it (the catch panel fills it and
// refuses a fish that would overload it). While the angler stands within its reach and faces it the net is
// at hand: its widget shows and the catch panel offers to keep a landed fish in it. Every fish that swims in
// wears it by the fish's weight; a net whose item is worn out, or no longer the player's, leaves the bank
// and takes no more fish.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/FishingLinks.h"

class AccessoryDropItem;
class FishNetInfoUI;
class GamePanel;

class FishNet : public engine::Component, public KeepNetLink {
 public:
  ENGINE_TYPE_NAME("FishNet")
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Ref<AccessoryDropItem> accessoryDropItem;
  engine::Ref<GamePanel> gamePanel;
  engine::Ref<FishNetInfoUI> currentFishNetInfoUI;

  // Reach: strictly nearer than this, horizontally.
  static constexpr float kReach = 3.0f;
  // The reach rule of a net, as numbers: the mode allows it, strictly nearer than 3 m horizontally, and both
  // face the direction from the angler to the net measured in 3D (the height difference counts).
  static bool InReach(bool modeAllows, engine::Vector3 anglerPosition, engine::Vector3 anglerForward,
                      engine::Vector3 netPosition, engine::Vector3 netForward);

  std::shared_ptr<PlayerDataManager::PlayerItem> GetPlayerItem() const;
  // The angler is in reach this frame and the catch panel was told so.
  bool IsAtHand() const { return atHand_; }

  // KeepNetLink: the fish that reached the net.
  void RefreshNetInfo() override;
  void SubConditionAndDestroy(float fishWeight) override;

 private:
  bool AnglerInReach() const;
  // The widget shows; the catch panel is told of the net when it is at hand, and that it is not otherwise.
  void ShowNetInfo(bool atHand);
  void HideNetInfo();
  void TellCatchPanel(bool atHand);
  // Off the bank: its item is gone.
  void RemoveFromBank();
  bool atHand_ = false;
  bool removed_ = false;
};
