#pragma once
// A small world of our own in place of the authored one, so that each rule shows with a handful of tasks.
//   A: "Lake" (SceneA0): any 2 fish, 1 kg of any fish; "River" (SceneShared): 1 roach, a perch of 2 kg.
//      Completing A grants B.
//   B (VIP): "Pond" (SceneShared, also A's), "Lake" (SceneB1): 3 kg of roach. Grants nothing.
//   A again, later in the list: never found, the first A wins.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/Fish.h"
#include "game/core/GameContent.h"
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {

class WorldTest : public GameCoreTest {
 protected:
  using Country = GameManager::FishingCountry;
  using Task = Country::LocationTask;
  using Type = Task::TaskType;

  void SetUp() override {
    GameCoreTest::SetUp();
    roach = GameContent::Get().FindSpecies("Roach");
    perch = GameContent::Get().FindSpecies("Perch");
    ASSERT_TRUE(roach && perch);
    Country a = MakeCountry("A", "Flags/pl", {{"Lake", "SceneA0", {{Type::TotalAnyFish, 2, nullptr},
                                                                      {Type::TotalWeightAnyFish, 1, nullptr}}},
                                              {"River", "SceneShared", {{Type::TotalSpeciesFish, 1, roach},
                                                                         {Type::MinWeightSpeciesFish, 2, perch}}}});
    a.countryTasksCompletedLicence = "B";
    Country b = MakeCountry("B", "Flags/de", {{"Pond", "SceneShared", {}},
                                              {"Lake", "SceneB1", {{Type::TotalWeightSpeciesFish, 3, roach}}}});
    b.isVip = true;
    b.countryUnlockedThisLicence = "A";
    Country again = MakeCountry("A", "Flags/fr", {{"Elsewhere", "SceneLate", {}}});
    hub->gameFishingCountries = {a, b, again};
    records->playerCountryLicence.clear();
    hub->quickMessageStack.clear();
  }

  struct LocationPlan {
    std::string name, scene;
    std::vector<Task> tasks;
  };
  static Country MakeCountry(std::string name, std::string image, const std::vector<LocationPlan>& locations) {
    Country c;
    c.name = std::move(name);
    c.countryImage = std::move(image);
    for (auto& plan : locations) {
      Country::Location l;
      l.name = plan.name;
      l.locationSceneName = plan.scene;
      l.locationTasks = plan.tasks;
      c.locations.push_back(std::move(l));
    }
    return c;
  }

  const Country& A() const { return hub->gameFishingCountries[0]; }
  const Country& B() const { return hub->gameFishingCountries[1]; }
  void Grant(const Country& c) { records->AddLicence(&c, false); }
  std::vector<float> Progress(const std::string& country, size_t location) {
    auto locations = records->GetLocationProgress(country);
    return location < locations.size() ? locations[location]->taskProgress : std::vector<float>{};
  }
  struct Notice {
    int style;
    std::string text, image;
    bool operator==(const Notice&) const = default;
    friend void PrintTo(const Notice& n, std::ostream* os) {
      *os << "{" << n.style << ", \"" << n.text << "\", \"" << n.image << "\"}";
    }
  };
  std::vector<Notice> TakeNotices() {
    std::vector<Notice> out;
    for (auto& item : hub->quickMessageStack) out.push_back({item.styleIndex, item.contentText, item.contentImage});
    hub->quickMessageStack.clear();
    return out;
  }
  static std::string T(std::string_view key) { return GameManager::GetTranslateText(key); }

  std::shared_ptr<Fish> roach, perch;
};

}  // namespace gamecoretest
