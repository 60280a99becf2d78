#pragma once
// The banner variants of the big offer popup, one per offer mod: each shows its offer its own
// way (currency packs with the doubled first purchase, packs, car shards with a countdown, shard
// chests, a car, level gifts, the free daily collect). The chests and the collect hand their
// reward to the chest-open popup; the others grant it at once.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "shop/screens/BunnerVarientBase.h"
#include "shop/screens/ShopItems.h"
#include "shop/screens/ShopText.h"

class CarInfo;

namespace Menu::Shop {

/// The currency packs: the sub-mod's entry and the amount blocks (the doubled amount beside the
/// crossed plain one until the first purchase).
class OneModBanner : public BunnerVarientBase {
 public:
  /// Authored, besides the base's: "itemInfo" ([{"title", "bigIcon"}], sub-mods 1 to 6).
  void Configure(const engine::Json& values) override;
  int32_t GetModId() const override { return 1; }
  using BunnerVarientBase::Open;
  void Open() override;
  /// A confirmed first purchase (wasFirstBuy 0) sets wasFirstBuy to 1; then the common reaction.
  void OnBuyCallback(IData* answer) override;

  std::vector<TwoModItemInfo> itemInfo;
};

/// Packs of other kinds: the sub-mod's entry and the amount; one or five units.
class TwoModBanner : public BunnerVarientBase {
 public:
  void Configure(const engine::Json& values) override;
  int32_t GetModId() const override { return 2; }
  using BunnerVarientBase::Open;
  void Open() override;

  std::vector<TwoModItemInfo> itemInfo;
};

/// The car banners (mods 3 to 6): the car named by the offer's sub-mod and the countdown to the
/// offer's end; the banner hides itself once it has ended.
class BannerCarExtension : public BunnerVarientBase {
 public:
  using BunnerVarientBase::Open;
  void Open() override;
  void Tick();

 protected:
  void OnDisable() override;
  CarInfo* Car() const;
  void FillStats();

 private:
  TimerTick tick_;
};

class ThreeModBanner : public BannerCarExtension {
 public:
  int32_t GetModId() const override { return 3; }
  using BunnerVarientBase::Open;
  void Open() override;
};

class FourModBanner : public BannerCarExtension {
 public:
  int32_t GetModId() const override { return 4; }
  using BunnerVarientBase::Open;
  void Open() override;
};

class FiveModBanner : public BannerCarExtension {
 public:
  int32_t GetModId() const override { return 5; }
  using BunnerVarientBase::Open;
  void Open() override;

 protected:
  virtual int32_t RangeFrom() const { return 8; }
};

class SixModBanner : public FiveModBanner {
 public:
  int32_t GetModId() const override { return 6; }

 protected:
  int32_t RangeFrom() const override { return 5; }
};

/// Shard chests: the small (sub-mod 1) or big (sub-mod 2) chest with its title.
class SevenModBanner : public BunnerVarientBase {
 public:
  /// Authored, besides the base's: "titles" (paths of the two title texts).
  void Configure(const engine::Json& values) override;
  int32_t GetModId() const override { return 7; }
  using BunnerVarientBase::Open;
  void Open() override;
  bool IsShowOpenChestAnimation() const override { return true; }

 private:
  std::vector<std::string> titles_;
};

/// A timed chest in the look its tile chose; hides itself once the offer has ended.
class EightModBanner : public BunnerVarientBase {
 public:
  int32_t GetModId() const override { return 8; }
  using BunnerVarientBase::Open;
  void Open() override;
  CarType GetChestCarType() const override;
  void Tick();

 protected:
  void OnDisable() override;

 private:
  TimerTick tick_;
};

/// A timed chest with its countdown; hides itself once the offer has ended.
class NineModBanner : public BunnerVarientBase {
 public:
  int32_t GetModId() const override { return 9; }
  using BunnerVarientBase::Open;
  void Open() override;
  bool IsShowOpenChestAnimation() const override { return true; }
  void Tick();

 protected:
  void OnDisable() override;

 private:
  TimerTick tick_;
};

class TenModBanner : public BunnerVarientBase {
 public:
  int32_t GetModId() const override { return 10; }
};

/// A level gift: its take button shows only from the gift's level on.
class ElevenModBanner : public BunnerVarientBase {
 public:
  int32_t GetModId() const override { return 11; }
  using BunnerVarientBase::Open;
  void Open() override;
};

/// The free daily collect.
class TwelveModBanner : public BunnerVarientBase {
 public:
  enum class CollectState { none = 0, ready = 1, wait = 2 };
  int32_t GetModId() const override { return 12; }
  using BunnerVarientBase::Open;
  void Open() override;
  bool IsShowOpenChestAnimation() const override { return true; }
  /// Every answer, confirming or not, counts daily quest 12; a confirmation gives the offer the
  /// answer's next collect time. Then the common reaction.
  void OnBuyCallback(IData* answer) override;
  void SetState(CollectState state);
  CollectState State() const { return state_; }
  void Tick();

 protected:
  void OnDisable() override;

 private:
  CollectState state_ = CollectState::none;
  TimerTick tick_;
};

}  // namespace Menu::Shop
