/*
 * Gathers the calls of the engine's and the game's modules into two lists, one that registers
 * component types and one that installs modules into an engine. Registration takes no engine and
 * can run before one exists; installation works on the engine it is handed. Neither list branches
 * or returns a result, so a caller learns nothing here about a module that fails.
 */
#include "app/Components.h"

#include "engine/anim/AnimModule.h"
#include "engine/input/UiInputAdapter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/ui/AdvertPanel.h"
#include "engine/render/Services.h"
#include "engine/render/ui2d/UiRenderer.h"
#include "engine/ui/UiModule.h"
#include "game/core/GameCore.h"
#include "game/fishing/GameFishing.h"
#include "game/fishing/accessories/AccessoriesLibrary.h"
#include "game/fishing/fish/FishComponents.h"
#include "game/online/GameOnline.h"
#include "game/panel/GamePanelLibrary.h"
#include "game/panel/equipment/EquipmentLibrary.h"
#include "game/panel/overlays/OverlaysLibrary.h"
#include "game/panel/repair/RepairLibrary.h"
#include "game/shop/GameShop.h"
#include "game/world/GameWorld.h"
#include "game/settings/GameSettings.h"
#include "game/world/ambient/GameAmbient.h"
#include "game/world/boats/GameBoats.h"
#include "game/world/weather/GameWeather.h"

namespace app {

// Tools that install just some of the modules still call this whole list, because a template or
// scene can name a type from a module they leave out.
void RegisterAllComponents() {
  engine::anim::RegisterComponents();
  engine::ui::RegisterComponents();
  engine::render::RegisterAllComponents();
  engine::physics::RegisterComponents();
  engine::platform::RegisterUiComponents();
  game::core::RegisterComponents();
  game::fishing::RegisterComponents();
  game::panel::RegisterComponents();
  game::panel::equipment::RegisterComponents();
  game::panel::repair::RegisterComponents();
  game::online::RegisterComponents();
  game::fishing::RegisterFishComponents();
  game::fishing::accessories::RegisterComponents();
  game::panel::overlays::RegisterComponents();
  game::shop::RegisterComponents();
  game::world::RegisterComponents();
  game::settings::RegisterComponents();
  game::boats::RegisterComponents();
  game::skyAndWeather::RegisterComponents();
  game::ambient::RegisterComponents();
}

// The calls run in the order written, with the interface module ahead of its renderer, its input
// and the advert panel.
void InstallGameModules(engine::Engine& engine) {
  engine::physics::Install(engine);
  engine::anim::Install(engine);
  engine::ui::Install(engine);
  // The interface on screen and under the devices, and the stand-in adverts' panel on it.
  engine::render::InstallUiRenderer(engine);
  engine::input::InstallUiInput(engine);
  engine::platform::InstallAdvertPanel(engine);
  // No condition guards this call: it runs without --server too. The address reaches the engine
  // through the platform configuration.
  game::online::InstallServerConnection(engine);
}

}  // namespace app
