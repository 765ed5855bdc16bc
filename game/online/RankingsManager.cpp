/*
 * Fills three scrolling lists with rows cloned from a template. The personal tab reads the
 * device's own records as soon as it is enabled; the two global tabs send a request through
 * ServerManager and are filled later, when its answer handler finds them active. Both record tabs
 * share PersonalRecordItem, the global one by building a temporary catch from the server's data.
 * The shared base clones the rows and rewinds the list, and old rows are cleared before new ones
 * are made.
 */
#include "game/online/RankingsManager.h"

#include "engine/core/Log.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/StoreManager.h"
#include "game/online/ServerManager.h"

using engine::Field;

namespace Ostrel::rankings {

void PersonalRecordItem::Visit(engine::FieldVisitor& v) {
  Field(v, "fishNameText", fishNameText);
  Field(v, "fishWeightText", fishWeightText);
  Field(v, "baitText", baitText);
  Field(v, "LocationText", LocationText);
  Field(v, "dateText", dateText);
  Field(v, "fishIconImage", fishIconImage);
  Field(v, "baitImage", baitImage);
  Field(v, "isNewImage", isNewImage);
  Field(v, "playerShowNameAndFlag", playerShowNameAndFlag);
  Field(v, "background", background);
  Field(v, "isOwnColor", isOwnColor);
}

// The catch comes by non-const reference because the row clears its isNew mark: for a personal
// record that changes the stored catch, for a global one a local of FillGlobalRecords.
void PersonalRecordItem::Setup(PlayerDataManager::CatchFish& fish, const std::string& playerId,
                               const std::string& playerName, const std::string& playerCountryCode) {
  GameManager* hub = GameManager::Instance();
  std::shared_ptr<Fish> species = fish.GetGameFish();
  if (engine::ui::Text* t = fishNameText.get()) t->SetText(species ? species->GetTranslateName() : "");
  if (engine::ui::Text* t = fishWeightText.get(); t && hub) t->SetText(hub->ConvertWeight(fish.weight, "F2"));
  std::shared_ptr<GameItem> bait;
  if (StoreManager* store = StoreManager::instance()) {
    // A catch keeps one id for bait or lure, so the baits are searched first and the lures only if
    // that gives nothing with a name. An item with an empty name counts as not found, and both
    // bait elements are then hidden.
    bait = store->FindGameItem(StoreManager::ItemType::Bait, fish.baitOrLureUniqueId);
    if (!bait || bait->name.empty()) bait = store->FindGameItem(StoreManager::ItemType::Lure, fish.baitOrLureUniqueId);
  }
  bool hasBait = bait && !bait->name.empty();
  if (engine::ui::Text* t = baitText.get()) {
    t->gameObject()->SetActive(hasBait);
    if (hasBait) t->SetText(bait->languageKeyName.empty() ? bait->name : GameManager::GetTranslateText(bait->languageKeyName));
  }
  if (engine::ui::Image* i = baitImage.get()) {
    i->gameObject()->SetActive(hasBait);
    if (hasBait) i->SetSprite(bait->icon);
  }
  // Where and when come from the server for a global record: shown as written.
  if (engine::ui::Text* t = LocationText.get())
    t->SetText(engine::ui::RichText::Escape(fish.country.substr(0, 64)) + " - " + engine::ui::RichText::Escape(fish.location.substr(0, 64)));
  if (engine::ui::Text* t = dateText.get()) t->SetText(GameManager::GetDateFromUnixTime(fish.catchDate));
  engine::Log::Dev("fish.catchDate: {}", fish.catchDate);
  if (engine::ui::Image* i = fishIconImage.get(); i && species) i->SetSprite(species->icon);
  if (engine::GameObject* mark = isNewImage.get()) {
    mark->SetActive(fish.isNew);
    // The marker shows once; the next save keeps the cleared mark.
    fish.isNew = false;
  }
  // A row without the name-and-flag element skips the own-row colour too, even when a background
  // is linked.
  if (auto* flag = playerShowNameAndFlag.get()) {
    flag->Setup(playerName, playerCountryCode);
    ServerManager* server = ServerManager::Instance();
    if (engine::ui::Image* bg = background.get(); bg && server && playerId == server->GetPlayerId()) bg->SetColor(isOwnColor);
  }
}

void GlobalRankingItem::Visit(engine::FieldVisitor& v) {
  Field(v, "PositionNoText", PositionNoText);
  Field(v, "playerShowTextFlag", playerShowTextFlag);
  Field(v, "TotalFishText", TotalFishText);
  Field(v, "TotalFishWeightText", TotalFishWeightText);
  Field(v, "SummaryText", SummaryText);
  Field(v, "background", background);
}

// Three fish of 7.5 kg in total average 2.5; a count of 0 gives 0 instead of a division by zero.
float GlobalRankingItem::AverageWeight(const ServerDataStructures::GlobalRankingData& d) {
  return d.TOTAL_FISH > 0 ? d.TOTAL_FISH_WEIGHT / static_cast<float>(d.TOTAL_FISH) : 0.0f;
}

void GlobalRankingItem::Setup(const ServerDataStructures::GlobalRankingData& d, engine::Transform* contentRanking) {
  GameManager* hub = GameManager::Instance();
  // With a null contentRanking the position text is left alone; FillGlobalRanking passes null and
  // writes its own number afterwards.
  if (engine::ui::Text* t = PositionNoText.get(); t && contentRanking)
    t->SetText(std::to_string(contentRanking->childCount()));
  if (engine::ui::Text* t = TotalFishText.get()) t->SetText(std::to_string(d.TOTAL_FISH));
  if (engine::ui::Text* t = TotalFishWeightText.get(); t && hub) t->SetText(hub->ConvertWeight(d.TOTAL_FISH_WEIGHT, "F2"));
  if (auto* flag = playerShowTextFlag.get()) flag->Setup(d.PLAYER_NAME, d.PLAYER_COUNTRY_CODE);
  if (engine::ui::Text* t = SummaryText.get()) t->SetText(GameManager::FormatNumber(AverageWeight(d), "F1"));
}

void RecordsTab::Visit(engine::FieldVisitor& v) {
  Field(v, "rowTemplate", rowTemplate);
  Field(v, "container", container);
  Field(v, "scrollRect", scrollRect);
}

// Clones the template under the container and returns the clone's Row component. A clone without
// that component is destroyed again, so no blank row stays in the list; callers get null and must
// skip the row.
template <class Row>
Row* RecordsTab::MakeRow() {
  const engine::Template* t = rowTemplate.Get();
  if (!t || !container.get()) {
    engine::Log::Error("{}: no row template \"{}\" or no container", gameObject()->name(), rowTemplate.name);
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*t, container.get());
  Row* row = g ? g->GetComponent<Row>() : nullptr;
  if (!row && g) engine::Destroy(g);
  return row;
}

void RecordsTab::ScrollToStart(bool vertical) {
  engine::Transform* c = container.get();
  engine::ui::ScrollRect* s = scrollRect.get();
  // A list of two children or fewer is left where it is. Rows cleared in this frame still count as
  // children here.
  if (!c || !s || c->childCount() <= 2) return;
  if (vertical) s->SetVerticalNormalizedPosition(1);
  else StartCoroutine(GameManager::HorizontalScrollSetToZero(s));
}

void PersonalRecords::OnEnable() { ShowPlayerPersonalRecordsFish(); }

void PersonalRecords::ShowPlayerPersonalRecordsFish() {
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records) return;
  const auto& list = records->GetPersonalFishRecordsSortByWeight();
  if (list.empty()) return;
  GameManager::ClearContent(container.get());
  for (const auto& fish : list)
    if (fish)
      if (auto* row = MakeRow<PersonalRecordItem>()) row->Setup(*fish, "", "", "");
  ScrollToStart(false);
}

void GlobalRecords::OnEnable() {
  if (ServerManager* server = ServerManager::Instance()) server->GetFishRecords();
}

void GlobalRecords::FillGlobalRecords(const std::vector<ServerDataStructures::FishRecordData>& records) {
  GameManager* hub = GameManager::Instance();
  if (records.empty() || !hub) return;
  GameManager::ClearContent(container.get());
  for (const auto& r : records) {
    // FISH_ID is used directly as an index into GameFish, so it must lie between 0 and size - 1
    // and its slot must be filled. With 40 species, ids -1 and 40 are skipped and the remaining
    // records still show.
    if (r.FISH_ID < 0 || static_cast<size_t>(r.FISH_ID) >= hub->GameFish.size() || !hub->GameFish[static_cast<size_t>(r.FISH_ID)]) {
      engine::Log::Warn("global records: species {} is not in the game; its record is not shown", r.FISH_ID);
      continue;
    }
    PlayerDataManager::CatchFish fish(*hub->GameFish[static_cast<size_t>(r.FISH_ID)], r.FISH_WEIGHT, 0, r.COUNTRY_NAME,
                                      r.LOCATION_NAME, r.BAIT_UNIQUEID, r.TIME);
    // Every world record is a fresh record: the "new" mark belongs to the player's own records only.
    fish.isNew = false;
    if (auto* row = MakeRow<PersonalRecordItem>()) row->Setup(fish, r.PLAYER_ID, r.PLAYER_NAME, r.COUNTRY_CODE);
  }
  ScrollToStart(false);
}

void GlobalRanking::Visit(engine::FieldVisitor& v) {
  RecordsTab::Visit(v);
  Field(v, "isOwnerColor", isOwnerColor);
}

void GlobalRanking::OnEnable() {
  // Clearing already on enable keeps the rows of the last visit from showing while the answer is
  // on its way.
  GameManager::ClearContent(container.get());
  if (ServerManager* server = ServerManager::Instance()) server->GetGlobalRanking(0, 100);
}

void GlobalRanking::FillGlobalRanking(const std::vector<ServerDataStructures::GlobalRankingData>& rows) {
  GameManager::ClearContent(container.get());
  ServerManager* server = ServerManager::Instance();
  std::string me = server ? server->GetPlayerId() : std::string();
  // Rows destroyed above still count as children until the frame ends: number the new ones by themselves.
  size_t position = 0;
  for (const auto& d : rows) {
    auto* row = MakeRow<GlobalRankingItem>();
    // A row that could not be made takes no number, so the places shown run 1, 2, 3 without a gap.
    if (!row) continue;
    row->Setup(d, nullptr);
    ++position;
    if (engine::ui::Text* t = row->PositionNoText.get()) t->SetText(std::to_string(position));
    if (engine::ui::Image* bg = row->background.get(); bg && d.PLAYER_ID == me) bg->SetColor(isOwnerColor);
  }
  ScrollToStart(true);
}

}  // namespace Ostrel::rankings
