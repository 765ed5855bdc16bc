#pragma once
// The arrow over one rod place of a rod support the angler stands at: [0] lays the rod in the hands onto
// the place, [1] takes the place's rod into the hands. Within 5 m of the angler only one shows, the one
// that can act (an empty place and a rod in the hands, or a rod on the place and empty hands); none
// otherwise. It floats just above the place's front rest.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"

class RodPod;

class RodPodDropGetUI : public engine::Component {
 public:
  ENGINE_TYPE_NAME("RodPodDropGetUI")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // [0] put down, [1] take up.
  std::vector<engine::Ref<engine::ui::Image>> arrowActionImage;
  engine::Ref<RodPod> currentRodPod;
  engine::Ref<engine::Transform> currentRodContainer;
  int32_t indexOfRodContiner = 0;

  static constexpr size_t kPutDown = 0, kTakeUp = 1;
  // Arrows show only this near the camera.
  static constexpr float kShowWithin = 5.0f;

  void Setup(RodPod* rodPod, engine::Transform* rodContainer, int indexOfContainer);
  engine::Transform* GetRodContainer() const { return currentRodContainer.get(); }
  // The first arrow that is on, or none; the tutorial points at it.
  engine::ui::Image* GetActiveArrowActionImage() const;
  void DropGetActionButton();

  // Which arrow shows, or none (-1): by the angler's distance to the support, whether the place holds a rod
  // and whether the hands do.
  static int ArrowFor(float distance, bool placeHoldsRod, bool handsHoldRod);

 private:
  void SetArrow(size_t index, bool on);
  bool ArrowOn(size_t index) const;
};
