#pragma once
// The interface's screen: the canvases, the layout of their trees, the draw order of their graphics and
// pointer raycasts over them.
//
// The layout and the draw list are rebuilt when something changed: an interface component's value, an
// element enabled or disabled, a transform moved, re-parented or re-ordered. The check runs once a frame, in
// step 7 before the picture is drawn; the event system in step 1 rebuilds first only when an interface
// setter has marked a change since (RefreshIfDirty). Code that must see a change at once calls
// ForceRebuild.
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Geometry.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/FontMetrics.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;
class LayoutController;

struct UiRaycastHit {
  GameObject* gameObject = nullptr;  // valid for the current call only
  Graphic* graphic = nullptr;
  int depth = -1;  // place in the draw list; higher is drawn later, on top
  int sortingOrder = 0;
  Vector2 screenPosition;
  explicit operator bool() const { return gameObject != nullptr; }
};

class UiSystem final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Layout; }
  UiSystem();
  ~UiSystem() override;
  static UiSystem* current();
  // Marks the running engine's interface for a rebuild (a no-op without one).
  static void Dirty();

  Vector2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 size);

  // Text measurement: a fixed advance until a renderer installs its fonts' metrics.
  const FontMetrics& fontMetrics() const { return *metrics_; }
  void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics);

  // Root canvases in the order they were enabled.
  std::vector<Canvas*> canvases() const;
  // The top visible root canvas: active, enabled, with a group alpha above 0; the highest sorting order wins,
  // then the one enabled last. Panels open on it.
  Canvas* ActiveCanvas() const;

  void Refresh();
  void RefreshIfDirty();
  void ForceRebuild();
  bool dirty() const { return dirty_; }
  // Changes with every layout pass along an axis; 0 outside of one.
  uint64_t layoutStamp() const { return inLayout_ ? layoutStamp_ : 0; }

  // Every drawn graphic in drawing order (later ones on top).
  struct DrawEntry {
    Graphic* graphic = nullptr;  // empty once the graphic was disabled since the rebuild
    Rect rect;                   // screen bounds
    Affine2D toLocal;            // screen to the graphic's plane, for rotated ones
    Rect localRect;
    Rect clip;
    bool clipped = false;
    bool axisAligned = true;
    bool raycastable = false;    // raycast target, groups block raycasts and have alpha, canvas takes raycasts
    int sortingOrder = 0;
  };
  const std::vector<DrawEntry>& drawList() const { return draw_; }

  // The top-most graphic under a screen point that takes raycasts.
  UiRaycastHit Raycast(Vector2 screen) const;
  // Every one, top-most first.
  std::vector<UiRaycastHit> RaycastAll(Vector2 screen) const;
  bool IsPointOverUi(Vector2 screen) const { return static_cast<bool>(Raycast(screen)); }

  // Registries kept by the components themselves.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddSelectable(Selectable* s);
  void RemoveSelectable(Selectable* s);
  std::vector<Selectable*> selectables() const;
  void AddLayoutController(Component* c);
  void RemoveLayoutController(Component* c);
  // A graphic leaving the screen: its draw entry empties at once.
  void Forget(Graphic* g);

  void Render() override { Refresh(); }

 private:
  struct Watch {
    const Transform* transform;
    uint64_t version;
    size_t children;
    bool active;
  };
  bool Changed() const;
  static bool Hits(const DrawEntry& e, Vector2 p);
  void Rebuild();
  void Layout();
  struct Context;
  void Walk(GameObject* g, const Context& parent);
  // What an interface component is, by its dynamic type, worked out once per type.
  enum Kind : uint8_t { kRect = 1, kGraphic = 2, kGroup = 4, kMask = 8, kCanvas = 16, kSelectable = 32 };
  uint8_t KindOf(const Component* c);
  std::vector<std::pair<const std::type_info*, uint8_t>> kinds_;
  std::vector<std::pair<Selectable*, bool>> visitedSelectables_;
  std::vector<Graphic*> graphicsOfObject_;  // the walk's list of one object's graphics
  bool WatchMatches(const Transform* t, size_t& index) const;

  Vector2 screenSize_{1920, 1080};
  std::shared_ptr<const FontMetrics> metrics_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Selectable>> selectables_;
  std::vector<Ref<Component>> layoutControllers_;
  std::vector<DrawEntry> draw_;
  std::vector<Watch> watch_;
  bool dirty_ = true;
  bool hasOverrideSorting_ = false;
  uint64_t layoutStamp_ = 0;
  bool inLayout_ = false;
};

}  // namespace engine::ui
