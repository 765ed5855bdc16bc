#pragma once
// Quick ways to build a screen of the interface in tests: a canvas made for 1920 x 1080, and rectangles given
// by their lower-left corner and size in their parent's rectangle (canvas units).
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Geometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uibuild {

inline engine::GameObject* Canvas(int sortingOrder = 0) {
  auto* g = engine::GameObject::Create("Canvas");
  g->AddComponent<engine::ui::RectTransform>();
  g->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
  return g;
}

inline engine::GameObject* Box(engine::GameObject* parent, engine::Rect r, const char* name = "Box") {
  auto* g = engine::GameObject::Create(name);
  g->transform()->SetParent(parent->transform(), false);
  auto* rt = g->AddComponent<engine::ui::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({r.width, r.height});
  rt->SetAnchoredPosition({r.x, r.y});
  return g;
}

inline engine::ui::Image* Image(engine::GameObject* parent, engine::Rect r, engine::Color c, const char* name = "Image") {
  auto* img = Box(parent, r, name)->AddComponent<engine::ui::Image>();
  img->SetColor(c);
  return img;
}

}  // namespace uibuild
