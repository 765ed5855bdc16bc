#pragma once
// A reward button on a screen: watch a rewarded advert for silver coins, or take the one-time reward for
// visiting the game's social page or for rating the game in the store. The button's container shows only
// while its reward can be had.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"

namespace Ostrel::Admob {

class RewardButton : public engine::Component {
 public:
  enum class Type : int32_t { AddsRewards = 0, LikeFacebook = 1, RateApp = 2 };

  ENGINE_TYPE_NAME("RewardButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  Type type = Type::AddsRewards;
  engine::Ref<engine::GameObject> buttonContainer;
  float prize = 50;  // silver coins of the one-time rewards

  void PressButton();

 private:
  // Whether the container should show; nothing when it is not this button's to say.
  bool WantsShown(bool& shown) const;
};

}  // namespace Ostrel::Admob
