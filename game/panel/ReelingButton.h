#pragma once
// The reel button of the press-to-reel control: reels while held, with step buttons for the reeling speed
// and the drag. Both settings live in the profile (0 to 1, saved with it); the step buttons leave them at
// exact tenths.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"
#include "game/fishing/FishingLinks.h"

class ReelingButton : public engine::Component, public ReelingButtonLink {
 public:
  ENGINE_TYPE_NAME("ReelingButton")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The reel button is held; the fishing controller's reeling reads it.
  bool isReelingButtonPress = false;
  engine::Ref<engine::ui::Text> ReelingSpeedtext;
  engine::Ref<engine::ui::Text> ReelDragtext;

  bool IsReelingButtonPress() const override { return isReelingButtonPress; }
  void ReelingPressDown() { isReelingButtonPress = true; }
  void ReelingPressUp() { isReelingButtonPress = false; }
  void SetReelSpeed(float step);
  void SetReelDrag(float step);

  // value + step kept in 0..1, then to one decimal place with halves to the even tenth.
  static float StepToTenth(float value, float step);
  // The value x 100 without decimals and a per-cent sign: 0.5 shows as "50%".
  static std::string PercentText(float value);

 private:
  void ShowTexts();
};
