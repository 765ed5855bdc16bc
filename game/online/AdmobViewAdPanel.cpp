/*
 * Runs a label's countdown on unscaled time and, on the frame it reaches zero, asks the Admob
 * instance for the interstitial and destroys its own object.
 */
#include "game/online/AdmobViewAdPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/online/Admob.h"

using engine::Field;

namespace Ostrel::Admob {

void ViewAdPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "loadingAdText", loadingAdText);
  Field(v, "toShowTimer", toShowTimer);
  Field(v, "loadingAdLocalization", loadingAdLocalization);
}

// Replaces the translation key with its text, so the key is gone once this has run.
void ViewAdPanel::Start() { loadingAdLocalization = GameManager::GetTranslateText(loadingAdLocalization); }

std::string ViewAdPanel::CountdownText(float secondsLeft) const {
  // nearbyint rounds in the default mode: to nearest, halves to even.
  return loadingAdLocalization + " " + std::to_string(static_cast<int>(std::nearbyint(secondsLeft)));
}

void ViewAdPanel::Update() {
  // Clamped so that a 1 s frame with 0.1 s left shows 0, not -1.
  toShowTimer = std::max(0.0f, toShowTimer - engine::Time::unscaledDeltaTime());
  if (engine::ui::Text* text = loadingAdText.get()) text->SetText(CountdownText(toShowTimer));
  if (toShowTimer > 0) return;
  if (Admob* admob = Admob::Instance()) admob->ShowInterstitialAd();
  engine::Destroy(gameObject());
}

}  // namespace Ostrel::Admob
