#pragma once
// The settings screen of the menu: four tabs (language, gameplay, graphics, sound), each a page of its own
// that shows the profile's values when it becomes visible. The screen opens on the language tab every time.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

class SoundsManagerUI;

namespace Ostrel::settings {

class SettingsManager : public engine::Component {
 public:
  enum class Category : int32_t { Language = 0, Gameplay = 1, Graphics = 2, Sounds = 3 };
  static constexpr float kTabClickVolume = 0.2f;

  ENGINE_TYPE_NAME("SettingsManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  Category category = Category::Language;
  std::vector<engine::Ref<engine::ui::Text>> categoryButtonsText;  // one label per category
  std::vector<engine::Ref<engine::GameObject>> containers;         // one page per category
  std::vector<engine::Color> categoryButtonTextColor;              // [0] normal, [1] selected label
  engine::Ref<SoundsManagerUI> soundsManagerUI;

  // Hides every other page (a hidden gameplay, graphics or sound page saves the profile), shows the page of
  // `index` and plays the tab sound. An index without a page changes nothing.
  void SelectCategory(int index);

 private:
  void PaintLabel(int index, int colorIndex);
};

}  // namespace Ostrel::settings
