#include "app/Components.h"

#include "engine/anim/AnimModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/ui/AdvertPanel.h"
#include "engine/render/Services.h"
#include "engine/ui/UiModule.h"
#include "game/core/GameCore.h"
#include "game/online/GameOnline.h"

namespace app {

void RegisterAllComponents() {
  engine::anim::RegisterComponents();
  engine::ui::RegisterComponents();
  engine::render::RegisterAllComponents();
  engine::physics::RegisterComponents();
  engine::platform::RegisterUiComponents();
  game::core::RegisterComponents();
  game::online::RegisterComponents();
}

}  // namespace app
