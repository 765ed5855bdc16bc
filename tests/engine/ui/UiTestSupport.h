#pragma once
// A headless engine with the interface installed, and quick ways to build a screen: canvases at 1920x1080
// (one canvas unit per pixel) and rectangles given by their lower-left corner and size in screen pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  enginetest::TestEngine eng;
  engine::ui::UiSystem* ui = nullptr;
  engine::ui::EventSystem* events = nullptr;
  engine::ui::ScriptedUiInput* input = nullptr;

  void SetUp() override {
    engine::anim::RegisterComponents();
    engine::ui::RegisterComponents();
    engine::anim::Install(*eng.engine);
    engine::ui::Install(*eng.engine);
    ui = eng->GetService<engine::ui::UiSystem>();
    events = eng->GetService<engine::ui::EventSystem>();
    input = &events->scriptedInput();
  }

  engine::GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* g = engine::GameObject::Create(name);
    g->AddComponent<engine::ui::RectTransform>();
    auto* c = g->AddComponent<engine::ui::Canvas>();
    c->SetSortingOrder(sortingOrder);
    return g;
  }

  // A rectangle with its lower-left corner at (x, y) of its parent's rectangle, pivot in that corner.
  engine::GameObject* Box(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                           bool image = true) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* r = g->AddComponent<engine::ui::RectTransform>();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta({w, h});
    r->SetAnchoredPosition({x, y});
    if (image) g->AddComponent<engine::ui::Image>();
    return g;
  }

  void Frame() { eng.Step(); }
  void Move(engine::Vector2 p, int frames = 1) {
    input->MoveTo(p);
    for (int i = 0; i < frames; ++i) Frame();
  }
  void Press(engine::Vector2 p) {
    input->Press(p);
    Frame();
  }
  void Release() {
    input->Release();
    Frame();
  }
  void Lift() {
    input->Lift();
    Frame();
  }
  engine::GameObject* HitAt(engine::Vector2 p) {
    ui->Refresh();
    return ui->Raycast(p).gameObject;
  }
};

// Keeps a shared log of "object:event" lines.
class Noter : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void Note(const char* what) {
    if (log) log->push_back(gameObject()->name() + ":" + what);
  }
};

// Writes the taps it gets. It handles no drag, so a drag over it goes to its parents.
class TapRecorder : public Noter,
                    public engine::ui::IPointerEnterHandler,
                    public engine::ui::IPointerExitHandler,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler,
                    public engine::ui::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME("UiTestTapRecorder")
  void OnPointerEnter(engine::ui::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(engine::ui::PointerEventData&) override { Note("exit"); }
  void OnPointerDown(engine::ui::PointerEventData&) override { Note("down"); }
  void OnPointerUp(engine::ui::PointerEventData&) override { Note("up"); }
  void OnPointerClick(engine::ui::PointerEventData&) override { Note("click"); }
};

// Writes every pointer event it gets, drags included.
class Recorder : public TapRecorder,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
 public:
  ENGINE_TYPE_NAME("UiTestRecorder")
  std::function<void(engine::ui::PointerEventData&)> onBeginDrag, onDrag;
  void OnBeginDrag(engine::ui::PointerEventData& e) override {
    Note("begin-drag");
    if (onBeginDrag) onBeginDrag(e);
  }
  void OnDrag(engine::ui::PointerEventData& e) override {
    Note("drag");
    if (onDrag) onDrag(e);
  }
  void OnEndDrag(engine::ui::PointerEventData&) override { Note("end-drag"); }
};

// A place to drop on: writes its enters, exits and drops.
class DropRecorder : public Noter,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler,
                     public engine::ui::IDropHandler {
 public:
  ENGINE_TYPE_NAME("UiTestDropRecorder")
  void OnPointerEnter(engine::ui::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(engine::ui::PointerEventData&) override { Note("exit"); }
  void OnDrop(engine::ui::PointerEventData&) override { Note("drop"); }
};

inline std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

}  // namespace uitest
