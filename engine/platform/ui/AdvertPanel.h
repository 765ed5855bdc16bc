#pragma once
// The full-screen panel of the desktop stand-in's adverts (DesktopAdverts): made from the template
// "Engine/AdvertPanel" on its own canvas above every other while an advert shows, with the advert (pressing
// it counts as a click on the advert), a countdown on real time with a ring that empties, and a close
// button that comes on when the countdown ends and is then selected, so Return or the gamepad's south
// button closes the advert too. It goes on counting at time scale 0, as the stand-in's clock is real time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/platform/Adverts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;

class AdvertPanel final : public Component {
 public:
  ENGINE_TYPE_NAME("AdvertPanel")
  void Visit(FieldVisitor& v) override;
  void Update() override;

  // Shows an advert of the service's: the buttons press the service's close and advert.
  void Open(DesktopAdverts& adverts, Advert::Kind kind, const std::string& unitId);
  // Whole seconds left; the close button comes on with `closeAvailable`.
  void ShowCountdown(int secondsLeft, bool closeAvailable);

  ui::Text* title() const { return title_.get(); }
  ui::Text* countdown() const { return countdown_.get(); }
  ui::Image* timer() const { return timer_.get(); }
  ui::Button* closeButton() const { return close_.get(); }
  ui::Button* advertButton() const { return advert_.get(); }

 private:
  Ref<ui::Text> title_, countdown_;
  Ref<ui::Image> timer_;
  Ref<ui::Button> close_, advert_;
  std::string interstitialTitle_ = "Advertisement";
  std::string rewardedTitle_ = "Watch to the end for your reward";
  DesktopAdverts* adverts_ = nullptr;
  double seconds_ = 0;  // the whole countdown, for the ring
};

namespace platform {

// The panel's component type, by name (once per program; again is harmless).
void RegisterUiComponents();

// Attaches the panel to the engine's desktop stand-in adverts, and from then on their adverts wait for the
// close button instead of closing themselves (Script::closeByItself turns false for both kinds). False, and
// nothing changes, without the stand-in or the interface. Should the template be missing when an advert
// opens, that advert closes itself at the end of its countdown, as it would with no panel at all.
bool InstallAdvertPanel(Engine& engine, std::string templateName = "Engine/AdvertPanel");

}  // namespace platform
}  // namespace engine
