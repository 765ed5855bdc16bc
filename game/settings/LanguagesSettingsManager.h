#pragma once
// The language page: one icon per language of the translation table, in the table's order. Choosing one
// switches the table's language, which the table remembers on its own; this page saves nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Ostrel::settings {

class LanguagesSettingsManager : public engine::Component {
 public:
  struct LanguageIcons {
    std::string languageName;
    engine::Ref<engine::ui::Image> flagImage;
    engine::Ref<engine::ui::Text> languageNameText;
    void Visit(engine::FieldVisitor& v);
    void SetLanguageNameTextColor(engine::Color color);
  };

  ENGINE_TYPE_NAME("LanguagesSettingsManager")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  engine::Ref<engine::GameObject> currentBorderFlag;
  std::vector<engine::Color> languageNameColors;  // [0] normal, [1] selected
  // The marked icon's index; -1 before any is marked.
  int currentSelectedLanguage = -1;
  std::vector<LanguageIcons> languageIcons;

  // Switches the table to its language at that index and marks the icon; every translated label on screen
  // reads in the new language at once. An index outside the table's list changes nothing.
  void SelectLanguage(int languageIndex);
  // The current language's index in the table's list; 0 when it is not there.
  int GetCurrentLocLanguageIndex() const;
  void AffectLanguageOnFlags(int languageIndex);
  // Puts the frame under the marked icon's flag.
  void SetBorderImage();
};

}  // namespace Ostrel::settings
