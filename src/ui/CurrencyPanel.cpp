/*
 * Shows money and fuel counters that follow their data models while open, and gathers them in a
 * bar whose buttons lead to the shop or the fuel popup. Fill is the centre of the bar: OnEnable
 * runs it with the stored kinds, and it opens the wanted counters, closes the others and puts them
 * in order. Opening a counter shows its current count and subscribes SetValue to changes; closing
 * it drops that subscription. Button paths are read in Configure, wired in Awake and released in
 * OnDestroy.
 */
#include "ui/CurrencyPanel.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"
#include "ui/MenuChrome.h"
#include "ui/UIManager.h"

namespace Menu::Currency {

namespace {

// A kind written by name ("Gold") or by number.
std::optional<ResType> ReadResType(const engine::Json& v) {
  if (v.is_number_integer()) return static_cast<ResType>(v.get<int>());
  if (!v.is_string()) return std::nullopt;
  const std::string name = v.get<std::string>();
  // Names are compared exactly with ToString of each value from -1 up to GameProgress, so a kind
  // added after GameProgress is not found by name until this bound moves.
  for (int i = -1; i <= static_cast<int>(ResType::GameProgress); ++i)
    if (ToString(static_cast<ResType>(i)) == name) return static_cast<ResType>(i);
  return std::nullopt;
}

DataManager* Registry() { return DataManager::Instance(); }

}  // namespace

// ---------------------------------------------------------------- counters

void CurrencyItemBase::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "CurrencyItemBase");
  if (auto* t = r.Find("resType")) {
    // An unknown kind is logged and the counter keeps the one it had, Gold unless something set it
    // before.
    if (auto type = ReadResType(*t)) resType = *type;
    else Logger::LogError("Currency counter with an unknown resType ", t->dump());
  }
  widgets_.Read(v);
}

const Menu::WidgetTable CurrencyItemBase::kWidgets{"CurrencyItemBase",
                                                   {
                                                       {"icon", &CurrencyItemBase::icon},
                                                       {"currentCountTxt", &CurrencyItemBase::currentCountTxt},
                                                   }};

engine::Text* CurrencyItemBase::CountLabel() const { return currentCountTxt.Get(); }

void CurrencyItemBase::Open() {
  BindParts();
  isOpened = true;
  GetGameObject()->SetActive(true);
}

void CurrencyItemBase::Close() {
  isOpened = false;
  GetGameObject()->SetActive(false);
}

void CurrencyItemBase::SetValue(int value) {
  BindParts();
  if (auto* t = CountLabel()) t->SetText(std::to_string(value));
}

void MoneyItem::Open() {
  // Fill opens wanted counters again on every call; returning here keeps an already open one from
  // subscribing twice.
  if (isOpened) return;
  CurrencyItemBase::Open();
  auto* dm = Registry();
  currencyData = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  // Without the model the counter stays visible and counts as opened, but has no subscription;
  // Close checks the same pointer before it unsubscribes.
  if (!currencyData) return;
  SetValue(currencyData->GetResCount(resType, -1));
  // The action is kept in a field so that Close can hand the same one back to UnsubscribeOnChange.
  onChange_ = engine::Action<int>::Bind(static_cast<CurrencyItemBase*>(this), &CurrencyItemBase::SetValue);
  currencyData->SubscribeOnChange(resType, onChange_);
}

void MoneyItem::Close() {
  if (!isOpened) return;
  CurrencyItemBase::Close();
  if (currencyData) currencyData->UnsubscribeOnChange(resType, onChange_);
  currencyData = nullptr;
}

void EnergyItem::Configure(const engine::Json& v) {
  // The base reads its own widget table and this class reads a second one, since each has a
  // private binding of its own.
  CurrencyItemBase::Configure(v);
  widgets_.Read(v);
}

const Menu::WidgetTable EnergyItem::kWidgets{"EnergyItem",
                                             {
                                                 {"timerGO", &EnergyItem::timerGO},
                                                 {"timerTxt", &EnergyItem::timerTxt},
                                             }};

void EnergyItem::Open() {
  if (isOpened) return;
  CurrencyItemBase::Open();
  widgets_.ResolveOnce(*this);
  auto* dm = Registry();
  modelEnergy = dm ? dm->GetDataModel<DataEnergy>() : nullptr;
  if (modelEnergy) {
    // Must come before SetValue, which takes the maximum from energyValue. The maximum is read
    // only here, so a change of it shows after the counter is closed and opened again.
    energyValue = modelEnergy->GetEnergyCount(resType).value_or(EnergyValue{});
    SetValue(energyValue.count);
    // SetValue is virtual, so the pointer to the base method still reaches EnergyItem::SetValue
    // and a change is written as count/maximum.
    onChange_ = engine::Action<int>::Bind(static_cast<CurrencyItemBase*>(this), &CurrencyItemBase::SetValue);
    modelEnergy->SubscribeOnChange(resType, onChange_);
  }
  OnTimer(0, true);  // hidden until the menu root's first tick
  Chrome().SubscribeFuelTimer(resType, engine::Action<int, bool>::Bind(this, &EnergyItem::OnTimer));
}

void EnergyItem::Close() {
  if (!isOpened) return;
  CurrencyItemBase::Close();
  if (modelEnergy) modelEnergy->UnsubscribeOnChange(resType, onChange_);
  modelEnergy = nullptr;
  Chrome().UnsubscribeFuelTimer(resType, engine::Action<int, bool>::Bind(this, &EnergyItem::OnTimer));
}

void EnergyItem::SetValue(int value) {
  BindParts();
  if (auto* t = CountLabel()) t->SetText(std::to_string(value) + "/" + std::to_string(energyValue.maxCount));
}

void EnergyItem::OnTimer(int seconds, bool full) {
  widgets_.ResolveOnce(*this);
  // The timer should be active exactly when the tank is not full, so being equal to full means its
  // state is out of date. With full true and the object active it is hidden; on ticks that change
  // nothing SetActive is not called.
  if (auto* g = timerGO.Get(); g && g->ActiveSelf() == full) g->SetActive(!full);
  if (auto* t = timerTxt.Get()) t->SetText(Timer::GetTimerFormat(seconds));
}

// ---------------------------------------------------------------- the bar

void CurrencyPanel::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "CurrencyPanel");
  isClickable = r.Bool("isClickable", isClickable);
  r.Read("baseView", baseViewPath_);
  // The authored list replaces the earlier one, and entries of unknown kind are logged and left
  // out. With no list the bar shows no counter until Fill is called with some kinds.
  resTypes.clear();
  if (auto* list = r.Find("resTypes"); list && list->is_array())
    for (auto& e : *list) {
      if (auto type = ReadResType(e)) resTypes.push_back(*type);
      else Logger::LogError("Currency bar lists an unknown resource ", e.dump());
    }
  // An empty array still counts as a list, so such a bar does not fall back to the counters below
  // it.
  hasItemList_ = r.Find("items") && r.Find("items")->is_array();
  widgets_.Read(v);
  buttons_.clear();
  if (auto* b = r.Find("buttons"); b && b->is_object())
    for (auto& [kind, path] : b->items())
      if (path.is_string()) buttons_.emplace_back(kind, path.get<std::string>());
}

const Menu::WidgetTable CurrencyPanel::kWidgets{"CurrencyPanel", {{"items", &CurrencyPanel::items}}};

// Runs from both Awake and Fill, whichever comes first. The Resolved check makes it a single pass;
// a second one would append the counters found below the bar again.
void CurrencyPanel::BindItems() {
  // Without a list every counter below the bar is one.
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (!hasItemList_)
    for (auto* item : GetGameObject()->GetComponentsInChildren<CurrencyItemBase>(true)) items.emplace_back(item);
}

std::vector<CurrencyItemBase*> CurrencyPanel::Items() const {
  std::vector<CurrencyItemBase*> out;
  for (auto& r : items)
    if (auto* p = r.Get()) out.push_back(p);
  return out;
}

void CurrencyPanel::Awake() {
  BindItems();
  // A view given through SetBaseView before this wins over the authored path, and the path wins
  // over the search through the ancestors.
  if (!baseView) {
    if (!baseViewPath_.empty()) {
      auto* g = engine::FindRelative(*GetGameObject(), baseViewPath_);
      baseView = g ? g->GetComponent<BaseView>() : nullptr;
    }
    // The view that carries the bar is usually an ancestor.
    for (auto* t = GetTransform().Parent(); !baseView && t; t = t->Parent())
      baseView = t->GetGameObject()->GetComponent<BaseView>();
  }
  using Handler = void (CurrencyPanel::*)();
  // Links the resource names used as keys in the authored "buttons" to their click methods; a key
  // outside this table is logged and its button stays unwired.
  const std::pair<const char*, Handler> handlers[] = {{"Gold", &CurrencyPanel::OnGoldClick},
                                                      {"Silver", &CurrencyPanel::OnSilverClick},
                                                      {"MaraphonePoint", &CurrencyPanel::OnMarathonClick},
                                                      {"Benzin", &CurrencyPanel::OnBenzinClick},
                                                      {"Diesel", &CurrencyPanel::OnDieselClick}};
  for (auto& [kind, path] : buttons_) {
    auto it = std::find_if(std::begin(handlers), std::end(handlers), [&](auto& h) { return kind == h.first; });
    engine::GameObject* g = FindAuthored(*this, path);
    auto* button = g ? g->GetComponent<engine::Button>() : nullptr;
    if (it == std::end(handlers) || !button) {
      Logger::LogError(GetGameObject()->Name(), " cannot wire the ", kind, " counter's button at ", path);
      continue;
    }
    auto action = engine::Action<>::Bind(this, it->second);
    button->onClick.Add(action);
    // Remembers the button with the exact action added to it, which OnDestroy needs to remove the
    // handler that points at this bar.
    bound_.emplace_back(engine::Ref<engine::Component>(button), action);
  }
}

void CurrencyPanel::OnDestroy() {
  for (auto& [button, action] : bound_)
    if (auto* b = dynamic_cast<engine::Button*>(button.Get())) b->onClick.Remove(action);
  bound_.clear();
}

void CurrencyPanel::OnEnable() { Fill(resTypes); }

void CurrencyPanel::OnDisable() {
  // Closing ends the counters' subscriptions while the bar is hidden; resTypes is left alone, so
  // OnEnable brings the same set back.
  for (auto* item : Items()) item->Close();
}

void CurrencyPanel::Fill(const std::vector<ResType>& types) {
  BindItems();
  // Kept so that the next OnEnable shows the same kinds. OnEnable passes resTypes itself, and
  // assigning the vector to itself leaves it unchanged.
  resTypes = types;
  const auto all = Items();
  for (auto* item : all) {
    const bool shown = std::find(types.begin(), types.end(), item->GetResType()) != types.end();
    if (shown) item->Open();
    else item->Close();
  }
  // The first counter of the kind at position i becomes child i. For the kinds Silver, Gold the
  // Silver counter gets index 0 and the Gold one index 1. Going upwards matters, because a later
  // move then does not push aside the counters already placed.
  for (size_t i = 0; i < types.size(); ++i)
    for (auto* item : all)
      if (item->GetResType() == types[i]) {
        item->GetTransform().SetSiblingIndex(static_cast<int>(i));
        break;
      }
}

void CurrencyPanel::OpenShopGoldTab(bool isScrollDown) {
  OpenShopFromCounter(UIManager::Instance(), baseView.Get(), ShopTabType::Gold, isScrollDown, false,
                      "lobby_market_from_currencyPanel");
}

void CurrencyPanel::OnGoldClick() {
  // The flag is tested at click time, so SetClickable takes effect without wiring the buttons
  // again.
  if (isClickable) OpenShopGoldTab(false);
}

void CurrencyPanel::OnSilverClick() {
  // Silver shares the Gold tab of the shop; only the scroll flag differs from a tap on gold.
  if (isClickable) OpenShopGoldTab(true);
}

void CurrencyPanel::OnMarathonClick() {
  if (!isClickable) return;
  OpenShopFromCounter(UIManager::Instance(), baseView.Get(), ShopTabType::MarathonCoin, false, false,
                      "lobby_marketMarathon_from_currencyPanel");
}

void CurrencyPanel::OpenFuel(ResType type) {
  if (isClickable) OpenFuelPopupFromCounter(UIManager::Instance(), Registry(), type);
}

void CurrencyPanel::OnBenzinClick() { OpenFuel(ResType::Benzin); }
void CurrencyPanel::OnDieselClick() { OpenFuel(ResType::Diesel); }

}  // namespace Menu::Currency
