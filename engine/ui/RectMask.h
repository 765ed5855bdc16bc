#pragma once
// Clips everything under the element to its rectangle on screen: what lies outside is neither drawn nor hit
// by raycasts. Masks inside masks clip to the overlap.
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask final : public Component {
 public:
  ENGINE_TYPE_NAME("RectMask")
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
