#pragma once
// The gamepad's drag display while fishing: the shoulder buttons step the drag by a tenth, without the
// rounding of the on-screen step buttons.
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

class DragPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME("DragPanel")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::ui::Text> ReelDragtext;

  void SetReelDrag(float step);

 private:
  void ShowDrag();
};
