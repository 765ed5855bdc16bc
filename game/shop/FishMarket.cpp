/*
 * Lets the player pick a keep net, look through its fish and sell them. Start makes an entry for
 * each equipped net and selects the first; selecting a net rebuilds the fish rows and shows the
 * first fish. Row presses and swipes end in ShowFish, which fills the texts, swaps the model,
 * replays the stars and sets up the single-sale button. The sell buttons call back into OnSellFish
 * and OnSellAllFish, which take fish out of the net's own CatchFishList and then bring rows,
 * prices and weights into line with it.
 */
#include "game/shop/FishMarket.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Format.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/fishing/fish/FishLWR.h"
#include "game/panel/SoundsManagerUI.h"
#include "game/shop/SellButton.h"
#include "game/shop/ScreenRows.h"
#include "game/shop/ViewCarousel.h"

using engine::Field;

namespace Ostrel::market {

namespace {

// The translated species name, or the name stored with the catch when the species is not found, so
// that a row is never left without its label.
std::string SpeciesName(const PlayerDataManager::CatchFish& fish) {
  std::shared_ptr<Fish> species = fish.GetGameFish();
  return species ? species->GetTranslateName() : fish.fishName;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Entries and rows

void FishMarketNetItem::Visit(engine::FieldVisitor& v) {
  // The visitor gets the string, not the member, as the field's name. playerItem and fishMarket
  // are left out because the market sets them when it makes the entry.
  Field(v, "netInfoText", netInfoText);
  Field(v, "itemImage", itemImage);
  Field(v, "isSelectedImage", isSelectedImage);
  Field(v, "capacityProgressImage", capacityProgressImage);
}
void FishMarketNetItem::Awake() { RegisterHandler("Select", [this] { Select(); }); }
void FishMarketNetItem::Start() { Refresh(); }

void FishMarketNetItem::Select() {
  // Passing false makes a press on the net that is already selected do nothing.
  if (FishMarket* m = fishMarket.get()) m->SelectNet(playerItem, false);
}

// Runs once at Start and again after each sale through RefreshNetValue, so it reads the weight
// from the net each time and keeps no copy.
void FishMarketNetItem::Refresh() {
  GameManager* hub = GameManager::Instance();
  if (!playerItem || !hub) return;
  std::shared_ptr<GameItem> item = playerItem->GetGameItem();
  float total = playerItem->GetAllFishWeight();
  float capacity = item ? item->fishNetItemDetail.weight : 0;
  if (engine::ui::Text* t = netInfoText.get()) t->SetText(hub->ConvertWeight(total, "F2") + " / " + hub->ConvertWeight(capacity, "F2"));
  // 12.5 in a net for 50 fills 0.25 of the bar. A net without its item data has capacity 0 and
  // gets an empty bar instead of a division by zero.
  if (engine::ui::Image* i = capacityProgressImage.get()) i->SetFillAmount(capacity > 0 ? total / capacity : 0);
  if (engine::ui::Image* i = itemImage.get(); i && item) i->SetSprite(item->icon);
}

void FishMarketItem::Visit(engine::FieldVisitor& v) {
  Field(v, "fishInfoText", fishInfoText);
  Field(v, "fishIconImage", fishIconImage);
  Field(v, "isSelectedImage", isSelectedImage);
}
void FishMarketItem::Awake() { RegisterHandler("Select", [this] { Select(); }); }

// A row is filled only once: a caught fish keeps its weight, and a sale removes the whole row.
void FishMarketItem::Start() {
  GameManager* hub = GameManager::Instance();
  if (!catchFish || !hub) return;
  if (engine::ui::Text* t = fishInfoText.get()) t->SetText(SpeciesName(*catchFish) + " " + hub->ConvertWeight(catchFish->weight, "F2"));
  if (engine::ui::Image* i = fishIconImage.get())
    if (std::shared_ptr<Fish> species = catchFish->GetGameFish()) i->SetSprite(species->icon);
}

void FishMarketItem::Select() {
  // Goes through SelectRow and not straight to ShowFish, because only SelectRow also moves the
  // index that next and previous count from.
  if (FishMarket* m = fishMarket.get()) m->SelectRow(this);
}

// ---------------------------------------------------------------------------------------------------------
// The market

void FishMarket::Visit(engine::FieldVisitor& v) {
  Field(v, "soundsManagerUI", soundsManagerUI);
  Field(v, "fishNetContainer", fishNetContainer);
  Field(v, "netItemTemplate", netItemTemplate);
  Field(v, "fishItemsContainer", fishItemsContainer);
  Field(v, "fishItemTemplate", fishItemTemplate);
  Field(v, "viewFishContainer", viewFishContainer);
  Field(v, "itemNameText", itemNameText);
  Field(v, "itemTypeText", itemTypeText);
  Field(v, "itemLenghtText", itemLenghtText);
  Field(v, "itemWeightText", itemWeightText);
  Field(v, "itemCastDateText", itemCastDateText);
  Field(v, "itemPersonalRecordText", itemPersonalRecordText);
  Field(v, "starImage", starImage);
  Field(v, "maxStarColor", maxStarColor);
  Field(v, "SellOneButton", SellOneButton);
  Field(v, "SellAllButton", SellAllButton);
  Field(v, "viewItemContainer", viewItemContainer);
  Field(v, "viewItemTransforms", viewItemTransforms);
  Field(v, "slidingSpeed", slidingSpeed);
  Field(v, "rotationSpeed", rotationSpeed);
  Field(v, "floatingObjectViewSide", floatingObjectViewSide);
}

void FishMarket::Awake() {
  // The swipe handler takes its direction from the message's integer; SwipItem explains the
  // values.
  RegisterHandler("SwipItem", [this](const engine::MessageArg& a) { SwipItem(a.intParameter); });
  RegisterHandler("SelectNextItem", [this] { SelectNextItem(); });
  RegisterHandler("SelectPrevItem", [this] { SelectPrevItem(); });
}

// Takes null for an optional object that is not set, and leaves an object alone that is already in
// the wanted state, so callers can repeat a call freely.
void FishMarket::SetActive(engine::GameObject* g, bool active) {
  if (g && g->activeSelf() != active) g->SetActive(active);
}

void FishMarket::SetSellOneShown(bool shown) { SetActive(SellOneButton ? SellOneButton->gameObject() : nullptr, shown); }
void FishMarket::SetSellAllShown(bool shown) { SetActive(SellAllButton ? SellAllButton->gameObject() : nullptr, shown); }

void FishMarket::Start() {
  GameManager::ClearContent(fishNetContainer.get());
  nets_.clear();
  // Nothing shows until a fish does.
  SetDetailShown(false);
  SetSellOneShown(false);
  SetSellAllShown(false);
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!records) return;
  for (auto& net : records->GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType::FishNet)) {
    auto* entry = shop::MakeRow<FishMarketNetItem>(netItemTemplate, fishNetContainer.get(), "fish market");
    // The template and container are the same for each net, so one failure means the rest would
    // fail too; stopping here keeps it to a single log line.
    if (!entry) break;
    // Both fields have to be set before the Select at the end of this method, which reads them to
    // reach SelectNet.
    entry->playerItem = net;
    entry->fishMarket = this;
    // Named for what it shows, so that a scripted player finds it on screen.
    entry->gameObject()->SetName("Net" + std::to_string(nets_.size()));
    nets_.push_back(entry);
  }
  if (!nets_.empty()) nets_.front()->Select();
}

void FishMarket::Update() {
  // The old model leaves on the side opposite to where the new one enters: with side 1 models
  // enter at place 0 and leave towards place 2, with side 0 the other way round.
  Carousel().Step(engine::Time::unscaledDeltaTime(), floatingObjectViewSide == 1 ? 2 : 0, true);
}

// Put together afresh for each call from this component's fields, so changed speeds or places
// count from the next frame. The models themselves live in currentViewItem and lastViewItem.
shop::ViewCarousel FishMarket::Carousel() {
  return {viewItemContainer.get(), viewItemTransforms, slidingSpeed, rotationSpeed, currentViewItem, lastViewItem};
}

void FishMarket::SetDetailShown(bool shown) {
  SetActive(viewFishContainer.get(), shown);
  // The 3D models belong to the detail view: they go with it.
  SetActive(viewItemContainer ? viewItemContainer->gameObject() : nullptr, shown);
}

// Clears everything that belongs to the old net, then builds rows for the new one and shows its
// first fish. With isRefresh true the same net is built again, without the click sound;
// OnSellAllFish needs this because the net it has emptied is still the selected one.
void FishMarket::SelectNet(std::shared_ptr<PlayerItem> playerItem, bool isRefresh) {
  if (!playerItem) return;
  if (playerItem == currentSelectedNet && !isRefresh) return;
  if (!isRefresh)
    if (SoundsManagerUI* s = soundsManagerUI.get()) s->PlayOneShot(GameSounds::Clips::ButtonClick, 0.2f);
  GameManager::ClearContent(fishItemsContainer.get());
  rows_.clear();
  SetDetailShown(false);
  // With the detail view hidden no fish is on show: the net's first fish shows again.
  currentSelectedFish.reset();
  // Set before ShowFish runs, since that hands currentSelectedNet to the single-sale button; set
  // later, the button would hold the previous net with a fish of the new one.
  currentSelectedNet = playerItem;
  for (auto& fish : playerItem->CatchFishList) {
    if (!fish) continue;
    auto* row = shop::MakeRow<FishMarketItem>(fishItemTemplate, fishItemsContainer.get(), "fish market");
    if (!row) break;
    row->catchFish = fish;
    row->fishMarket = this;
    row->gameObject()->SetName("Fish" + std::to_string(rows_.size()));
    rows_.push_back(row);
  }
  if (!rows_.empty()) {
    // Called only when all rows exist, because ShowFish searches them for the one to mark.
    ShowFish(rows_.front()->catchFish);
    // ShowFish does not touch the index, so it is set here; without this the next swipe would
    // count from the old net's position.
    currentSelectedItemSlibingIndex = 0;
  }
  SetSellOneShown(!rows_.empty());
  // Selling the whole net is offered from two fish up; a single fish is left to the other button.
  SetSellAllShown(playerItem->CatchFishList.size() > 1);
  for (auto& ref : nets_)
    if (FishMarketNetItem* entry = ref.get()) SetActive(entry->isSelectedImage.get(), entry->playerItem == playerItem);
  // Also done for an empty net, so the button never keeps the previous net or its price.
  if (SellButton* all = SellAllButton.get()) all->SetupMarketAllFishInNet(playerItem, this);
}

// Fills the texts that come from the catch itself. The record line, model and stars are left to
// ShowFish.
void FishMarket::ShowDetails(const CatchFish& fish) {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  SetDetailShown(true);
  std::shared_ptr<Fish> species = fish.GetGameFish();
  if (engine::ui::Text* t = itemNameText.get()) t->SetText(SpeciesName(fish));
  if (engine::ui::Text* t = itemTypeText.get()) {
    std::string type = species && species->fishType == Fish::FishType::Predator ? "PREDATOR" : "WHITEFISH";
    // The type is known only through the species, so without one the line is emptied; otherwise it
    // would still show the type of the previous fish.
    t->SetText(species ? GameManager::GetTranslateItemDetailsText("TYPE", GameManager::GetTranslateText(type)) : "");
  }
  if (engine::ui::Text* t = itemLenghtText.get())
    t->SetText(GameManager::GetTranslateItemDetailsText("LENGTH", hub->ConvertLenghtWithUnitByCm(fish.length, "F2")));
  if (engine::ui::Text* t = itemWeightText.get())
    t->SetText(GameManager::GetTranslateItemDetailsText("WEIGHT", hub->ConvertWeight(fish.weight, "F2")));
  if (engine::ui::Text* t = itemCastDateText.get())
    t->SetText(GameManager::GetTranslateItemDetailsText("CATCH_DATE", GameManager::GetDateFromUnixTime(fish.catchDate)));
}

// The one way to put a fish on show. It may be called with a fish that has no row: then no row is
// marked and no click is heard, but the rest is shown all the same.
void FishMarket::ShowFish(std::shared_ptr<CatchFish> catchFish) {
  // Asking for the fish already on show changes nothing, so its model does not slide in again and
  // its stars do not restart. To force a redraw, reset currentSelectedFish first, as SelectNet
  // does.
  if (!catchFish || catchFish == currentSelectedFish) return;
  ShowDetails(*catchFish);
  currentSelectedFish = catchFish;
  if (engine::ui::Text* t = itemPersonalRecordText.get()) {
    PlayerDataManager* records = PlayerDataManager::instance();
    bool record = records && records->CheckIsInFishRecord(catchFish.get());
    t->SetText(record ? GameManager::GetTranslateText("IN_YOUR_PERSONAL_RECORDS") : "");
  }
  ShowModel(*catchFish);
  // One star sequence at a time: the next fish's stars never mix with the last one's.
  StopCoroutine(stars_);
  ResetStars();
  stars_ = StartCoroutine(Stars(catchFish));
  FishMarketItem* row = nullptr;
  for (auto& ref : rows_)
    if (ref && ref->catchFish == catchFish) row = ref.get();
  MarkRow(row);
  if (row)
    if (SoundsManagerUI* s = soundsManagerUI.get()) s->PlayOneShot(GameSounds::Clips::ButtonClick, 0.2f);
  // The button gets the net together with the fish because it checks before a sale that this net
  // still holds this fish.
  if (SellButton* one = SellOneButton.get()) one->SetupMarketFish(currentSelectedNet, catchFish, this);
}

void FishMarket::ShowModel(const CatchFish& fish) {
  std::shared_ptr<Fish> species = fish.GetGameFish();
  // A fish of no known species shows no model.
  const engine::Template* view = species ? species->fishViewTemplate.Get() : nullptr;
  // Side 1 enters at place 0, side 0 at place 2, and other values pass -1 for no place.
  int from = floatingObjectViewSide == 1 ? 0 : floatingObjectViewSide == 0 ? 2 : -1;
  // The size is set only after a replacement took place, on the model that is then current;
  // otherwise the fish's weight would be applied to a model that is not its own.
  if (!Carousel().Replace(view, from)) return;
  if (engine::GameObject* model = currentViewItem.get())
    if (auto* size = model->GetComponent<FishLWR>()) size->CalculateAndSetScale(fish.weight);
}

int FishMarket::StarCount(const CatchFish& fish, int starImages) {
  std::shared_ptr<Fish> species = fish.GetGameFish();
  // Guards the division below: a species without a heaviest weight gives no stars.
  if (!species || species->maxWeight <= 0 || starImages <= 0) return 0;
  // With five images, a fish of 3.5 against a heaviest of 10 gives 1.75 and so 2 stars; one of 12
  // gives 6, which the clamp brings down to 5.
  float stars = engine::Format::RoundToDecimalPlaces(fish.weight / species->maxWeight * static_cast<float>(starImages), 0);
  // A fish beyond its species' heaviest still has only the stars there are.
  return std::clamp(static_cast<int>(stars), 0, std::min(5, starImages));
}

// Takes back both things that Stars changes, the colour and the visibility; without the white, a
// five-star fish would leave its colour to the next one.
void FishMarket::ResetStars() {
  for (auto& ref : starImage)
    if (engine::ui::Image* star = ref.get()) {
      star->SetColor(engine::Color::white());
      SetActive(star->gameObject(), false);
    }
}

// Shows the stars one by one and, when there are five, recolours them in a second pass: 0.2 s,
// then 5 times 0.15 s and 5 times 0.1 s make 1.45 s. The fish is taken by value so that it stays
// alive between the waits, even if it is sold meanwhile. Real-time waits keep it running while
// game time is paused.
engine::Coroutine FishMarket::Stars(std::shared_ptr<CatchFish> fish) {
  co_await engine::WaitForSecondsRealtime{0.2f};
  // The count never exceeds the number of images, which keeps the indexing below in range.
  int count = StarCount(*fish, static_cast<int>(starImage.size()));
  for (int i = 0; i < count; ++i) {
    if (engine::ui::Image* star = starImage[static_cast<size_t>(i)].get()) SetActive(star->gameObject(), true);
    if (SoundsManagerUI* s = soundsManagerUI.get()) s->PlayOneShot(GameSounds::Clips::GetStar, 0.2f);
    co_await engine::WaitForSecondsRealtime{0.15f};
  }
  // A count of 5 also proves that there are at least five images for the second pass.
  if (count != 5) co_return;
  for (int i = 0; i < 5; ++i) {
    if (engine::ui::Image* star = starImage[static_cast<size_t>(i)].get()) star->SetColor(maxStarColor);
    if (SoundsManagerUI* s = soundsManagerUI.get()) s->PlayOneShot(GameSounds::Clips::BonusStar, 0.2f);
    co_await engine::WaitForSecondsRealtime{0.1f};
  }
}

// Marks one row and unmarks the others in the same pass; null unmarks them all.
void FishMarket::MarkRow(const FishMarketItem* row) {
  for (auto& ref : rows_)
    if (FishMarketItem* r = ref.get()) SetActive(r->isSelectedImage.get(), r == row);
}

// Moves the index even when the row's fish is already on show, where ShowFish returns at once.
void FishMarket::SelectRow(const FishMarketItem* row) {
  if (!row) return;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == row) currentSelectedItemSlibingIndex = static_cast<int>(i);
  ShowFish(row->catchFish);
}

void FishMarket::SelectNextItem() {
  if (rows_.empty()) return;
  int n = static_cast<int>(rows_.size());
  // Wraps at the end: with 3 rows, index 2 goes to 0.
  int index = (currentSelectedItemSlibingIndex + 1) % n;
  if (FishMarketItem* row = rows_[static_cast<size_t>(index)].get()) row->Select();
}

void FishMarket::SelectPrevItem() {
  if (rows_.empty()) return;
  int n = static_cast<int>(rows_.size());
  // Wraps at the start, so index 0 of 3 goes to 2. The upper limit covers an index left over from
  // a longer list: 5 with 3 rows gives 2, not 4.
  int index = currentSelectedItemSlibingIndex - 1 < 0 ? n - 1 : std::min(currentSelectedItemSlibingIndex - 1, n - 1);
  engine::Log::Dev("fish market: row {}", index);
  if (FishMarketItem* row = rows_[static_cast<size_t>(index)].get()) row->Select();
}

void FishMarket::SwipItem(int side) {
  if (side == 0) SelectNextItem();
  else if (side == 1) SelectPrevItem();
}

// Takes one fish out of the selected net, with its row, and moves on to the next. The caller's
// pointer must be one of its own and not the sell button's field: selecting the next row
// overwrites that field while this method still uses the reference.
bool FishMarket::OnSellFish(const std::shared_ptr<CatchFish>& catchFish) {
  std::shared_ptr<PlayerItem> net = currentSelectedNet;
  if (!net || !catchFish) return false;
  auto& fishList = net->CatchFishList;
  auto kept = std::find(fishList.begin(), fishList.end(), catchFish);
  // Checked before anything changes, so a false result means that net and screen are as they were
  // and nothing may be paid.
  if (kept == fishList.end()) return false;
  auto row = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r && r->catchFish == catchFish; });
  if (row != rows_.end()) {
    // Taken before the erase. Of three rows, selling index 1 selects the former third, now at 1;
    // selling index 2 leaves two rows and selects index 0.
    size_t index = static_cast<size_t>(row - rows_.begin());
    engine::Destroy((*row)->gameObject());
    rows_.erase(row);
    // The row after it takes its place; after the last one the first.
    if (!rows_.empty())
      if (FishMarketItem* next = rows_[index < rows_.size() ? index : 0].get()) next->Select();
  }
  // Searched again because selecting the next row ran other code in between, and an iterator does
  // not survive a change to the list.
  fishList.erase(std::find(fishList.begin(), fishList.end(), catchFish));
  if (fishList.empty()) {
    SetDetailShown(false);
    SetSellOneShown(false);
    currentSelectedFish.reset();
  }
  if (fishList.size() <= 1) SetSellAllShown(false);
  RefreshNetValue(*net);
  // Has to follow the removal from the list, since the price is summed from what the net still
  // holds.
  if (SellButton* all = SellAllButton.get()) all->SetupMarketAllFishInNet(net, this);
  StartClosingCheck();
  return true;
}

void FishMarket::OnSellAllFish() {
  std::shared_ptr<PlayerItem> net = currentSelectedNet;
  if (!net) return;
  // Emptied first: SelectNet then finds no fish, makes no rows and hides both sell buttons, and
  // the button that called sees the empty list as the sign to pay.
  net->CatchFishList.clear();
  SelectNet(net, true);
  RefreshNetValue(*net);
  if (SellButton* all = SellAllButton.get()) all->SetupMarketAllFishInNet(net, this);
  SetDetailShown(false);
  StartClosingCheck();
}

void FishMarket::RefreshNetValue(const PlayerItem& playerItem) {
  // Compares addresses, so only the entry made for this very net is refreshed.
  for (auto& ref : nets_)
    if (FishMarketNetItem* entry = ref.get(); entry && entry->playerItem.get() == &playerItem) entry->Refresh();
}

void FishMarket::StartClosingCheck() {
  // Each sale starts the wait anew, so the 2 s count from the last one and a single check is
  // pending at a time.
  StopCoroutine(closingCheck_);
  closingCheck_ = StartCoroutine(CloseWhenNoFishLeft());
}

engine::Coroutine FishMarket::CloseWhenNoFishLeft() {
  co_await engine::WaitForSecondsRealtime{2};
  // Looked up after the wait, so that the count is of the fish there are now.
  PlayerDataManager* records = PlayerDataManager::instance();
  GameManager* hub = GameManager::Instance();
  if (!records || !hub) co_return;
  size_t fish = 0;
  // Counts the fish of all equipped nets and not just the selected one: selling one net empty
  // keeps the screen open while another still holds fish.
  for (auto& net : records->GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType::FishNet))
    if (net) fish += net->CatchFishList.size();
  if (fish == 0) hub->UnloadAddectiveScene();
}

}  // namespace Ostrel::market
