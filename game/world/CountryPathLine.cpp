/*
 * Paints the line in its first colour, then asks for the two licences every frame until both are
 * held. From then on the second colour stays and the records are no longer asked.
 */
#include "game/world/CountryPathLine.h"

#include "game/core/PlayerDataManager.h"

using engine::Field;

void CountryPathLine::Visit(engine::FieldVisitor& v) {
  Field(v, "countryToConnectingLine", countryToConnectingLine);
  Field(v, "colorsOfLine", colorsOfLine);
  Field(v, "image", image);
}

// An index past the end of the list changes nothing: with a single colour the line still opens,
// but looks the same.
void CountryPathLine::Colour(size_t index) {
  if (engine::ui::Image* i = image.get(); i && index < colorsOfLine.size()) i->SetColor(colorsOfLine[index]);
}

void CountryPathLine::Start() { Colour(0); }

void CountryPathLine::Update() {
  if (isLicenced) return;
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records || countryToConnectingLine.size() < 2) return;
  if (!records->CheckLicence(countryToConnectingLine[0]) || !records->CheckLicence(countryToConnectingLine[1])) return;
  Colour(1);
  isLicenced = true;
}
