#pragma once
// The slingshot's band. A finger pressed on it pulls it sideways on the screen (it keeps the height and
// depth where it was grabbed): the pull's length from its rest is the shot power and aims the slingshot.
// Let go, it springs back at 25 times the power per second and shoots when it is home. The finger is read
// after the frame's animation, where the band shows. The elastic, when
// authored, runs from the prong tips to the band wherever the band is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/render/LineRenderer.h"

class Slingshot;

class SlingshotDragBone : public engine::Component {
 public:
  ENGINE_TYPE_NAME("SlingshotDragBone")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  engine::Ref<Slingshot> currentSlingshot;
  engine::Ref<engine::render::LineRenderer> elastic;
  // The elastic's two fixed ends (the prong tips).
  std::vector<engine::Ref<engine::Transform>> elasticEnds;
  float shootPower = 0;
  // Released and springing back.
  bool isShot = false;

  bool IsHeld() const { return held_; }
  engine::Vector3 RestLocalPosition() const { return restLocalPosition_; }

  // The pointer's three moments on the band.
  void OnBeginDrag(engine::Vector2 pointer);
  void OnDrag(engine::Vector2 pointer);
  void OnEndDrag();

 private:
  void ReadPointer();
  bool PointerOnBand(engine::Vector2 pointer) const;
  void SpringBack();

  engine::Vector3 screenPoint_;
  engine::Vector3 offset_;
  engine::Vector3 restLocalPosition_;
  bool held_ = false;
};
