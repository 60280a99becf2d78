/*
 * Shows one offer, or a lone loot element, as a card and carries an offer through its purchase.
 * Opening stores the offer and fills the card through ShowOffer, ShowElement and, for an
 * ingredient, ListCars. A buy click works out the balance that will remain, then sends the request
 * or sends a short player to another popup. The answer reaches BuyCallback, which applies that
 * balance, grants the loot and closes; an unconfirmed purchase goes to AfterReload instead. These
 * steps share the offer, the chosen units, the unit price and the remaining balance as fields, so
 * the click has to come before its answer.
 */
#include "shop/screens/PopupShopSmallBunnerView.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataTextQuest.h"
#include "shop/DataShopBuy.h"
#include "shop/screens/OfferPurchase.h"
#include "shop/screens/ShopItems.h"
#include "shop/screens/ShopText.h"
#include "ui/FormatIntText.h"
#include "ui/MenuChrome.h"
#include "ui/NotConfirmed.h"
#include "ui/RewardThings.h"
#include "ui/UIManager.h"

namespace Purchase = Menu::Shop::Purchase;
using Menu::CurrencyType;

namespace {

constexpr int32_t kQuestMarathonPointsSpent = 18;
// Units the slider offers at most.
constexpr int32_t kMostUnits = 10;
// Sorting orders a card raises itself by above the popup it was opened from.
constexpr int kCardRaise = 10;

// The shards the car of a shard element needs for its next star: its star row's shards, or for a
// car not opened yet the rows up to its opening stars together; 0 without a row.
int32_t ShardsToNextStar(const CarInfo& car) {
  auto* dm = DataManager::Instance();
  const CarStarsPriceDatabase* prices = dm ? dm->carStarsUpPriceDatabase.get() : nullptr;
  if (!prices) return 0;
  const int32_t row = prices->GetStarsUpPriceAtLevel(car.stars).shards;
  // A zero in the car's own row ends the search for an unopened car too, so the opening sum below
  // is looked up only when that row asks for shards.
  if (row == 0 || car.stars > 0) return row;
  // The level passed is one below the opening stars: a car that opens at 3 stars asks for level 2.
  // Without static data the fallback of 1 asks for level 0.
  const auto statics = car.CarStatic();
  return prices->GetShardsForOpenCar((statics ? statics->minStarsToOpen : 1) - 1);
}

// The element's id is read as a car id only for shards. Null is an ordinary result that callers
// must check, since each element of another kind gives it.
CarInfo* CarOf(const Menu::LootElement& element) {
  auto* db = CarDatabase::Current();
  return db && element.resType == Menu::ResType::Shard ? db->GetCarInfoAtId(element.elId) : nullptr;
}

// Null for a missing or empty bundle. The card and the shard progress look at this first element
// alone, while the grant in BuyCallback takes the whole bundle.
const Menu::LootElement* FirstElement(const Menu::Loot* loot) {
  return loot && !loot->resOnTypes.empty() ? loot->resOnTypes.front().get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- car rows

const Menu::WidgetTable ShopCarItem::kWidgets{"ShopCarItem",
                                              {
                                                  {"countTxt", &ShopCarItem::countTxt},
                                                  {"carImage", &ShopCarItem::carImage},
                                              }};

void ShopCarItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Binds the widgets itself, because a row is copied from a template while the popup runs. The
// stored id is what ListCars compares to avoid a second row for the same car. With 3 held and 5
// needed the text is "3/5".
void ShopCarItem::Init(const CarInfo& car, int32_t have, int32_t need) {
  widgets_.ResolveOnce(*this);
  carId_ = car.Id();
  if (auto* i = carImage.Get()) i->SetSprite(car.DefaultIcon());
  if (auto* t = countTxt.Get()) t->SetText(std::to_string(have) + "/" + std::to_string(need));
}

std::string ShopCarItem::CountText() const { return countTxt ? countTxt->GetText() : std::string(); }

// ---------------------------------------------------------------- the popup

const Menu::WidgetTable PopupShopSmallBunnerView::kWidgets{
    "PopupShopSmallBunnerView",
    {
        {"goldTopPanel", &PopupShopSmallBunnerView::goldTopPanel},
        {"silverTopPanel", &PopupShopSmallBunnerView::silverTopPanel},
        {"marathonTopPanel", &PopupShopSmallBunnerView::marathonTopPanel},
        {"shardsBlock", &PopupShopSmallBunnerView::shardsBlock},
        {"mainThingItem", &PopupShopSmallBunnerView::mainThingItem},
        {"priceBlockGO", &PopupShopSmallBunnerView::priceBlockGO},
        {"currencyImage", &PopupShopSmallBunnerView::currencyImage},
        {"price", &PopupShopSmallBunnerView::price},
        {"haveGO", &PopupShopSmallBunnerView::haveGO},
        {"haveCountTxt", &PopupShopSmallBunnerView::haveCountTxt},
        {"shardProgressGO", &PopupShopSmallBunnerView::shardProgressGO},
        {"progressText", &PopupShopSmallBunnerView::progressText},
        {"progressFillSlider", &PopupShopSmallBunnerView::progressFillSlider},
        {"shardIcon", &PopupShopSmallBunnerView::shardIcon},
        {"carNameTxt", &PopupShopSmallBunnerView::carNameTxt},
        {"whomBlock", &PopupShopSmallBunnerView::whomBlock},
        {"shopCarItemPrefab", &PopupShopSmallBunnerView::shopCarItemPrefab},
        {"carsRoot", &PopupShopSmallBunnerView::carsRoot},
        {"buyButton", &PopupShopSmallBunnerView::buyButton},
        {"uiSlider", &PopupShopSmallBunnerView::uiSlider},
        {"takeAnimEffect", &PopupShopSmallBunnerView::takeAnimEffect},
        Menu::OnClick("buyClick", &PopupShopSmallBunnerView::TakeClick).Or("buyButton"),
        Menu::OnClick("closeButton", &PopupShopSmallBunnerView::CloseClick),
    }};

void PopupShopSmallBunnerView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupShopSmallBunnerView::Init(Menu::UIManager* manager, DataManager* data) {
  // Without a canvas on its own object the popup still opens; the raise in Open and its undo in
  // Close are then both skipped.
  canvas = GetGameObject()->GetComponent<engine::Canvas>();
  initSortingOrder = canvas ? canvas->SortingOrder() : 0;
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupShopSmallBunnerView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  Menu::SoundController::PlaySingle(Menu::SoundClipType::OpenBanner);
  // An open-info of another type becomes null here, so the popup opens as a card without an offer
  // instead of stopping. A null open-info does the same without the log entry.
  bunnerOpenInfo = std::dynamic_pointer_cast<Menu::Shop::ShopSmallBunnerOpenInfo>(info);
  if (!bunnerOpenInfo && info) Logger::LogError("The small offer popup was opened without its open-info");
  shopProduct = bunnerOpenInfo ? bunnerOpenInfo->shopProduct : nullptr;
  if (shopProduct) Menu::Analytics::Send("market_openItem_" + shopProduct->marketID);
  ShowOffer();
  // CloseClick and a completed purchase both lock the buttons before closing, so a new opening has
  // to release them.
  UnlockButtons();
  BaseView::Open(std::move(info), std::move(parent));
  // A card over another popup (a reward's tile) is drawn above it.
  if (!shopProduct)
    if (auto* c = canvas.Get()) c->SetSortingOrder(c->SortingOrder() + kCardRaise);
  // At most one panel shows, the one of the offer's currency; an offer in a fourth currency shows
  // none.
  if (shopProduct) {
    Menu::Shop::Show(goldTopPanel, shopProduct->currency == CurrencyType::Gold);
    Menu::Shop::Show(silverTopPanel, shopProduct->currency == CurrencyType::Silver);
    Menu::Shop::Show(marathonTopPanel, shopProduct->currency == CurrencyType::MaraphonePoint);
  } else {
    Menu::Shop::Show(goldTopPanel, false);
    Menu::Shop::Show(silverTopPanel, false);
    Menu::Shop::Show(marathonTopPanel, false);
  }
}

// Runs on opening and again after a reload, so it first removes what the last run built and goes
// back to one unit.
void PopupShopSmallBunnerView::ShowOffer() {
  buyCnt = 1;
  for (auto& row : shopCarItems)
    if (auto* r = row.Get()) engine::GameObject::Destroy(r->GetGameObject());
  // ListCars skips cars already in this list, so entries left from the last showing would keep
  // their cars from being listed again.
  shopCarItems.clear();
  for (auto& g : effectGo)
    if (auto* o = g.Get()) engine::GameObject::Destroy(o);
  effectGo.clear();
  if (auto* b = buyButton.Get()) b->GetGameObject()->SetActive(shopProduct != nullptr);
  elementPrice = shopProduct ? shopProduct->amount : 0;
  Menu::LootElement shown;
  if (shopProduct) {
    if (auto* i = currencyImage.Get()) {
      const std::string icon = Menu::Shop::CurrencyIcon(shopProduct->currency);
      // A currency without an icon leaves the image as it was.
      if (!icon.empty()) i->SetSprite(icon);
    }
    if (auto* t = price.Get()) t->SetText(KFormatIntText::Parse(elementPrice, true, 5));
    if (const Menu::LootElement* first = FirstElement(shopProduct->loot.get())) shown = *first;
  } else if (bunnerOpenInfo) {
    shown = bunnerOpenInfo->lootElement;
  }
  ShowElement(shown);
  if (auto* s = uiSlider.Get()) s->GetGameObject()->SetActive(false);
  if (shopProduct) {
    const int32_t held = Purchase::Held(shopProduct->currency);
    // The units are what the balance covers, up to kMostUnits: 950 held at a price of 200 gives 4,
    // and 5000 held gives 10 instead of 25. A price of 0 gives 0, which also avoids the division,
    // and a negative balance counts as 0. With 0 units the slider stays hidden and buyCnt stays 1,
    // so a click can still lead a short player to the popup for that currency.
    const int32_t units = elementPrice > 0 ? std::min<int32_t>(kMostUnits, std::max(0, held) / elementPrice) : 0;
    auto* slider = uiSlider.Get();
    if (slider && units > 0)
      slider->Init(1, static_cast<float>(units), 1,
                   engine::WhileAlive(this, &PopupShopSmallBunnerView::OnSliderChange));
    if (slider)
      slider->GetGameObject()->SetActive(units > 0 && shopProduct->marketID.find("ALLINGR") != std::string::npos);
  }
  // The tile changes its type only above the limit: 99999 is still simple, 100000 is random.
  if (auto* item = mainThingItem.Get())
    item->SetData(shown, shown.elCount > 99999 ? ThingItem::ThingType::random : ThingItem::ThingType::simple);
  // TakeClick turns the button off while a request is pending; a reload that ends in this method
  // turns it on again here.
  SetBuyInteractable(true);
}

// Chooses the visible blocks by the element's kind, with or without an offer; the price block
// alone depends on the offer.
void PopupShopSmallBunnerView::ShowElement(const Menu::LootElement& element) {
  const bool shard = element.resType == Menu::ResType::Shard;
  const bool ingredient = element.resType == Menu::ResType::Ingredient;
  Menu::Shop::Show(priceBlockGO, shopProduct != nullptr);
  Menu::Shop::Show(shardsBlock, shard);
  Menu::Shop::Show(shardProgressGO, shard);
  Menu::Shop::Show(haveGO, ingredient);
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  if (auto* t = haveCountTxt.Get())
    t->SetText(std::to_string(money ? money->GetResCount(element.resType, element.elId) : 0));
  // Cleared before the car is looked up, so an element without a car cannot keep the need of the
  // one shown before it. BuyCallback reads this field to decide whether the bar may be animated.
  needShardsToUp = 0;
  Menu::Shop::Show(whomBlock, false);
  // Shards say whose they are, as the shop's shard tile does: the icon alone names no car.
  CarInfo* car = CarOf(element);
  if (auto* t = carNameTxt.Get()) t->SetText(car ? car->DisplayName() : std::string());
  if (car) {
    needShardsToUp = ShardsToNextStar(*car);
    if (auto* t = progressText.Get())
      t->SetText(needShardsToUp != 0 ? std::to_string(car->Shards()) + " / " + std::to_string(needShardsToUp) : "");
    // With 30 of 120 shards the value is 0.25. A need of 0 means there is no next row to fill: the
    // bar is full, the text above stays empty and nothing is divided by zero.
    if (auto* s = progressFillSlider.Get())
      s->SetValue(needShardsToUp != 0 ? static_cast<float>(car->Shards()) / static_cast<float>(needShardsToUp) : 1.f);
    if (auto* i = shardIcon.Get()) i->SetSprite(car->shardIcon);
  }
  // The block was hidden above, so ListCars is what brings it back, and only when it made at least
  // one row.
  if (ingredient) ListCars(element.elId);
}

void PopupShopSmallBunnerView::ListCars(int32_t ingredientId) {
  auto* cars = CarDatabase::Current();
  auto* proto = shopCarItemPrefab.Get();
  auto* root = carsRoot.Get();
  if (!cars || !proto || !root) return;
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  const int32_t have = money ? money->GetResCount(Menu::ResType::Ingredient, ingredientId) : 0;
  for (const auto& [id, slots] : cars->ingredientCars) {
    if (id != ingredientId) continue;
    for (const CarSlot& slot : slots) {
      bool listed = false;
      // A car can hold the ingredient in several slots but gets one row, whose need is that of the
      // first slot found for it.
      for (const auto& row : shopCarItems) listed = listed || (row && row->CarId() == slot.carId);
      CarInfo* car = listed ? nullptr : cars->GetCarInfoAtId(slot.carId);
      if (!car) continue;
      engine::GameObject* g = engine::Templates::Instantiate(proto->GetGameObject(), &root->GetTransform());
      auto* row = g ? g->GetComponent<ShopCarItem>() : nullptr;
      if (!row) continue;
      // The template is kept inactive, so its copy has to be switched on to be seen.
      g->SetActive(true);
      row->Init(*car, have, slot.ingrCount);
      shopCarItems.emplace_back(row);
    }
  }
  Menu::Shop::Show(whomBlock, !shopCarItems.empty());
}

void PopupShopSmallBunnerView::Close(bool isPreviousOpen) {
  Menu::Analytics::Send("market_openItem_btnClose");
  // Undoes the raise from Open under the same condition. This stays paired because AfterReload
  // only replaces one offer by another and does not set or clear it on a card opened without one.
  if (!shopProduct)
    if (auto* c = canvas.Get()) c->SetSortingOrder(c->SortingOrder() - kCardRaise);
  if (bunnerOpenInfo && bunnerOpenInfo->onCloseCallback) bunnerOpenInfo->onCloseCallback();
  BaseView::Close(isPreviousOpen);
}

// Changes the label and the unit count but leaves elementPrice as the price of one unit: 3 units
// at 200 show the price for 600. The lower limit of 1 keeps a purchase from being sent with no
// units.
void PopupShopSmallBunnerView::OnSliderChange(int32_t units) {
  buyCnt = std::max(1, units);
  if (auto* t = price.Get()) t->SetText(KFormatIntText::Parse(Menu::AddCount(0, buyCnt * elementPrice), true, 5));
}

void PopupShopSmallBunnerView::SetBuyInteractable(bool interactable) {
  if (auto* b = buyButton.Get()) b->SetInteractable(interactable);
}

void PopupShopSmallBunnerView::TakeClick() {
  // The tutorial step moves on with the click itself, before it is known whether there is an offer
  // or enough money.
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Tamok, -1, -1);
  if (!shopProduct) {
    Logger::LogWarning("The small offer popup has no offer to buy");
    return;
  }
  const CurrencyType currency = shopProduct->currency;
  const int32_t held = Purchase::Held(currency);
  const int64_t left = Purchase::Left(held, buyCnt, elementPrice);
  // The result is worked out in 64 bits and limited before it is narrowed, so a large total cannot
  // wrap into a positive balance. For 500 held and 3 units at 200 it is -100, which takes the
  // branch below. BuyCallback writes this field once the purchase is confirmed.
  moneyCount = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  if (left < 0) {
    // Silver and gold are sold in the big offer popup; the other currencies are earned.
    const bool sold = currency == CurrencyType::Silver || currency == CurrencyType::Gold;
    const Menu::ViewType target = sold ? Menu::ViewType::PopupShopBigBunner : Menu::ViewType::PopupEmptyCurrency;
    auto* ui = uiManager.Get();
    // Checked before an open-info is built, so a menu without that popup leaves this card open and
    // unchanged.
    if (!Menu::HasView(ui, target)) {
      Logger::LogWarning("The ", Menu::ToString(target), " popup is not in the menu; ", shopProduct->marketID,
                         " stays on offer");
      return;
    }
    if (sold) {
      auto offer = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
      // The cast goes by number, so silver and gold must keep equal values in both enums.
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
  // Off before the request goes out, so a second click cannot send another one while the answer is
  // pending. A refusal or a finished reload turns it on again.
  SetBuyInteractable(false);
  buy->LoadData(DataCallback::Bind(this, &PopupShopSmallBunnerView::BuyCallback), {shopProduct->marketID, buyCnt});
  Purchase::Report(*shopProduct, held);
}

void PopupShopSmallBunnerView::BuyCallback(IData* answer) {
  // The server may have sold it: the buy button waits for the money, stock and offers it holds.
  engine::Ref<PopupShopSmallBunnerView> waiting(this);
  if (Menu::NotConfirmed::Handled(answer, [waiting] {
        if (auto* v = waiting.Get()) v->AfterReload();
      }))
    return;
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  // A refused or unreadable answer changes no money and grants nothing; the player can simply try
  // again.
  if (!bought || !bought->isSucces || !shopProduct) {
    SetBuyInteractable(true);
    return;
  }
  const Menu::Shop::ShopProduct& offer = *shopProduct;
  // Sets the balance TakeClick computed, so the price must not be subtracted again here.
  Purchase::SetMoney(offer.currency, moneyCount);
  if (offer.currency == CurrencyType::MaraphonePoint) DataTextQuest::Advance(kQuestMarathonPointsSpent);
  Purchase::CountQuests(offer, this);
  // Before the grant, which adds the shards.
  if (const Menu::LootElement* first = FirstElement(bought->loot.get()))
    if (CarInfo* car = CarOf(*first)) {
      const int32_t have = car->Shards();
      // The total is worked out ahead of the grant: 30 shards held and 20 bought show 50 against
      // the need.
      if (auto* t = progressText.Get())
        t->SetText(std::to_string(Menu::AddCount(have, first->elCount)) + " / " + std::to_string(needShardsToUp));
      // FillProgress divides by the need, so it must not start when that is 0.
      if (progressFillSlider && needShardsToUp > 0) StartRoutine(FillProgress(have, first->elCount));
    }
  if (bought->loot) Menu::GrantLoot(*bought->loot);
  // Stored before the buy callback runs, so whatever the callback redraws from this offer sees its
  // new state.
  shopProduct->serverOptions.isDisabled = bought->isDisabled;
  engine::Ref<PopupShopSmallBunnerView> self(this);
  if (bunnerOpenInfo && bunnerOpenInfo->onBuyCallback) bunnerOpenInfo->onBuyCallback();
  // The callback may have destroyed the popup, and nothing below may touch its members then.
  if (!self) return;
  // Keeps the close button from closing the popup a second time while the take animation runs.
  LockButtons();
  auto close = [self] {
    if (auto* v = self.Get()) v->Close(true);
  };
  if (auto* effect = takeAnimEffect.Get()) effect->ShowEffect(close, true);
  else close();
}

void PopupShopSmallBunnerView::AfterReload() {
  Purchase::ShowMarketAgain();
  // The popup may have been closed while the reload ran; then only the button is restored.
  if (!isOpened || !shopProduct) {
    SetBuyInteractable(true);
    return;
  }
  // The server's state of the offer, when its market still lists it (one a loot search found
  // need not be there).
  if (auto offer = Purchase::OfferOf(shopProduct->marketID)) {
    // The open-info is given the same object, so both keep pointing at one offer.
    shopProduct = offer;
    if (bunnerOpenInfo) bunnerOpenInfo->shopProduct = offer;
  }
  if (shopProduct->serverOptions.isDisabled == 1) {
    // Taken for good: its tile shows no buy button any more, nor does the popup.
    Logger::Log("The offer ", shopProduct->marketID, " can no longer be taken; its popup closes");
    LockButtons();
    Close(true);
    return;
  }
  // Refills the card from the reloaded balance, which also recomputes the slider's limit and
  // returns the choice to one unit.
  ShowOffer();
}

void PopupShopSmallBunnerView::CloseClick() {
  if (isViewLock) return;
  LockButtons();
  Close(false);
}

// Moves the bar evenly from the old share to the new one; the caller guarantees a need above 0.
// With 30 held, 20 added and a need of 120 it runs from 0.25 to about 0.42, in 0.49 seconds at the
// default fill time.
engine::Routine PopupShopSmallBunnerView::FillProgress(int32_t from, int32_t added) {
  const float duration = progressBarFillTime * 0.7f;
  // Copied once, so a change of the field during the animation does not make the bar jump.
  const float need = static_cast<float>(needShardsToUp);
  float elapsed = engine::Time::DeltaTime();
  while (elapsed < duration) {
    if (auto* s = progressFillSlider.Get()) s->SetValue((static_cast<float>(from) + added * elapsed / duration) / need);
    co_await engine::NextFrame{};
    elapsed += engine::Time::DeltaTime();
  }
  // The loop stops at the first frame past the duration, so its last value falls short of the end;
  // this sets the exact one.
  if (auto* s = progressFillSlider.Get()) s->SetValue((static_cast<float>(from) + added) / need);
}
