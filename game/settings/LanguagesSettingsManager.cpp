/*
 * Switches the translation table's language and marks the matching icon with a text colour and a
 * border frame. Opening the page looks up the current language and marks it; a press goes through
 * SelectLanguage, which changes the table, refreshes the labels and then uses the same marking
 * step. One index serves both the table's list and languageIcons, so the two have to be in the
 * same order. currentSelectedLanguage remembers the marked icon, so that only this one has to be
 * returned to normal.
 */
#include "game/settings/LanguagesSettingsManager.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalizedText.h"

using engine::Field;

namespace Ostrel::settings {

void LanguagesSettingsManager::LanguageIcons::Visit(engine::FieldVisitor& v) {
  Field(v, "languageName", languageName);
  Field(v, "flagImage", flagImage);
  Field(v, "languageNameText", languageNameText);
}

void LanguagesSettingsManager::LanguageIcons::SetLanguageNameTextColor(engine::Color color) {
  if (engine::ui::Text* text = languageNameText.get()) text->SetColor(color);
}

void LanguagesSettingsManager::Visit(engine::FieldVisitor& v) {
  Field(v, "currentBorderFlag", currentBorderFlag);
  Field(v, "languageNameColors", languageNameColors);
  Field(v, "languageIcons", languageIcons);
}

void LanguagesSettingsManager::Awake() {
  RegisterHandler("SelectLanguage", [this](const engine::MessageArg& a) { SelectLanguage(a.intParameter); });
}

void LanguagesSettingsManager::OnEnable() { AffectLanguageOnFlags(GetCurrentLocLanguageIndex()); }

int LanguagesSettingsManager::GetCurrentLocLanguageIndex() const {
  auto* table = engine::Service<engine::Localization>();
  if (!table) return 0;
  const auto& list = table->languages();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].code == table->currentCode()) return static_cast<int>(i);
  return 0;
}

void LanguagesSettingsManager::AffectLanguageOnFlags(int languageIndex) {
  // Checked against the icons, not the table: when a language has no icon, the previous mark stays
  // where it is.
  if (languageIndex < 0 || static_cast<size_t>(languageIndex) >= languageIcons.size()) return;
  // White stands in for a missing entry, so a short colour list is not read past its end.
  auto color = [this](size_t i) { return i < languageNameColors.size() ? languageNameColors[i] : engine::Color::white(); };
  // The old icon is reset before the new one is painted. When both are the same icon, the selected
  // colour is written last and remains.
  if (currentSelectedLanguage >= 0 && static_cast<size_t>(currentSelectedLanguage) < languageIcons.size())
    languageIcons[static_cast<size_t>(currentSelectedLanguage)].SetLanguageNameTextColor(color(0));
  currentSelectedLanguage = languageIndex;
  languageIcons[static_cast<size_t>(languageIndex)].SetLanguageNameTextColor(color(1));
  SetBorderImage();
}

void LanguagesSettingsManager::SetBorderImage() {
  engine::GameObject* frame = currentBorderFlag.get();
  if (!frame || currentSelectedLanguage < 0 || static_cast<size_t>(currentSelectedLanguage) >= languageIcons.size())
    return;
  engine::ui::Image* flag = languageIcons[static_cast<size_t>(currentSelectedLanguage)].flagImage.get();
  if (!flag) return;
  // The frame has to hang under the flag before it is moved to zero, because the positions set
  // below are relative to the parent.
  frame->transform()->SetParent(flag->transform(), false);
  // At zero from the flag: for an interface frame that is its anchored position.
  if (auto* rect = frame->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition({0, 0});
  else frame->transform()->SetLocalPosition(engine::Vector3::zero());
}

void LanguagesSettingsManager::SelectLanguage(int languageIndex) {
  auto* table = engine::Service<engine::Localization>();
  if (!table || languageIndex < 0 || static_cast<size_t>(languageIndex) >= table->languages().size()) return;
  // A refused switch ends here, so the labels and the mark stay with the language still in use.
  if (!table->SetLanguage(table->languages()[static_cast<size_t>(languageIndex)].code)) return;
  // The authored labels take their text when they are shown; those on screen now are shown again.
  for (LocalizedText* label : engine::FindObjectsOfType<LocalizedText>()) label->Refresh();
  AffectLanguageOnFlags(languageIndex);
}

}  // namespace Ostrel::settings
