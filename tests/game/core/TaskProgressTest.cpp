// Licences, counting a catch toward the tasks with its cascade of notices, and personal records.
#include "tests/game/core/WorldFixture.h"

namespace gamecoretest {
namespace {

// Each test drives records (licences, task progress, personal records) directly and then reads
// back two things: the stored progress through Progress and the queued notices through
// TakeNotices. TakeNotices also empties the queue, so a call between steps limits the next check
// to what came after it. The fixture's country A has two locations with two tasks each: location 0
// wants 2 fish and 1 kg of any species, location 1 wants 1 roach and a perch of at least 2 kg.
class TaskProgressTest : public WorldTest {
 protected:
  // Stands in for the running tutorial.
  engine::Component* StartTutorial() {
    // A bare component is enough, because the tests depend only on a tutorial manager being set on
    // the hub, not on what it does.
    auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<engine::Component>();
    hub->SetTutorialManager(tutorial);
    return tutorial;
  }
  // Only species and weight vary between the tests; the other arguments are fixed fillers. Every
  // call makes a new object, which lets the record tests tell two catches apart by pointer.
  std::shared_ptr<PlayerDataManager::CatchFish> Catch(const Fish& fish, float weight) {
    return std::make_shared<PlayerDataManager::CatchFish>(fish, weight, 30, "A", "Lake", "", 100.0);
  }
};

// Progress gets one zero per task: B has no tasks in location 0 and one in location 1, hence the
// empty list and {0}.
TEST_F(TaskProgressTest, AddLicenceAppendsOnceWithZeroProgressAndItsNotice) {
  records->AddLicence(&B(), true);
  ASSERT_EQ(records->playerCountryLicence.size(), 1u);
  EXPECT_EQ(records->playerCountryLicence[0]->countryName, "B");
  EXPECT_EQ(Progress("B", 0), std::vector<float>{});
  EXPECT_EQ(Progress("B", 1), std::vector<float>{0});
  std::string text = T("Messages/ADDED_LICENCE");
  // 9 is the length of the placeholder "<country>", which gives way to the country name.
  text.replace(text.find("<country>"), 9, "B");
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0, text, "Flags/de"}}));

  // Three calls that must stay silent: a licence already held, no country at all, and a new
  // licence with its notice switched off. Only the last adds a record, so the list grows from 1 to
  // 2.
  records->AddLicence(&B(), true);
  records->AddLicence(nullptr, true);
  records->AddLicence(&A(), false);
  EXPECT_EQ(records->playerCountryLicence.size(), 2u);
  EXPECT_EQ(records->playerCountryLicence[1]->countryName, "A");
  EXPECT_TRUE(TakeNotices().empty());
}

// A country counts as licensed if a record exists, or if the account is VIP and the country is a
// VIP one. A passes by its record in both account states, B only with the VIP account, and C and
// the empty name never, since a VIP account does not help with an unknown country.
TEST_F(TaskProgressTest, LicenceCheckByRecordOrByVipAccountInAVipCountry) {
  Grant(A());
  struct Case {
    const char* country;
    bool vipAccount;
    bool held;
  };
  const Case cases[] = {
      {"A", false, true}, {"B", false, false}, {"B", true, true}, {"A", true, true}, {"C", true, false}, {"", true, false},
  };
  for (const Case& c : cases) {
    profile->isVipAccount = c.vipAccount;
    EXPECT_EQ(records->CheckLicence(c.country), c.held) << c.country << (c.vipAccount ? " vip" : "");
  }
  // The VIP gate opens, but without a licence record there is nothing to progress.
  profile->isVipAccount = true;
  EXPECT_TRUE(records->GetLocationProgress("B").empty());
  // CheckLicence lets this through for a VIP account, yet progress is stored in the licence
  // record, and B has none. The call must neither create one nor fail.
  records->AddTaskValue("B", 1, roach.get(), 3.5f);
  EXPECT_TRUE(records->GetLocationProgress("B").empty());
  EXPECT_FALSE(records->CheckTaskCompleted("B", 1, 0));
  EXPECT_TRUE(TakeNotices().empty());
}

// Runs every task kind alone in location 0 of A. The goals are set out of reach, so the progress
// number is the only effect and no notice may appear.
TEST_F(TaskProgressTest, EachTaskKindCountsItsOwnFish) {
  struct Catch {
    bool isRoach;  // else a perch
    float weight;
  };
  struct Case {
    const char* what;
    Type type;
    float value;
    bool roachTask;  // the target species is roach (else perch; any-fish kinds ignore it)
    std::vector<Catch> catches;
    float progress;
  };
  // Weights are rounded to two places fish by fish, before they are added, with exact halves going
  // to the even digit: 0.125 becomes 0.12 and 0.375 becomes 0.38, which sum to 0.5. Minimum-weight
  // tasks do not add up but take the last matching fish, so 1.5 followed by 1.2 leaves 1.2.
  const Case cases[] = {
      {"any fish counts one each", Type::TotalAnyFish, 10, false, {{true, 1}, {false, 2}}, 2},
      {"any weight adds the rounded weight", Type::TotalWeightAnyFish, 10, false, {{true, 0.125f}, {false, 0.375f}}, 0.5f},
      {"weights round to two places", Type::TotalWeightAnyFish, 10, false, {{true, 1.234f}}, 1.23f},
      {"species count: only the species", Type::TotalSpeciesFish, 10, true, {{true, 1}, {false, 1}, {true, 1}}, 2},
      {"species weight: only the species", Type::TotalWeightSpeciesFish, 10, true, {{true, 0.125f}, {false, 3}}, 0.12f},
      {"minimum weight: set by the last fish", Type::MinWeightSpeciesFish, 2, true, {{true, 1.5f}, {true, 1.2f}}, 1.2f},
      {"minimum weight: other species leave it", Type::MinWeightSpeciesFish, 2, true, {{true, 1.5f}, {false, 1.9f}}, 1.5f},
      {"minimum weight: rounded too", Type::MinWeightSpeciesFish, 2, true, {{true, 0.375f}}, 0.38f},
      {"no goal", Type::None, 1, false, {{true, 1}}, 0},
      {"an unknown kind", static_cast<Type>(9), 1, false, {{true, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Country a = A();
    a.locations[0].locationTasks = {{c.type, c.value, c.roachTask ? roach : perch}};
    // The changed country has to be in the hub before Grant, because the licence sizes its
    // progress list from the country's tasks. Clearing the old licences makes each case start
    // again from zero.
    hub->gameFishingCountries[0] = a;
    records->playerCountryLicence.clear();
    Grant(A());
    for (const Catch& f : c.catches) records->AddTaskValue("A", 0, f.isRoach ? roach.get() : perch.get(), f.weight);
    ASSERT_EQ(Progress("A", 0).size(), 1u);
    EXPECT_FLOAT_EQ(Progress("A", 0)[0], c.progress);
    EXPECT_TRUE(TakeNotices().empty());
  }
}

// The goal is inclusive: 1.5 kg falls short of 2, exactly 2.0 kg completes the task. Once complete
// it is frozen, otherwise the 0.4 kg perch would overwrite the 2.0 and reopen it.
TEST_F(TaskProgressTest, MinimumWeightCompletesOnAHeavyEnoughFishAndThenStays) {
  Grant(A());
  records->AddTaskValue("A", 1, perch.get(), 1.5f);
  records->AddTaskValue("A", 1, perch.get(), 2.0f);
  EXPECT_TRUE(records->CheckTaskCompleted("A", 1, 1));
  // Just the task notice, with none for the location, because its roach task is still at 0.
  ASSERT_EQ(TakeNotices().size(), 1u);
  records->AddTaskValue("A", 1, perch.get(), 0.4f);
  EXPECT_EQ(Progress("A", 1), (std::vector<float>{0, 2.0f}));
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(TaskProgressTest, OneCatchCompletingTaskLocationAndCountryQueuesFourNoticesInOrder) {
  Grant(A());
  const std::string task = T("Messages/TASK_COMPLETED") + "\n<color=#00ff00>";
  const std::string locationDone = T("Messages/ALL_TASK_COMPLETED_LOCATION");
  // The first roach brings location 0 to 1 of 2 fish but completes the 1 kg task. The second
  // completes the roach count in location 1, and the 2.5 kg perch completes the minimum weight and
  // with it that location.
  records->AddTaskValue("A", 0, roach.get(), 1.0f);
  records->AddTaskValue("A", 1, roach.get(), 0.3f);
  records->AddTaskValue("A", 1, perch.get(), 2.5f);
  // The third notice has nothing between its colour tags, because a minimum-weight task has an
  // empty description.
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{1, task + "Catch fish of any species: 1.00 kg</color>", ""},
                                                {1, task + "Catch " + roach->GetTranslateName() + ": 1</color>", ""},
                                                {1, task + "</color>", ""},
                                                {1, locationDone, ""}}));
  // The last task of the country.
  records->AddTaskValue("A", 0, perch.get(), 0.4f);
  // The perch is the second fish of location 0, so a single call completes the task, the location
  // and the country, and then grants the next licence. The notices must follow that order, the
  // country one with the flag of A and the licence one with the flag of B.
  std::string countryDone = T("Messages/ALL_TASK_COMPLETED_COUNTRY");
  countryDone.replace(countryDone.find("<country>"), 9, "A");
  std::string licence = T("Messages/ADDED_LICENCE");
  licence.replace(licence.find("<country>"), 9, "B");
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{1, task + "Catch fish of any species: 2</color>", ""},
                                                {1, locationDone, ""},
                                                {2, countryDone, "Flags/pl"},
                                                {0, licence, "Flags/de"}}));
  ASSERT_EQ(records->playerCountryLicence.size(), 2u);
  EXPECT_EQ(records->playerCountryLicence[1]->countryName, "B");
  EXPECT_EQ(Progress("B", 1), std::vector<float>{0});
  // Everything is done: later fish change nothing.
  records->AddTaskValue("A", 0, roach.get(), 5);
  // The weight stays at 1.0 although two more fish were caught, 0.4 kg and 5 kg: a completed task
  // takes no more progress.
  EXPECT_EQ(Progress("A", 0), (std::vector<float>{2, 1.0f}));
  EXPECT_TRUE(TakeNotices().empty());
}

// The second 0.5 kg roach brings the count to 2 and the weight to 1.00 at the same moment. The
// first catch completes nothing, so all three notices belong to the second.
TEST_F(TaskProgressTest, TwoTasksDoneByOneCatchEachGetTheirNoticeBeforeTheLocations) {
  Grant(A());
  records->AddTaskValue("A", 0, roach.get(), 0.5f);
  records->AddTaskValue("A", 0, roach.get(), 0.5f);
  auto notices = TakeNotices();
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].text, T("Messages/TASK_COMPLETED") + "\n<color=#00ff00>Catch fish of any species: 2</color>");
  EXPECT_EQ(notices[1].text, T("Messages/TASK_COMPLETED") + "\n<color=#00ff00>Catch fish of any species: 1.00 kg</color>");
  EXPECT_EQ(notices[2], (Notice{1, T("Messages/ALL_TASK_COMPLETED_LOCATION"), ""}));
}

TEST_F(TaskProgressTest, ACountryWhoseNextLicenceIsHeldGrantsNothingMore) {
  Grant(A());
  Grant(B());
  records->AddTaskValue("A", 1, roach.get(), 0.5f);
  records->AddTaskValue("A", 1, perch.get(), 2);
  records->AddTaskValue("A", 0, perch.get(), 0.5f);
  // Drops the notices from finishing location 1, so that the count below covers the final catch
  // alone.
  TakeNotices();
  records->AddTaskValue("A", 0, perch.get(), 0.5f);
  auto notices = TakeNotices();
  // Two tasks, the location and the country make four. A fifth, for the licence, would mean B had
  // been granted a second time.
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_EQ(notices.back().style, 2);
  EXPECT_EQ(records->playerCountryLicence.size(), 2u);
}

// While a tutorial is set, neither tasks nor records may change. The attempts would all succeed
// otherwise: a 5 kg roach for the tasks, a heavier roach for the existing record and a perch as
// the first of its species.
TEST_F(TaskProgressTest, ATutorialCountsNoTaskAndKeepsTheRecords) {
  Grant(A());
  auto first = Catch(*roach, 0.5f);
  records->CheckAndAddNewPersonalRecord(first);
  StartTutorial();
  records->AddTaskValue("A", 0, roach.get(), 5);
  records->CheckAndAddNewPersonalRecord(Catch(*roach, 1.5f));
  records->CheckAndAddNewPersonalRecord(Catch(*perch, 1.5f));
  EXPECT_EQ(Progress("A", 0), (std::vector<float>{0, 0}));
  ASSERT_EQ(records->GetPlayerPersonalFishRecords().size(), 1u);
  // Compares the pointers, so the record must still be the very catch made before the tutorial
  // began.
  EXPECT_EQ(records->GetPlayerPersonalFishRecords()[0], first);
  EXPECT_TRUE(TakeNotices().empty());
}

// A has locations 0 and 1, so 2 is the first index past the end.
TEST_F(TaskProgressTest, ALocationIndexOutsideTheCountryIsNeverRead) {
  Grant(A());
  for (int index : {2, -1, 100}) {
    records->AddTaskValue("A", index, roach.get(), 1);
    EXPECT_FALSE(records->CheckTaskCompleted("A", index, 0)) << index;
  }
  // Progress lists are extended on demand, but an index outside the country must not make them
  // grow.
  EXPECT_EQ(records->GetLocationProgress("A").size(), 2u);
  EXPECT_EQ(Progress("A", 0), (std::vector<float>{0, 0}));
  // A task beyond the location's list is the empty task: nothing to reach.
  EXPECT_TRUE(records->CheckTaskCompleted("A", 0, 5));
  EXPECT_TRUE(TakeNotices().empty());
}

// An older save holds fewer progress numbers than the location has tasks: the missing ones start at 0
// instead of counting as done.
TEST_F(TaskProgressTest, ShortStoredProgressIsExtendedBeforeCounting) {
  // Built from the name alone and pushed into the list directly, since AddLicence would create
  // full progress lists. The test keeps a shared pointer, so it sees the extension happen in the
  // stored record itself.
  auto stored = std::make_shared<PlayerDataManager::PlayerCountryLicence>("A");
  stored->locations.push_back(std::make_shared<PlayerDataManager::Location>());
  stored->locations[0]->taskProgress = {1};
  records->playerCountryLicence.push_back(stored);

  // The stored 1 counts on to 2 and completes the first task, while the missing second number
  // starts at 0 and becomes 0.5. The absent second location is filled in by the same call.
  records->AddTaskValue("A", 0, roach.get(), 0.5f);
  EXPECT_EQ(stored->locations[0]->taskProgress, (std::vector<float>{2, 0.5f}));
  ASSERT_EQ(stored->locations.size(), 2u);
  EXPECT_EQ(stored->locations[1]->taskProgress, (std::vector<float>{0, 0}));
  auto notices = TakeNotices();
  ASSERT_EQ(notices.size(), 1u) << "the lake is not complete with a task still open";
  EXPECT_EQ(notices[0].style, 1);

  // Brings the weight from 0.5 to 1.0, which completes the second task and now the location: two
  // notices.
  records->AddTaskValue("A", 0, roach.get(), 0.5f);
  EXPECT_EQ(TakeNotices().size(), 2u);
  // A location the save lacks altogether counts from zero too.
  records->AddTaskValue("A", 1, roach.get(), 0.5f);
  EXPECT_EQ(stored->locations[1]->taskProgress, (std::vector<float>{1, 0}));
}

// The save holds more than the country defines: a third number in location 0 and a third location.
// Counting works on the known part, and the surplus 7 and the extra location stay as they were.
TEST_F(TaskProgressTest, StoredProgressIsNeverShortened) {
  auto stored = std::make_shared<PlayerDataManager::PlayerCountryLicence>("A");
  for (auto progress : {std::vector<float>{0, 0, 7}, std::vector<float>{0, 0}, std::vector<float>{}}) {
    stored->locations.push_back(std::make_shared<PlayerDataManager::Location>());
    stored->locations.back()->taskProgress = progress;
  }
  records->playerCountryLicence.push_back(stored);
  records->AddTaskValue("A", 0, roach.get(), 0.5f);
  EXPECT_EQ(stored->locations.size(), 3u);
  EXPECT_EQ(stored->locations[0]->taskProgress, (std::vector<float>{1, 0.5f, 7}));
  EXPECT_EQ(stored->locations[2]->taskProgress, std::vector<float>{});
}

// A task with no species must not match a catch with no fish either, although both pointers are
// null and would compare equal. The weight of 2 is enough to complete all three tasks, so a wrong
// match would show in the notices too.
TEST_F(TaskProgressTest, ASpeciesTaskWithoutItsSpeciesCountsNothing) {
  Country a = A();
  a.locations[0].locationTasks = {{Type::TotalSpeciesFish, 1, nullptr}, {Type::TotalWeightSpeciesFish, 1, nullptr},
                                  {Type::MinWeightSpeciesFish, 0.5f, nullptr}};
  hub->gameFishingCountries[0] = a;
  Grant(A());
  records->AddTaskValue("A", 0, roach.get(), 2);
  records->AddTaskValue("A", 0, nullptr, 2);
  EXPECT_EQ(Progress("A", 0), (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(TakeNotices().empty());
}

// A record is replaced only by a strictly heavier fish of the same species, and a notice comes
// only with a replacement, not with a first record. The notice shows the weight in the player's
// unit: 0.5 kg times 2.2046 is 1.10 LB.
TEST_F(TaskProgressTest, PersonalRecordsKeepTheHeaviestFishItself) {
  using W = PlayerData::UnitWeight;
  struct Step {
    bool isRoach;
    float weight;
    W unit;
    bool replaces;
    std::string notice;  // "" for none
  };
  const Step steps[] = {
      {true, 1.0f, W::KG, true, ""},         // the first of a species: silently
      {true, 2.35f, W::KG, true, "2.35 KG"},  // strictly heavier
      {true, 2.35f, W::KG, false, ""},        // as heavy: nothing
      {true, 1.5f, W::KG, false, ""},         // lighter: nothing
      {false, 0.3f, W::KG, true, ""},         // another species: its first
      {false, 0.5f, W::LB, true, "1.10 LB"},
  };
  std::shared_ptr<PlayerDataManager::CatchFish> roachRecord, perchRecord;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.weight));
    profile->unitWeight = s.unit;
    auto fish = Catch(s.isRoach ? *roach : *perch, s.weight);
    records->CheckAndAddNewPersonalRecord(fish);
    // Refers to the expected holder for this species. It moves on only when the step replaces the
    // record, so after a lighter or equal fish the check still asks for the earlier catch.
    auto& record = s.isRoach ? roachRecord : perchRecord;
    if (s.replaces) record = fish;
    EXPECT_EQ(records->CheckIsInFishRecord(fish.get()), s.replaces);
    EXPECT_TRUE(records->CheckIsInFishRecord(record.get()));
    auto notices = TakeNotices();
    if (s.notice.empty()) {
      EXPECT_TRUE(notices.empty());
    } else {
      EXPECT_EQ(notices, (std::vector<Notice>{{4, s.notice, (s.isRoach ? roach : perch)->icon}}));
    }
  }
  // The roach record came first; sorting puts the heavier first, in the live list itself.
  const auto& live = records->GetPlayerPersonalFishRecords();
  EXPECT_EQ(live, (std::vector<std::shared_ptr<PlayerDataManager::CatchFish>>{roachRecord, perchRecord}));
  // Changes the weight in place from 2.35 to 0.1, below the perch's 0.5. Before that, insertion
  // order and weight order were the same, and a sort that did nothing would have passed.
  records->playerPersonalFishRecords[0]->weight = 0.1f;
  const auto& sorted = records->GetPersonalFishRecordsSortByWeight();
  EXPECT_EQ(&sorted, &live);
  EXPECT_EQ(sorted, (std::vector<std::shared_ptr<PlayerDataManager::CatchFish>>{perchRecord, roachRecord}));
  // An equal record is not the record.
  PlayerDataManager::CatchFish copy = *perchRecord;
  // The copy has the same species and weight but another address, and the lookup goes by identity.
  EXPECT_FALSE(records->CheckIsInFishRecord(&copy));
}

// Building from a country makes one location per country location with a zero per task, while
// building from a name leaves the locations empty.
TEST_F(TaskProgressTest, LicenceRecordsAndTheirCopies) {
  PlayerDataManager::PlayerCountryLicence made(A());
  ASSERT_EQ(made.locations.size(), 2u);
  EXPECT_EQ(made.locations[1]->taskProgress, (std::vector<float>{0, 0}));
  made.locations[0]->taskProgress = {1, 0.5f};
  PlayerDataManager::PlayerCountryLicence copy(made);
  EXPECT_EQ(copy.countryName, "A");
  EXPECT_EQ(copy.locations[0]->taskProgress, (std::vector<float>{1, 0.5f}));
  // The copy owns its own Location objects; if they were shared, progress counted on one licence
  // would show up in the other.
  EXPECT_NE(copy.locations[0], made.locations[0]);
  EXPECT_EQ(PlayerDataManager::Location(3).taskProgress, (std::vector<float>{0, 0, 0}));
  // A negative count has to be caught before it sizes the vector, where it would turn into a huge
  // unsigned number.
  EXPECT_TRUE(PlayerDataManager::Location(-1).taskProgress.empty());
  EXPECT_TRUE(PlayerDataManager::PlayerCountryLicence("B").locations.empty());
}

}  // namespace
}  // namespace gamecoretest
