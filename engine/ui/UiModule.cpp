/*
 * Connects the interface library to the engine at start-up. RegisterComponents makes the component
 * types known and binds their animatable properties by type and property name, through small
 * templates that wrap typed getters and setters. Install adds the services, filling the sprite
 * registry from the data directory when a sprite file is there.
 */
#include "engine/ui/UiModule.h"

#include <filesystem>

#include "engine/anim/PropertyBindings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Wraps typed accessors in functions that take a plain Component. The static_cast is unchecked, so
// T must be the class that goes by the name `type`; a wrong pairing would be undefined behaviour.
template <class T>
void Bind(const char* type, const char* property, float (*get)(T*), void (*set)(T*, float)) {
  anim::PropertyBinding b;
  b.get = [get](Component* c) { return get(static_cast<T*>(c)); };
  b.set = [set](Component* c, float v) { set(static_cast<T*>(c), v); };
  anim::PropertyBindings::Global().Add(type, property, std::move(b));
}

// Binds each channel on its own. A setter reads the whole colour, replaces one channel and writes
// it back, so curves for different channels do not overwrite each other.
template <class T>
void BindColor(const char* type) {
  Bind<T>(type, "color.r", [](T* g) { return g->color().r; }, [](T* g, float v) { auto c = g->color(); c.r = v; g->SetColor(c); });
  Bind<T>(type, "color.g", [](T* g) { return g->color().g; }, [](T* g, float v) { auto c = g->color(); c.g = v; g->SetColor(c); });
  Bind<T>(type, "color.b", [](T* g) { return g->color().b; }, [](T* g, float v) { auto c = g->color(); c.b = v; g->SetColor(c); });
  Bind<T>(type, "color.a", [](T* g) { return g->color().a; }, [](T* g, float v) { auto c = g->color(); c.a = v; g->SetColor(c); });
}

void RegisterBindings() {
  using RT = RectTransform;
  // The setters for position and size compare first, so a curve that holds its value does not call
  // into the RectTransform at every sample.
  Bind<RT>("RectTransform", "anchoredPosition.x", [](RT* r) { return r->anchoredPosition().x; },
           [](RT* r, float v) { auto p = r->anchoredPosition(); if (p.x != v) { p.x = v; r->SetAnchoredPosition(p); } });
  Bind<RT>("RectTransform", "anchoredPosition.y", [](RT* r) { return r->anchoredPosition().y; },
           [](RT* r, float v) { auto p = r->anchoredPosition(); if (p.y != v) { p.y = v; r->SetAnchoredPosition(p); } });
  Bind<RT>("RectTransform", "sizeDelta.x", [](RT* r) { return r->sizeDelta().x; },
           [](RT* r, float v) { auto s = r->sizeDelta(); if (s.x != v) { s.x = v; r->SetSizeDelta(s); } });
  Bind<RT>("RectTransform", "sizeDelta.y", [](RT* r) { return r->sizeDelta().y; },
           [](RT* r, float v) { auto s = r->sizeDelta(); if (s.y != v) { s.y = v; r->SetSizeDelta(s); } });
  Bind<CanvasGroup>("CanvasGroup", "alpha", [](CanvasGroup* g) { return g->alpha(); },
                    [](CanvasGroup* g, float v) { g->SetAlpha(v); });
  Bind<Image>("Image", "fillAmount", [](Image* i) { return i->fillAmount(); }, [](Image* i, float v) { i->SetFillAmount(v); });
  BindColor<Image>("Image");
  BindColor<Text>("Text");
}

}  // namespace

void RegisterComponents() {
  auto& r = ComponentRegistry::Global();
  r.Register<RectTransform>();
  r.Register<Canvas>();
  r.Register<CanvasGroup>();
  r.Register<Image>();
  r.Register<Text>();
  r.Register<RectMask>();
  r.Register<LayoutElement>();
  r.Register<HorizontalLayoutGroup>();
  r.Register<VerticalLayoutGroup>();
  r.Register<GridLayoutGroup>();
  r.Register<ContentSizeFitter>();
  r.Register<Selectable>();
  r.Register<Button>();
  r.Register<Toggle>();
  r.Register<ToggleGroup>();
  r.Register<Slider>();
  r.Register<ScrollRect>();
  r.Register<Panel>();
  // Runs on every call, so calling this function twice adds the same type and property pairs
  // again.
  RegisterBindings();
}

// Each service is added only when the engine has none of its type, so one installed beforehand is
// kept and a second call adds nothing.
void Install(Engine& engine) {
  if (!engine.GetService<SpriteRegistry>()) {
    auto sprites = std::make_unique<SpriteRegistry>();
    if (!engine.dataDir().empty()) {
      std::string file = engine.DataPath("sprites.json");
      std::error_code ec;
      // The error_code overload does not throw; a path that cannot be checked counts as having no
      // file, and Load is skipped.
      if (std::filesystem::exists(file, ec)) sprites->Load(file);
    }
    // Added even when no file was loaded, so that later lookups of the service find a registry.
    engine.AddService(std::move(sprites));
  }
  if (!engine.GetService<UiSystem>()) engine.AddService(std::make_unique<UiSystem>());
  if (!engine.GetService<EventSystem>()) engine.AddService(std::make_unique<EventSystem>());
}

}  // namespace engine::ui
