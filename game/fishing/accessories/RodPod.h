#pragma once
// A rod support on the bank (a rod pod of several places or a bank stick of one): a fixed number of rod
// places, each with a bite-alarm place in front of it. Standing behind it and facing it, the angler lays
// the rod from the hand onto a free place and takes a rod back into the hand, by the arrows shown over the
// places; a cast rod that lies there keeps fishing. A bite alarm dropped on an alarm place signals the bites
// of the rod on the paired place. The support wears a little once, when it is placed, and breaks at 0.
//
// Its removal (by its widget, by its item's deletion, by wear, or dragged back over the accessory window)
// takes its rods and alarms with it and leaves no list naming it: the angler's stand-near list, the placed
// accessories.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/accessories/AccessoryDropItem.h"
#include "game/panel/equipment/AccessoryLinks.h"

class EquipmentDropItemTarget;
class GamePanel;
class Rod;
class RodPodDropGetUI;
class RodSupportInfoUI;
class Signalizer;
namespace Ostrel::player {
class PlayerManager;
class PlayerAccessoryManager;
}  // namespace Ostrel::player

class RodPod : public engine::Component, public RodPodSignalizerLink {
 public:
  using ItemPtr = std::shared_ptr<PlayerDataManager::PlayerItem>;

  ENGINE_TYPE_NAME("RodPod")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Ref<GamePanel> gamePanel;
  // One per place: where a rod put down lies, the place's front rest (hidden while an alarm sits there; the
  // arrow shows over it), and where the place's alarm sits.
  std::vector<engine::Ref<engine::Transform>> rodContainer;
  std::vector<engine::Ref<engine::render::MeshRenderer>> frontRodHandle;
  std::vector<engine::Ref<engine::Transform>> signalizerContainer;
  // One entry per place, replaced, never added or removed.
  std::vector<engine::Ref<Rod>> currentRod;
  std::vector<engine::Ref<Signalizer>> currentSignalizer;
  std::vector<engine::Ref<EquipmentDropItemTarget>> signalizerGhosts;
  std::vector<engine::Ref<RodPodDropGetUI>> currentDropGetUI;
  engine::Ref<RodSupportInfoUI> currentSupportInfoUI;
  // The angler is in reach and faces the support; recomputed every frame.
  bool isValidAngle = false;

  // Reach: strictly nearer than this, horizontally.
  static constexpr float kReach = 2.5f;

  const std::vector<engine::Ref<Rod>>& GetRodsList() const { return currentRod; }
  const std::vector<engine::Ref<Signalizer>>& GetSignalizersList() const { return currentSignalizer; }
  size_t PlaceCount() const { return currentRod.size(); }
  ItemPtr GetPlayerItem() const;
  AccessoryDropItem* GetAccessoryDropItem() const { return accessoryDropItem.get(); }

  void DropRod(int index);
  void GetRod(int index);
  // RodPodSignalizerLink.
  void AssignSignalizer(const ItemPtr& item, int index) override;
  void DestroySignalizer(int index);
  // Takes every placed alarm of that item id off, on every support.
  static void CheckIsSignalizerIsOutAndDestroy(std::string_view itemId);
  void RefreshRodHandle();
  void DestroyRodSupport();
  bool IsBeingRemoved() const { return removing_; }

  void ShowRodDropGetButtons();
  void DestroyRodDropGetButtons();
  bool CheckIsUIDropGetForRodContainer(const engine::Transform* anchor) const;

  // The reach rule of a support, as numbers: the angler's mode allows it, he is strictly nearer than 2.5 m
  // horizontally, and both face the direction from him to the support (height left out) within 45 degrees.
  static bool InReach(bool modeAllows, engine::Vector3 anglerPosition, engine::Vector3 anglerForward,
                      engine::Vector3 supportPosition, engine::Vector3 supportForward);

  // The angler whose reach the support measures.
  Ostrel::player::PlayerManager* Angler() const;

 private:
  Ostrel::player::PlayerAccessoryManager* Placement() const;
  void SignalizerGhosts();
  void ReachTest();
  void SupportWidget();
  void DestroyGhosts();
  void DestroySupportWidget();
  // Rods lying on the support (and one still being taken from it): their fish let go, their sets free.
  void ReleaseRods();
  bool AccessoryWindowShows(StoreManager::ItemType kind) const;

  engine::Ref<AccessoryDropItem> accessoryDropItem;
  bool removing_ = false;
};
