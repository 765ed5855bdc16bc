/*
 * Shows a desktop advert as a panel and passes its button presses back to the advert service.
 * InstallAdvertPanel hands the service a presenter, which builds a panel from a template on Open,
 * forwards each Countdown to it and destroys it on Close. The panel's text and close button follow
 * those countdown calls, while its ring reads the service's remaining time in every Update. If no
 * panel could be built, the presenter presses close itself once that is allowed.
 */
#include "engine/platform/ui/AdvertPanel.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void AdvertPanel::Visit(FieldVisitor& v) {
  Field(v, "title", title_);
  Field(v, "countdown", countdown_);
  Field(v, "timer", timer_);
  Field(v, "closeButton", close_);
  Field(v, "advertButton", advert_);
  Field(v, "interstitialTitle", interstitialTitle_);
  Field(v, "rewardedTitle", rewardedTitle_);
}

// Call once per panel, since each call adds listeners. The service must outlive the panel, which
// keeps a plain pointer to it. `seconds_` holds the full length that Update divides by.
void AdvertPanel::Open(DesktopAdverts& adverts, Advert::Kind kind, const std::string& unitId) {
  adverts_ = &adverts;
  seconds_ = adverts.script(kind).showSeconds;
  if (auto* t = title()) t->SetText(kind == Advert::Kind::Rewarded ? rewardedTitle_ : interstitialTitle_);
  // A template cannot say that an image is filled: its "type" member names the component's own type.
  if (auto* ring = timer()) ring->SetType(ui::Image::Type::Filled);
  DesktopAdverts* service = &adverts;
  if (auto* b = closeButton()) {
    // Stays off until ShowCountdown is told that closing is available.
    b->SetInteractable(false);
    b->onClick.AddListener([service] { service->PressClose(); });
  }
  if (auto* b = advertButton()) b->onClick.AddListener([service] { service->PressAdvert(); });
  Log::Dev("adverts: the panel shows {} advert {}", kind == Advert::Kind::Rewarded ? "rewarded" : "interstitial", unitId);
}

void AdvertPanel::ShowCountdown(int secondsLeft, bool closeAvailable) {
  if (auto* t = countdown()) t->SetText(std::to_string(std::max(0, secondsLeft)));
  if (auto* ring = timer()) ring->gameObject()->SetActive(!closeAvailable);
  ui::Button* b = closeButton();
  // Once the button is on, later calls stop here, so the selection is moved to it a single time
  // and not pulled back on each call.
  if (!b || !closeAvailable || b->interactable()) return;
  b->SetInteractable(true);
  if (auto* events = ui::EventSystem::current()) events->SetSelectedGameObject(b->gameObject());
}

void AdvertPanel::Update() {
  ui::Image* ring = timer();
  if (!ring || !adverts_) return;
  const DesktopAdverts::Showing* s = adverts_->showing();
  // The negated comparison rejects zero, negative and NaN lengths before the division.
  if (!s || !(seconds_ > 0)) return;
  // With 5 seconds in all and 2 left, the ring is filled to 0.4.
  ring->SetFillAmount(static_cast<float>(s->secondsLeft / seconds_));
}

namespace {

// What the stand-in sees: it makes the panel from its template when an advert opens and destroys it when
// the advert closes.
class AdvertPanelPresenter final : public AdvertPanelView {
 public:
  AdvertPanelPresenter(DesktopAdverts& adverts, std::string templateName)
      : adverts_(adverts), template_(std::move(templateName)) {}

  void Open(Advert::Kind kind, const std::string& unitId) override {
    // Removes a panel still up from an earlier advert, so at most one exists. If the steps below
    // fail, `panel_` stays empty and Countdown takes its fallback.
    Close();
    GameObject* root = Instantiate(template_);
    AdvertPanel* panel = root ? root->GetComponentInChildren<AdvertPanel>() : nullptr;
    if (!panel) {
      Log::Error("adverts: the panel template \"{}\" {}; the advert closes itself when its countdown ends", template_,
                 root ? "has no AdvertPanel" : "cannot be made");
      // The template was made but lacks the component, so its objects are removed and not left on
      // screen.
      if (root) Destroy(root);
      return;
    }
    // A scene load while the advert shows must not take the panel with it.
    DontDestroyOnLoad(root);
    panel->Open(adverts_, kind, unitId);
    panel_ = panel;
    if (auto* ui = ui::UiSystem::current()) ui->ForceRebuild();
  }

  void Countdown(int secondsLeft, bool closeAvailable) override {
    if (AdvertPanel* p = panel_.get()) {
      p->ShowCountdown(secondsLeft, closeAvailable);
      return;
    }
    // No panel, so no close button: nobody could end the advert but the advert itself.
    if (closeAvailable) adverts_.PressClose();
  }

  void Close() override {
    if (AdvertPanel* p = panel_.get()) Destroy(p->gameObject());
    panel_.reset();
  }

 private:
  DesktopAdverts& adverts_;
  std::string template_;
  Ref<AdvertPanel> panel_;
};

}  // namespace

namespace platform {

void RegisterUiComponents() { ComponentRegistry::Global().Register<AdvertPanel>(); }

// Both services are checked before anything is changed, so a false return leaves the adverts as
// they were. The presenter refers back to the service that takes ownership of it.
bool InstallAdvertPanel(Engine& engine, std::string templateName) {
  auto* adverts = engine.GetService<DesktopAdverts>();
  if (!adverts || !engine.GetService<ui::UiSystem>()) {
    Log::Warn("adverts: no panel, as the {} is not installed", adverts ? "interface" : "desktop stand-in");
    return false;
  }
  adverts->AttachPanel(std::make_unique<AdvertPanelPresenter>(*adverts, std::move(templateName)));
  // Set only after the presenter is attached, because from here on an advert needs a PressClose,
  // from the button or from the presenter's fallback.
  for (Advert::Kind kind : {Advert::Kind::Interstitial, Advert::Kind::Rewarded}) adverts->script(kind).closeByItself = false;
  return true;
}

}  // namespace platform
}  // namespace engine
