/*
 * Carries a shop offer from the opening of its banner through a purchase to the closing of the
 * popup around it. Open stores the offer and the popup; a click goes through Click to Buy, which
 * sends the request, and OnBuyCallback takes the answer. In between, isBought and the popup's
 * button lock keep a second purchase out, so a path that gives up has to release both or replace
 * the popup. Callbacks may destroy the banner, which is why an engine::Ref to itself is checked
 * after them.
 */
#include "shop/screens/BunnerVarientBase.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shop/DataShopBuy.h"
#include "shop/screens/OfferPurchase.h"
#include "ui/BaseView.h"
#include "ui/MenuChrome.h"
#include "ui/NotConfirmed.h"
#include "ui/Price.h"
#include "ui/UIManager.h"

namespace Menu::Shop {

namespace {}  // namespace

const WidgetTable BunnerVarientBase::kWidgets{
    "BunnerVarientBase",
    {
        {"title", &BunnerVarientBase::title},
        {"price", &BunnerVarientBase::price},
        {"buyBtn", &BunnerVarientBase::buyBtn},
        {"buyX5Btn", &BunnerVarientBase::buyX5Btn},
        {"takeAnimationEffect", &BunnerVarientBase::takeAnimationEffect},
        {"icon", &BunnerVarientBase::icon},
        {"count", &BunnerVarientBase::count},
        {"timer", &BunnerVarientBase::timer},
        {"description", &BunnerVarientBase::description},
        {"carImage", &BunnerVarientBase::carImage},
        {"lightCarBack", &BunnerVarientBase::lightCarBack},
        {"smallChest", &BunnerVarientBase::smallChest},
        {"bigChest", &BunnerVarientBase::bigChest},
        {"gift9", &BunnerVarientBase::gift9},
        {"gift25", &BunnerVarientBase::gift25},
        {"collectButton", &BunnerVarientBase::collectButton},
        {"waitButton", &BunnerVarientBase::waitButton},
        {"x2Block", &BunnerVarientBase::x2Block},
        {"discountBlock", &BunnerVarientBase::discountBlock},
        {"realBlock", &BunnerVarientBase::realBlock},
        {"discountPrice", &BunnerVarientBase::discountPrice},
        {"crossedPrice", &BunnerVarientBase::crossedPrice},
        {"realPrice", &BunnerVarientBase::realPrice},
        {"statsBlock", &BunnerVarientBase::statsBlock},
        {"statsIcon", &BunnerVarientBase::statsIcon},
        {"statsCount", &BunnerVarientBase::statsCount},
        OnClick("buyButton", &BunnerVarientBase::OnBuyClick).Or("buyBtn"),
        OnClick("buyX5Button", &BunnerVarientBase::OnBuyX5Click).Or("buyX5Btn"),
    }};

void BunnerVarientBase::Configure(const engine::Json& v) { widgets_.Read(v); }

void BunnerVarientBase::Awake() { widgets_.ResolveOnce(*this); }

const Static::Proposal& BunnerVarientBase::GetProposal() const {
  // Static, so that the returned reference outlives the call when there is no offer.
  static const Static::Proposal kNone;
  return shopProduct ? shopProduct->proposal : kNone;
}

void BunnerVarientBase::Open(std::shared_ptr<ShopBigBunnerOpenInfo> info, std::function<void(bool)> close,
                             BaseView* popup) {
  // A null info keeps the offer, param and callback of the previous opening; the close action and
  // the popup are replaced either way.
  if (info) {
    param = info->param;
    shopProduct = info->shopProduct;
    onBuyCallback = info->onBuyCallback;
    if (!takeAnimationEffect) takeAnimationEffect = info->takeAnimationEffect;
  }
  widgets_.ResolveOnce(*this);
  closeCallback = std::move(close);
  bigBunnerView = popup;
  if (auto* p = price.Get(); p && shopProduct)
    p->SetCurrency(shopProduct->currency, static_cast<float>(shopProduct->amount));
  // Last, so that the variant's step finds the offer, the popup and the close action in place.
  Open();
}

void BunnerVarientBase::OnBuyClick() { Click(1); }

void BunnerVarientBase::OnBuyX5Click() { Click(5); }

void BunnerVarientBase::Click(int32_t count) {
  BaseView* popup = bigBunnerView.Get();
  // Two guards: the lock belongs to the whole popup, while isBought still stops a double click on
  // a banner that has no popup.
  if ((popup && popup->IsViewLock()) || isBought) return;
  if (popup) popup->LockButtons();
  // Set before Buy, because Buy clears it again on the paths that send nothing; set afterwards, it
  // would stay true and block later clicks.
  isBought = true;
  Buy(count);
}

void BunnerVarientBase::Buy(int32_t count) {
  buyCount = count;
  if (!shopProduct) {
    Logger::LogError("Offer banner without an offer; nothing is bought");
    isBought = false;
    if (auto* popup = bigBunnerView.Get()) popup->UnlockButtons();
    return;
  }
  const int32_t held = Purchase::Held(shopProduct->currency);
  Purchase::Report(*shopProduct, held);
  // Only a negative remainder counts as short: a player who holds exactly the price ends at 0 and
  // may buy.
  if (Purchase::Left(held, count, shopProduct->amount) < 0) {
    isBought = false;
    OpenCurrencyOffer();
    return;
  }
  auto* buy = DataModel<DataShopBuy>();
  if (!buy) {
    Logger::LogError("No purchase request in this game; ", shopProduct->marketID, " is not bought");
    isBought = false;
    if (auto* popup = bigBunnerView.Get()) popup->UnlockButtons();
    return;
  }
  // From here isBought and the lock stay on at least until the answer reaches OnBuyCallback.
  buy->LoadData(DataCallback::Bind(this, &BunnerVarientBase::OnBuyCallback), {shopProduct->marketID, count});
}

void BunnerVarientBase::OpenCurrencyOffer() {
  auto info = std::make_shared<ShopBigBunnerOpenInfo>();
  auto* shop = DataModel<DataShop>();
  info->shopProduct = shop ? shop->SearchShopProductByResCount(shopProduct->currency, shopProduct->amount) : nullptr;
  if (!info->shopProduct) {
    info->resType = static_cast<ResType>(shopProduct->currency);
    info->count = shopProduct->amount;
  }
  BaseView* popup = bigBunnerView.Get();
  auto* ui = UIManager::Instance();
  // Checked before anything closes, so that a menu without this popup keeps the banner usable
  // instead of losing its window.
  if (!HasView(ui, ViewType::PopupShopBigBunner)) {
    Logger::LogWarning("No offer popup in the menu to sell ", ToString(static_cast<ResType>(shopProduct->currency)),
                       "; the banner stays");
    if (popup) popup->UnlockButtons();
    return;
  }
  ParentViewPtr back = popup ? popup->GetParentView() : nullptr;
  ui->CloseWindow(ViewType::PopupShopBigBunner, false);
  ui->OpenWindow(ViewType::PopupShopBigBunner, std::move(info), std::move(back));
}

void BunnerVarientBase::OnBuyCallback(IData* answer) {
  // The server may have sold it: the popup waits, locked, for the money, stock and offers the
  // server holds, and then shows the offer as the server has it.
  engine::Ref<BunnerVarientBase> waiting(this);
  // The banner may be gone by the time the reloaded data is in, so the action holds a Ref and
  // looks it up then. When Handled returns true the answer is dealt with, and none of the local
  // changes below may be made.
  if (NotConfirmed::Handled(answer, [waiting] {
        if (auto* b = waiting.Get()) b->ShowServersOffer();
      }))
    return;
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  BaseView* popup = bigBunnerView.Get();
  if (!bought || !bought->isSucces || !shopProduct) {
    // Refused: nothing changes here and the player may try again.
    if (popup) popup->UnlockButtons();
    isBought = false;
    return;
  }
  const ShopProduct& offer = *shopProduct;
  // The balance is read again instead of reusing the one from Buy, as it may have changed while
  // the request was out.
  Purchase::SetMoney(offer.currency, Purchase::Left(Purchase::Held(offer.currency), buyCount, offer.amount));

  auto* ui = UIManager::Instance();
  // Exactly one branch grants the loot; calling GrantLoot beside the chest popup would give the
  // reward twice.
  if (IsShowOpenChestAnimation() && HasView(ui, ViewType::PopupChestOpen)) {
    // That popup grants the bundle as it opens.
    auto chest = std::make_shared<PopupChestOpenInfo>();
    chest->title = title ? title->GetText() : std::string();
    chest->loot = bought->loot;
    chest->isShowAnimation = true;
    chest->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
    ui->OpenWindow(ViewType::PopupChestOpen, chest, popup ? popup->GetParentView() : nullptr);
  } else {
    if (IsShowOpenChestAnimation())
      Logger::LogWarning("No chest-open popup in the menu; the reward of ", offer.marketID, " is granted at once");
    if (bought->loot) GrantLoot(*bought->loot);
  }
  // Comes before onBuyCallback, so the callback already sees a one-time offer as taken.
  shopProduct->serverOptions.isDisabled = offer.proposal.staticOptions.isOneTime ? 1 : 0;
  Purchase::CountQuests(offer, popup);
  engine::Ref<BunnerVarientBase> self(this);
  if (onBuyCallback) onBuyCallback();
  if (!self) return;
  // LocalClose returns early while isBought is set, so the flag has to fall before either way of
  // closing. The buttons are not unlocked here, which leaves clicks blocked while the effect
  // plays.
  isBought = false;
  if (auto* effect = takeAnimationEffect.Get()) {
    effect->ShowEffect(
        [self] {
          if (auto* b = self.Get()) b->LocalClose();
        },
        false);
    return;
  }
  LocalClose();
}

void BunnerVarientBase::ShowServersOffer() {
  isBought = false;
  Purchase::ShowMarketAgain();
  BaseView* popup = bigBunnerView.Get();
  // Null when the popup was opened with no info or another kind; it can't be reopened with the
  // same actions then and is just unlocked.
  auto opened = popup ? std::dynamic_pointer_cast<ShopBigBunnerOpenInfo>(popup->GetParamAvailable()) : nullptr;
  auto* ui = UIManager::Instance();
  if (!popup || !popup->IsOpened() || !opened || !HasView(ui, ViewType::PopupShopBigBunner)) {
    if (popup) popup->UnlockButtons();
    return;
  }
  std::shared_ptr<ShopProduct> offer = shopProduct ? Purchase::OfferOf(shopProduct->marketID) : nullptr;
  if (!offer || offer->serverOptions.isDisabled != 0) {
    // Taken for good, or no longer offered: nothing is left to buy here.
    Logger::Log("The offer ", shopProduct ? shopProduct->marketID : std::string(),
                " is taken for good or no longer on the market; its popup closes");
    LocalClose();
    return;
  }
  // The popup again with the server's state of the offer (its count, its next time), over what
  // it was opened over and with the opening's actions; the close action runs once, at its end.
  auto info = std::make_shared<ShopBigBunnerOpenInfo>(*opened);
  info->shopProduct = offer;
  // The copy above has to come first: it keeps the close action, and clearing it on the original
  // stops the closing below from running it early.
  opened->onCloseCallback = nullptr;
  // The popup's own link names what it was opened over.
  ParentViewPtr own = popup->GetParentView();
  ParentViewPtr over = own ? own->previous : nullptr;
  // False keeps the view underneath from coming back between the closing and the reopening.
  ui->CloseWindow(ViewType::PopupShopBigBunner, false);
  ui->OpenWindow(ViewType::PopupShopBigBunner, std::move(info), std::move(over));
}

void BunnerVarientBase::LocalClose() {
  if (isBought) return;
  engine::Ref<BunnerVarientBase> self(this);
  if (closeCallback) closeCallback(true);
  // The close action may destroy the banner, so Close runs only if it survived.
  if (self) Close();
}

}  // namespace Menu::Shop
