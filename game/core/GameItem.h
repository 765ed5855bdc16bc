#pragma once
// One authored catalog item. Every item carries the detail records of all fifteen kinds; only its own
// kind's record has meaning. The sub-type value names are data: tabs, translation keys and the catalog
// filter are built from them, so they are spelled exactly as stored (Wagller included).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "game/core/FishInWater.h"
#include "game/core/StoreManager.h"

class GameItem {
 public:
  struct RodItemDetail {
    enum class RodType : int32_t { Float = 0, Spinning = 1, Feeder = 2 };
    static constexpr std::array<std::string_view, 3> kTypeNames{"Float", "Spinning", "Feeder"};
    float lenght = 0;  // centimetres
    float strength = 0;  // kilograms
    float weight = 0;
    engine::Vector2 cw;  // casting-weight range
    RodType rodType = RodType::Float;
    void Visit(engine::FieldVisitor& v);
  };
  struct ReelItemDetail {
    enum class ReelType : int32_t { Standard = 0, Casting = 1 };
    static constexpr std::array<std::string_view, 2> kTypeNames{"Standard", "Casting"};
    float strength = 0;
    ReelType reelType = ReelType::Standard;
    void Visit(engine::FieldVisitor& v);
  };
  struct LineItemDetail {
    enum class LineType : int32_t { Mono = 0, Braid = 1, Fluo = 2 };
    static constexpr std::array<std::string_view, 3> kTypeNames{"Mono", "Braid", "Fluo"};
    float lenght = 0;  // metres on a new spool
    float strength = 0;
    float size = 0;
    LineType lineType = LineType::Mono;
    void Visit(engine::FieldVisitor& v);
  };
  struct FloatItemDetail {
    enum class FloatType : int32_t { Wagller = 0 };
    static constexpr std::array<std::string_view, 1> kTypeNames{"Wagller"};
    float weight = 0;  // kilograms
    FloatType floatType = FloatType::Wagller;
    void Visit(engine::FieldVisitor& v);
  };
  struct FeederItemDetail {
    enum class FeederType : int32_t { Basket = 0 };
    static constexpr std::array<std::string_view, 1> kTypeNames{"Basket"};
    float weight = 0;  // kilograms of groundbait a set with this feeder takes
    FeederType feederType = FeederType::Basket;
    void Visit(engine::FieldVisitor& v);
  };
  struct WeightItemDetail {
    enum class WeightType : int32_t { Ball = 0, Tear = 1 };
    static constexpr std::array<std::string_view, 2> kTypeNames{"Ball", "Tear"};
    float weight = 0;
    WeightType weightType = WeightType::Ball;
    void Visit(engine::FieldVisitor& v);
  };
  struct HookItemDetail {
    enum class HookType : int32_t { Hook = 0, Anchor = 1 };
    static constexpr std::array<std::string_view, 2> kTypeNames{"Hook", "Anchor"};
    float size = 0;
    engine::Vector2 fishWeightRange;
    HookType hookType = HookType::Hook;
    void Visit(engine::FieldVisitor& v);
  };
  struct BaitItemDetail {
    enum class BaitType : int32_t { Natural = 0, Live = 1 };
    static constexpr std::array<std::string_view, 2> kTypeNames{"Natural", "Live"};
    BaitType baitType = BaitType::Natural;
    engine::Vector2 fishWeightRange;
    float fishEfficacy = 0;  // percent
    void Visit(engine::FieldVisitor& v);
  };
  struct LureItemDetail {
    enum class LureType : int32_t { Soft = 0, Hard = 1, TopWater = 2 };
    static constexpr std::array<std::string_view, 3> kTypeNames{"Soft", "Hard", "TopWater"};
    LureType lureType = LureType::Soft;
    engine::Vector2 fishWeightRange;
    float fishEfficacy = 0;
    void Visit(engine::FieldVisitor& v);
  };
  struct GroundbaitItemDetail {
    enum class GroundbaitType : int32_t { Roach = 0, Bream = 1, Carp = 2, Tench = 3 };
    static constexpr std::array<std::string_view, 4> kTypeNames{"Roach", "Bream", "Carp", "Tench"};
    GroundbaitType groundbaitType = GroundbaitType::Roach;
    float capacity = 0;  // kilograms that show as a full stack
    engine::Vector2 fishWeightRange;
    int32_t fishEfficacy = 0;
    std::vector<FishInWater> acceptFish;
    void Visit(engine::FieldVisitor& v);
  };
  struct RodSupportItemDetail {
    enum class RodSupportType : int32_t { RodPod = 0, RodHolder = 1 };
    static constexpr std::array<std::string_view, 2> kTypeNames{"RodPod", "RodHolder"};
    RodSupportType rodSupportType = RodSupportType::RodPod;
    void Visit(engine::FieldVisitor& v);
  };
  struct SignalizerItemDetail {
    enum class SignalizerType : int32_t { ElectronicAlarm = 0, BellAlarm = 1 };
    static constexpr std::array<std::string_view, 2> kTypeNames{"ElectronicAlarm", "BellAlarm"};
    SignalizerType signalizerType = SignalizerType::ElectronicAlarm;
    void Visit(engine::FieldVisitor& v);
  };
  struct FishNetItemDetail {
    enum class FishNetType : int32_t { Rounded = 0 };
    static constexpr std::array<std::string_view, 1> kTypeNames{"Rounded"};
    float lenght = 0;  // centimetres
    float weight = 0;  // kilograms the net holds
    FishNetType fishNetType = FishNetType::Rounded;
    void Visit(engine::FieldVisitor& v);
  };
  struct SlingshotItemDetail {
    enum class SlingshotType : int32_t { Slingshot = 0 };
    static constexpr std::array<std::string_view, 1> kTypeNames{"Slingshot"};
    float power = 0;  // metres
    SlingshotType slingshotType = SlingshotType::Slingshot;
    void Visit(engine::FieldVisitor& v);
  };
  struct FishFinderItemDetail {
    enum class FishFinderType : int32_t { Basic = 0, Pro = 1 };
    static constexpr std::array<std::string_view, 2> kTypeNames{"Basic", "Pro"};
    FishFinderType fishFinderType = FishFinderType::Basic;
    engine::Vector2 fishWeightRange;
    void Visit(engine::FieldVisitor& v);
  };

  std::string name;
  std::string languageKeyName;
  std::string uniqueItemId;
  StoreManager::ItemType itemType = StoreManager::ItemType::Rod;
  engine::TemplateRef gameplayTemplate;
  engine::TemplateRef viewModelTemplate;
  std::string icon;  // a picture name in the resources registry
  int32_t level = 0;
  float priceSilver = 0;
  float priceGold = 0;
  int32_t amount = 1;
  bool isVip = false;
  RodItemDetail rodItemDetail;
  ReelItemDetail reelItemDetail;
  LineItemDetail lineItemDetail;
  FloatItemDetail floatItemDetail;
  FeederItemDetail feederItemDetail;
  WeightItemDetail weightItemDetail;
  HookItemDetail hookItemDetail;
  BaitItemDetail baitItemDetail;
  LureItemDetail lureItemDetail;
  GroundbaitItemDetail groundbaitItemDetail;
  RodSupportItemDetail rodSupportItemDetail;
  SignalizerItemDetail signalizerItemDetail;
  FishNetItemDetail fishNetItemDetail;
  SlingshotItemDetail slingshotItemDetail;
  FishFinderItemDetail fishFinderItemDetail;

  void Visit(engine::FieldVisitor& v);

  // The value name of the item's own sub-type ("Spinning", "Rounded"); "Type not found" for an unknown kind.
  std::string GetItemDetailTypeName() const;
  // The integer value of the item's own sub-type; -1 for an unknown kind.
  int32_t SubTypeValue() const;
  // The value names of a kind's sub-type enumeration in value order; empty for an unknown kind.
  static std::vector<std::string_view> SubTypeNames(StoreManager::ItemType itemType);
};
