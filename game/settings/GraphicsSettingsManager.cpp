/*
 * Takes a quality choice through four steps: check the index, store it in the profile, apply it
 * through the player records, repaint the buttons. Opening the page runs only the last step.
 */
#include "game/settings/GraphicsSettingsManager.h"

#include "engine/render/Renderer.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

using engine::Field;

namespace Ostrel::settings {

void GraphicsSettingsManager::Visit(engine::FieldVisitor& v) {
  Field(v, "buttonsColor", buttonsColor);
  Field(v, "GraphicsQualityButtons", GraphicsQualityButtons);
}

void GraphicsSettingsManager::Awake() {
  RegisterHandler("SetGraphicsQuality", [this](const engine::MessageArg& a) { SetGraphicsQuality(a.intParameter); });
}

int GraphicsSettingsManager::CurrentQualityLevel() const {
  // The final -1 means that no level is known; ShowGroup takes it as no selection and leaves the
  // whole group in the normal colour.
  if (auto* renderer = engine::render::Renderer::Get()) return renderer->quality();
  return playerData ? static_cast<int>(playerData->graphicsQuality) : -1;
}

void GraphicsSettingsManager::SetGraphicsQuality(int buttonIndex) {
  if (!playerData || buttonIndex < 0 || buttonIndex >= kQualityLevels) return;
  playerData->graphicsQuality = static_cast<PlayerData::GraphicsQuality>(buttonIndex);
  // Applies the master volume again too; both come from the profile.
  if (PlayerDataManager* records = PlayerDataManager::instance()) records->AffectPlayerSettings();
  // Has to follow the apply step: the repaint asks the renderer for its level, not the profile.
  GetSetGraphicsQuality();
}

void GraphicsSettingsManager::GetSetGraphicsQuality() { ShowGroup(GraphicsQualityButtons, CurrentQualityLevel()); }

}  // namespace Ostrel::settings
