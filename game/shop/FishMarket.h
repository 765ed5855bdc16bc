#pragma once
// The fish market: the player's keep nets, the fish of the selected net, and the fish on show with its
// turning 3D model and the stars for its size; one fish or the whole net is sold for silver coins. The
// screen closes itself 2 s after a sale that leaves no fish in any keep net.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"

class SellButton;
class SoundsManagerUI;

namespace Ostrel::shop {
struct ViewCarousel;
}

namespace Ostrel::market {

class FishMarket;

class FishMarketNetItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishMarketNetItem")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> netInfoText;
  engine::Ref<engine::ui::Image> itemImage;
  engine::Ref<engine::GameObject> isSelectedImage;
  engine::Ref<engine::ui::Image> capacityProgressImage;
  std::shared_ptr<PlayerDataManager::PlayerItem> playerItem;
  engine::Ref<FishMarket> fishMarket;

  void Select();
  // The weight it holds against its capacity, and the fill.
  void Refresh();
};

class FishMarketItem : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishMarketItem")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> fishInfoText;
  engine::Ref<engine::ui::Image> fishIconImage;
  engine::Ref<engine::GameObject> isSelectedImage;
  std::shared_ptr<PlayerDataManager::CatchFish> catchFish;
  engine::Ref<FishMarket> fishMarket;

  void Select();
};

class FishMarket : public engine::Component {
 public:
  using PlayerItem = PlayerDataManager::PlayerItem;
  using CatchFish = PlayerDataManager::CatchFish;

  ENGINE_TYPE_NAME("FishMarket")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<SoundsManagerUI> soundsManagerUI;
  engine::Ref<engine::Transform> fishNetContainer;
  engine::TemplateRef netItemTemplate;
  engine::Ref<engine::Transform> fishItemsContainer;
  engine::TemplateRef fishItemTemplate;
  // The detail view of the fish on show.
  engine::Ref<engine::GameObject> viewFishContainer;
  engine::Ref<engine::ui::Text> itemNameText, itemTypeText, itemLenghtText, itemWeightText, itemCastDateText,
      itemPersonalRecordText;
  std::vector<engine::Ref<engine::ui::Image>> starImage;
  engine::Color maxStarColor{1, 0.55f, 0.1f, 1};
  engine::Ref<SellButton> SellOneButton;
  engine::Ref<SellButton> SellAllButton;
  engine::Ref<engine::Transform> viewItemContainer;
  // [0] one side, [1] the centre, [2] the other side.
  std::vector<engine::Ref<engine::Transform>> viewItemTransforms;
  float slidingSpeed = 2;
  float rotationSpeed = 1;
  // The side new models enter from: 1 place [0], 0 place [2]; any other value leaves them where their
  // template puts them.
  int32_t floatingObjectViewSide = 1;
  engine::Ref<engine::GameObject> currentViewItem;
  engine::Ref<engine::GameObject> lastViewItem;
  std::shared_ptr<PlayerItem> currentSelectedNet;
  std::shared_ptr<CatchFish> currentSelectedFish;
  int32_t currentSelectedItemSlibingIndex = 0;

  void SelectNet(std::shared_ptr<PlayerItem> playerItem, bool isRefresh);
  void ShowFish(std::shared_ptr<CatchFish> catchFish);
  // Side 0 the next fish, 1 the previous one.
  void SwipItem(int side);
  void SelectNextItem();
  void SelectPrevItem();
  // True when the fish was in the selected net and has left it.
  bool OnSellFish(const std::shared_ptr<CatchFish>& catchFish);
  void OnSellAllFish();
  void RefreshNetValue(const PlayerItem& playerItem);

  // The star count of a fish: its weight against its species' heaviest, times the star images, to a whole
  // number with halves to the even one, at most 5. None for a fish of no known species.
  static int StarCount(const CatchFish& fish, int starImages);

  const std::vector<engine::Ref<FishMarketNetItem>>& netEntries() const { return nets_; }
  const std::vector<engine::Ref<FishMarketItem>>& fishRows() const { return rows_; }
  // Used by a row's Select: its fish on show and its place the selected index.
  void SelectRow(const FishMarketItem* row);

 private:
  shop::ViewCarousel Carousel();
  void ShowModel(const CatchFish& fish);
  void ShowDetails(const CatchFish& fish);
  engine::Coroutine Stars(std::shared_ptr<CatchFish> fish);
  void ResetStars();
  engine::Coroutine CloseWhenNoFishLeft();
  void StartClosingCheck();
  void MarkRow(const FishMarketItem* row);
  static void SetActive(engine::GameObject* g, bool active);
  // The detail view and the 3D models in it.
  void SetDetailShown(bool shown);
  void SetSellOneShown(bool shown);
  void SetSellAllShown(bool shown);
  std::vector<engine::Ref<FishMarketNetItem>> nets_;
  std::vector<engine::Ref<FishMarketItem>> rows_;
  engine::CoroutineHandle stars_;
  engine::CoroutineHandle closingCheck_;
};

}  // namespace Ostrel::market
