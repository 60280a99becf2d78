#pragma once
// A currency bar: a row of resource counters that keep themselves current while shown, and lead
// to where that resource is bought when tapped.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/EnergyInfo.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Image;
}  // namespace engine
class BaseView;
class DataMoney;
class DataEnergy;

namespace Menu::Currency {

/// One counter of the bar.
class CurrencyItemBase : public engine::Component {
 public:
  /// Authored: "resType" (name or number), "icon", "currentCountTxt" (paths).
  void Configure(const engine::Json& values) override;
  virtual ResType GetResType() const { return resType; }
  /// Shows the counter.
  virtual void Open();
  /// Hides it.
  virtual void Close();
  /// The label shows the value as a plain integer.
  virtual void SetValue(int value);
  bool IsOpened() const { return isOpened; }
  engine::Text* CountLabel() const;

 protected:
  /// Finds the counter's parts (once); the counter does it when it first opens.
  void BindParts() { widgets_.ResolveOnce(*this); }
  ResType resType = ResType::Gold;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> currentCountTxt;
  bool isOpened = false;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A counter of a currency held in DataMoney.
class MoneyItem : public CurrencyItemBase {
 public:
  void Open() override;
  void Close() override;

 protected:
  void OnDestroy() override { Close(); }

 private:
  DataMoney* currencyData = nullptr;
  engine::Action<int> onChange_;
};

/// A fuel counter: count/maximum and the recovery timer while the tank is not full.
class EnergyItem : public CurrencyItemBase {
 public:
  /// Authored besides the base's: "timerGO", "timerTxt" (paths).
  void Configure(const engine::Json& values) override;
  void Open() override;
  void Close() override;
  void SetValue(int value) override;
  /// Seconds to the next unit and whether the tank is full.
  void OnTimer(int seconds, bool full);

 protected:
  void OnDestroy() override { Close(); }

 private:
  engine::Ref<engine::GameObject> timerGO;
  engine::Ref<engine::Text> timerTxt;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  DataEnergy* modelEnergy = nullptr;
  EnergyValue energyValue;
  engine::Action<int> onChange_;
};

/// The bar.
class CurrencyPanel : public engine::Component {
 public:
  /// Authored: "isClickable", "baseView" (path of the view, searched upwards when absent),
  /// "resTypes" (what it shows, in order), "items" (paths of every counter; all counters below
  /// the bar when absent), "buttons" ({resource name: button path}).
  void Configure(const engine::Json& values) override;
  /// Shows the counters of those kinds in that order; hides the others.
  void Fill(const std::vector<ResType>& types);
  void OnGoldClick();
  void OnSilverClick();
  void OnMarathonClick();
  void OnBenzinClick();
  void OnDieselClick();

  const std::vector<ResType>& ResTypes() const { return resTypes; }
  std::vector<CurrencyItemBase*> Items() const;
  bool IsClickable() const { return isClickable; }
  void SetClickable(bool v) { isClickable = v; }
  void SetBaseView(BaseView* view) { baseView = view; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BindItems();
  void OpenShopGoldTab(bool isScrollDown);
  void OpenFuel(ResType type);
  bool isClickable = true;
  engine::Ref<BaseView> baseView;
  std::vector<ResType> resTypes;
  std::vector<engine::Ref<CurrencyItemBase>> items;
  std::vector<std::pair<std::string, std::string>> buttons_;
  std::vector<std::pair<engine::Ref<engine::Component>, engine::Action<>>> bound_;
  std::string baseViewPath_;
  bool hasItemList_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Currency
