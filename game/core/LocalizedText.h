#pragma once
// Puts the translation of an authored key into the Text on its object whenever the object is shown, so the
// fixed labels of scenes and templates read in the player's language.
#include <string>

#include "engine/core/Component.h"

class LocalizedText : public engine::Component {
 public:
  ENGINE_TYPE_NAME("LocalizedText")
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  // Puts the key's translation in the current language into the label again (after a language change).
  void Refresh();

  std::string key;
};
