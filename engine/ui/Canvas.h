#pragma once
// A screen-space canvas: the root of an interface tree, drawn over the world in order of its sorting order.
// It scales canvas units to screen pixels from a reference resolution, matching the screen's width, its
// height or a blend of the two (0 = width, 1 = height, as a logarithmic blend).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine::ui {

class Canvas final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  ENGINE_TYPE_NAME("Canvas")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // A canvas inside another draws in its parent's order unless it overrides the sorting.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v);
  // Pointer raycasts look at this canvas (an on-screen overlay that only shows things may turn it off).
  bool raycasts() const { return raycasts_; }
  void SetRaycasts(bool v);

  ScaleMode scaleMode() const { return scaleMode_; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  float matchWidthOrHeight() const { return match_; }
  void SetScaling(ScaleMode mode, Vector2 referenceResolution, float matchWidthOrHeight, float constantScale = 1);
  // Canvas units per screen pixel for the current screen.
  float scaleFactor() const;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels to the canvas's own units (origin at its lower-left corner) and back.
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 canvas) const;

  // Called by the interface system for a root canvas: covers the screen at the current scale.
  void FitScreen(Vector2 screenSize);
  // FitScreen for the current screen, when this is an enabled root canvas.
  void Refit();

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  bool raycasts_ = true;
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1920, 1080};
  float match_ = 0;
  float constantScale_ = 1;
  bool registered_ = false;
};

}  // namespace engine::ui
