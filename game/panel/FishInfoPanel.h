#pragma once
// The catch panel, shown while the angler holds a landed fish: the species, its weight, length and the
// experience it is worth, and up to five stars for its size against the species' largest. It records the
// catch against the personal records and a running tournament, and offers one action at a time: into a
// keep net in reach, released over water, or dropped. The action pays the experience; keeping also puts
// the fish into the net's list and the player's totals and reports it to the server. A panel whose action
// was taken takes no other.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"

class FishController;
class GamePanel;
namespace Ostrel::player {
class PlayerFishingManager;
}

class FishInfoPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishInfoPanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  engine::Ref<FishController> currentFish;
  engine::Ref<Ostrel::player::PlayerFishingManager> playerFishingManager;
  engine::Ref<engine::ui::Image> fishIconImage;
  engine::Ref<engine::ui::Text> fishNameText;
  engine::Ref<engine::GameObject> starsContainer;
  std::vector<engine::Ref<engine::ui::Image>> starImage;
  engine::Ref<engine::ui::Text> fishWeightText;
  engine::Ref<engine::ui::Text> fishLenghtText;
  engine::Ref<engine::ui::Text> fishExpText;
  // [0] drop, [1] release, [2] into the keep net.
  std::vector<engine::Ref<engine::ui::Button>> OptionButton;
  engine::Ref<engine::anim::Animator> animator;
  engine::Color maxStarColor;
  // The keep net in reach (its inventory item and its object), or none.
  std::shared_ptr<PlayerDataManager::PlayerItem> currentFishNet;
  engine::Ref<engine::Transform> currentFishNetTransform;
  engine::Ref<GamePanel> gamePanel;
  bool isButtonPressed = false;
  std::shared_ptr<PlayerDataManager::CatchFish> catchFish;

  static constexpr size_t kDrop = 0, kRelease = 1, kKeep = 2;

  void Setup(FishController* fish, Ostrel::player::PlayerFishingManager* fishingManager, GamePanel* panel);
  // The keep net calls this while the angler is in its reach, and with none when he leaves it.
  void IsFishNet(std::shared_ptr<PlayerDataManager::PlayerItem> playerItem, engine::Transform* fishNetTransform);
  // The closing animation follows; its event destroys the panel.
  void Hide();
  void Destroy();
  // The star sequence; an event of the panel's showing animation starts it.
  void GenerateStars();
  void DropButton();
  void GoAwayButton();
  void PutToFishNetButton();

  // The experience a fish is worth: its species' experience per kilogram times its weight in single
  // precision, halves to the even whole number, plus one.
  static int CatchExperience(float expPerKg, float weight);
  // Stars for a fish of `weight` of a species whose largest is `maxWeight`, with `starImages` star pictures:
  // the share of the largest times the pictures, halves to the even whole number, at most five and never
  // more than there are pictures. A species whose largest is 0 gives one star (a fish was caught).
  static int StarCount(float weight, float maxWeight, size_t starImages);

 private:
  engine::Coroutine StarSequence();
  void SetOption(size_t index, bool on);
  bool OptionOn(size_t index) const;
  int Experience() const;
  bool hiding_ = false;
};
