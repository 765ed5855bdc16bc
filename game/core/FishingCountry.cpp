// The authored world's records: a country, its locations and their tasks.
#include "game/core/FishingCountry.h"

#include "engine/core/EngineAccess.h"
#include "engine/platform/Localization.h"
#include "game/core/Fish.h"

using engine::Field;
using engine::FieldVisitor;
using Country = FishingCountry;

void Country::LocationTask::Visit(FieldVisitor& v) {
  Field(v, "taskType", taskType);
  Field(v, "taskValue", taskValue);
  // Visited for every kind of task; one without a species has an empty name here and a null
  // pointer.
  Fish::ReferenceField(v, "targetFishSpecies", targetFishSpecies);
}

// A new kind that counts a single species has to be added to this test. TotalWeightAnyFish gives
// false, MinWeightSpeciesFish gives true.
bool Country::LocationTask::IsSpeciesTask() const {
  return taskType == TaskType::TotalSpeciesFish || taskType == TaskType::TotalWeightSpeciesFish ||
         taskType == TaskType::MinWeightSpeciesFish;
}

// The keys are part of the data format. The content loader reads strictly, so a key changed only
// here would make the old one in the files an unknown member.
void Country::Location::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "locationSceneName", locationSceneName);
  Field(v, "locationImage", locationImage);
  Field(v, "descriptionLanguageKey", descriptionLanguageKey);
  Fish::ReferenceListField(v, "fishOnLoctaion", fishOnLoctaion);
  Field(v, "locationTasks", locationTasks);
  Field(v, "fishOnMapWater", fishOnMapWater);
}

void Country::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "countryImage", countryImage);
  Field(v, "countryTasksCompletedLicence", countryTasksCompletedLicence);
  Field(v, "countryUnlockedThisLicence", countryUnlockedThisLicence);
  Field(v, "isVip", isVip);
  Field(v, "licenceGoldPrize", licenceGoldPrize);
  Field(v, "locations", locations);
}

std::string Country::GetTranslateName() const {
  // A country the texts do not know yet keeps its own name: a bare key would be worse to read.
  auto* table = engine::Service<engine::Localization>();
  // With the name "Norway" the key is "Countries/Norway". Without a localization service, or
  // without that key, the result is "Norway".
  std::string key = "Countries/" + name;
  return table && table->HasTranslation(key) ? table->Translate(key) : name;
}

namespace {
// The member pointer selects which string to compare, so both lookups share one loop. The
// comparison is exact, including case, and the lowest index wins among duplicates.
int FirstIndexWith(const std::vector<Country::Location>& locations, std::string Country::Location::*field,
                   std::string_view value) {
  for (size_t i = 0; i < locations.size(); ++i)
    if (locations[i].*field == value) return static_cast<int>(i);
  return -1;
}
}  // namespace

int Country::GetLocationIndexBySceneName(std::string_view sceneName) const {
  return FirstIndexWith(locations, &Location::locationSceneName, sceneName);
}

int Country::GetLocationIndexByLocationName(std::string_view locationName) const {
  return FirstIndexWith(locations, &Location::name, locationName);
}

const Country::Location* Country::LocationAt(int locationIndex) const {
  // With three locations, 0 to 2 pass. The -1 that the index lookups return for no match gives
  // null, so their result can be passed in unchecked.
  if (locationIndex < 0 || static_cast<size_t>(locationIndex) >= locations.size()) return nullptr;
  // Points into the vector: it stays valid only while the country lives and its locations are not
  // added to, removed or reassigned.
  return &locations[static_cast<size_t>(locationIndex)];
}
