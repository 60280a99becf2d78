#include "shop/screens/PopupShopSmallBunnerView.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataTextQuest.h"
#include "shop/DataShopBuy.h"
#include "shop/screens/OfferPurchase.h"
#include "ui/MenuChrome.h"
#include "ui/UIManager.h"

namespace Purchase = Menu::Shop::Purchase;
using Menu::CurrencyType;

namespace {

constexpr int32_t kQuestMarathonPointsSpent = 18;

// The shards the car of a shard element needs for its next star: its star row's shards, or for a
// car not opened yet the rows up to its opening stars together; 0 without a row.
int32_t ShardsToNextStar(const CarInfo& car) {
  auto* dm = DataManager::Instance();
  const CarStarsPriceDatabase* prices = dm ? dm->carStarsUpPriceDatabase.get() : nullptr;
  if (!prices) return 0;
  const int32_t row = prices->GetStarsUpPriceAtLevel(car.stars).shards;
  if (row == 0 || car.stars > 0) return row;
  const auto statics = car.CarStatic();
  return prices->GetShardsForOpenCar((statics ? statics->minStarsToOpen : 1) - 1);
}

CarInfo* CarOf(const Menu::LootElement& element) {
  auto* db = CarDatabase::Current();
  return db && element.resType == Menu::ResType::Shard ? db->GetCarInfoAtId(element.elId) : nullptr;
}

const Menu::LootElement* FirstElement(const Menu::Loot* loot) {
  return loot && !loot->resOnTypes.empty() ? loot->resOnTypes.front().get() : nullptr;
}

}  // namespace

void PopupShopSmallBunnerView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  bunnerOpenInfo = std::dynamic_pointer_cast<Menu::Shop::ShopSmallBunnerOpenInfo>(info);
  if (!bunnerOpenInfo && info) Logger::LogError("The small offer popup was opened without its open-info");
  buyCnt = 1;
  shopProduct = bunnerOpenInfo ? bunnerOpenInfo->shopProduct : nullptr;
  elementPrice = shopProduct ? shopProduct->amount : 0;
  needShardsToUp = 0;
  const Menu::LootElement* shown =
      shopProduct ? FirstElement(shopProduct->loot.get()) : (bunnerOpenInfo ? &bunnerOpenInfo->lootElement : nullptr);
  if (CarInfo* car = shown ? CarOf(*shown) : nullptr) needShardsToUp = ShardsToNextStar(*car);
  if (shopProduct) Menu::Analytics::Send("market_openItem_" + shopProduct->marketID);
  if (auto* b = buyButton.Get()) b->GetGameObject()->SetActive(shopProduct != nullptr);
  SetBuyInteractable(true);
  BaseView::Open(std::move(info), std::move(parent));
}

void PopupShopSmallBunnerView::Close(bool isPreviousOpen) {
  Menu::Analytics::Send("market_openItem_btnClose");
  if (bunnerOpenInfo && bunnerOpenInfo->onCloseCallback) bunnerOpenInfo->onCloseCallback();
  BaseView::Close(isPreviousOpen);
}

void PopupShopSmallBunnerView::OnSliderChange(int32_t units) { buyCnt = std::max(1, units); }

void PopupShopSmallBunnerView::SetBuyInteractable(bool interactable) {
  if (auto* b = buyButton.Get()) b->SetInteractable(interactable);
}

void PopupShopSmallBunnerView::TakeClick() {
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Tamok, -1, -1);
  if (!shopProduct) {
    Logger::LogWarning("The small offer popup has no offer to buy");
    return;
  }
  const CurrencyType currency = shopProduct->currency;
  const int32_t held = Purchase::Held(currency);
  const int64_t left = Purchase::Left(held, buyCnt, elementPrice);
  moneyCount = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  if (left < 0) {
    // Silver and gold are sold in the big offer popup; the other currencies are earned.
    const bool sold = currency == CurrencyType::Silver || currency == CurrencyType::Gold;
    const Menu::ViewType target = sold ? Menu::ViewType::PopupShopBigBunner : Menu::ViewType::PopupEmptyCurrency;
    auto* ui = uiManager.Get();
    if (!Menu::HasView(ui, target)) {
      Logger::LogWarning("The ", Menu::ToString(target), " popup is not in the menu; ", shopProduct->marketID,
                         " stays on offer");
      return;
    }
    if (sold) {
      auto offer = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
      offer->resType = static_cast<Menu::ResType>(currency);
      offer->count = shopProduct->amount;
      ui->OpenWindow(target, offer, nullptr);
    } else {
      auto empty = std::make_shared<Menu::Shop::PopupEmptyCurrencyOpenInfo>();
      empty->currencyType = currency;
      empty->needCount = shopProduct->amount;
      ui->OpenWindow(target, empty, nullptr);
    }
    return;
  }
  auto* dm = DataManager::Instance();
  auto* buy = dm ? dm->GetDataModel<DataShopBuy>() : nullptr;
  if (!buy) {
    Logger::LogError("No purchase request in this game; ", shopProduct->marketID, " is not bought");
    return;
  }
  SetBuyInteractable(false);
  buy->LoadData(DataCallback::Bind(this, &PopupShopSmallBunnerView::BuyCallback), {shopProduct->marketID, buyCnt});
  Purchase::Report(*shopProduct, held);
}

void PopupShopSmallBunnerView::BuyCallback(IData* answer) {
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  if (!bought || !bought->isSucces || !shopProduct) {
    SetBuyInteractable(true);
    return;
  }
  const Menu::Shop::ShopProduct& offer = *shopProduct;
  Purchase::SetMoney(offer.currency, moneyCount);
  if (offer.currency == CurrencyType::MaraphonePoint) DataTextQuest::Advance(kQuestMarathonPointsSpent);
  Purchase::CountQuests(offer, this);
  // Before the grant, which adds the shards.
  if (const Menu::LootElement* first = FirstElement(bought->loot.get()))
    if (CarInfo* car = CarOf(*first)) {
      const int32_t have = car->Shards();
      if (auto* t = progressText.Get())
        t->SetText(std::to_string(Menu::AddCount(have, first->elCount)) + " / " + std::to_string(needShardsToUp));
      if (progressFillSlider && needShardsToUp > 0) StartRoutine(FillProgress(have, first->elCount));
    }
  if (bought->loot) Menu::GrantLoot(*bought->loot);
  shopProduct->serverOptions.isDisabled = bought->isDisabled;
  engine::Ref<PopupShopSmallBunnerView> self(this);
  if (bunnerOpenInfo && bunnerOpenInfo->onBuyCallback) bunnerOpenInfo->onBuyCallback();
  if (!self) return;
  LockButtons();
  auto close = [self] {
    if (auto* v = self.Get()) v->Close(true);
  };
  if (auto* effect = takeAnimEffect.Get()) effect->ShowEffect(close, true);
  else close();
}

void PopupShopSmallBunnerView::CloseClick() {
  if (isViewLock) return;
  LockButtons();
  Close(false);
}

engine::Routine PopupShopSmallBunnerView::FillProgress(int32_t from, int32_t added) {
  const float duration = progressBarFillTime * 0.7f;
  const float need = static_cast<float>(needShardsToUp);
  float elapsed = engine::Time::DeltaTime();
  while (elapsed < duration) {
    if (auto* s = progressFillSlider.Get()) s->SetValue((static_cast<float>(from) + added * elapsed / duration) / need);
    co_await engine::NextFrame{};
    elapsed += engine::Time::DeltaTime();
  }
  if (auto* s = progressFillSlider.Get()) s->SetValue((static_cast<float>(from) + added) / need);
}
