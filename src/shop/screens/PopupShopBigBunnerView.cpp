/*
 * Shows one market offer as a banner built from a template, together with a list of what the offer
 * contains. Open takes the offer from its open-info or searches the market by resource and count;
 * if neither gives one, it loads the market and searches again in MarketLoaded. ShowOffer then
 * picks both the banner template and the reward list's settings by the offer's mod id. Opening and
 * closing both advance a counter, which lets a late market reply be recognised and dropped.
 * ClearBanner runs on both paths too, so at most one banner exists at a time.
 */
#include "shop/screens/PopupShopBigBunnerView.h"

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "shop/screens/BunnerVarientBase.h"
#include "shop/screens/ShopText.h"
#include "ui/UIManager.h"

using Menu::Shop::BunnerVarientBase;

namespace {

constexpr int32_t kCollectMod = 12;

DataShop* Market() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataShop>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- reward list

const Menu::WidgetTable BannerLoot::kWidgets{"BannerLoot",
                                             {
                                                 {"takeAnimationEffect", &BannerLoot::takeAnimationEffect},
                                                 {"dynamicBlockThings", &BannerLoot::dynamicBlockThings},
                                                 {"scroll", &BannerLoot::scroll},
                                                 {"grid", &BannerLoot::grid},
                                             }};

void BannerLoot::Configure(const engine::Json& v) {
  widgets_.Read(v);
  lootSettings.clear();
  if (auto it = v.find("lootSettings"); it != v.end() && it->is_array())
    for (const auto& e : *it) {
      if (!e.is_object()) continue;
      BunnerLootSettings s;
      s.modId = Menu::Shop::ReadInt(e, "modId");
      // The grid needs at least one row or column, so 0 or a negative number becomes 1.
      s.rawsCount = std::max(1, Menu::Shop::ReadInt(e, "rawsCount", 1));
      s.isGarantedReward = Menu::Shop::ReadBool(e, "isGarantedReward");
      // Clamped before the cast so the enum stays within 0 to 2: an authored 7 becomes 2.
      s.thingType = static_cast<ThingItem::ThingType>(std::clamp(Menu::Shop::ReadInt(e, "thingType"), 0, 2));
      lootSettings.push_back(s);
    }
}

// Resolves the widgets itself because ShowOffer asks for the effect before it calls Show.
TakeAnimationEffect* BannerLoot::Effect() {
  widgets_.ResolveOnce(*this);
  return takeAnimationEffect.Get();
}

// The first settings entry with the offer's mod id decides how the list looks; an offer without
// one hides the list altogether.
void BannerLoot::Show(const Menu::Shop::ShopProduct& offer) {
  widgets_.ResolveOnce(*this);
  const int32_t mod = offer.proposal.staticOptions.modID;
  const BunnerLootSettings* settings = nullptr;
  for (const auto& s : lootSettings)
    if (s.modId == mod) {
      settings = &s;
      break;
    }
  GetGameObject()->SetActive(settings != nullptr);
  if (!settings) return;
  auto* block = dynamicBlockThings.Get();
  if (!block) return;
  block->SetThingType(settings->thingType);
  // The static row's bundle: what the offer is known to give, also when the market entry
  // carried contents of its own.
  if (offer.proposal.loot) block->SetLoot(*offer.proposal.loot);
  else block->Clear();
  if (auto* g = grid.Get()) g->constraintCount = settings->rawsCount;
  if (auto* effect = takeAnimationEffect.Get()) {
    std::vector<engine::GameObject*> targets;
    // Has to follow SetLoot, since the effect's targets are the tiles shown for this offer.
    for (auto* tile : block->ShownItems()) targets.push_back(tile->GetGameObject());
    effect->Init(std::move(targets));
  }
  // The layout runs before the scroll position is set, so the position applies to the new tiles
  // and not to the size of the previous content.
  if (auto* ui = engine::UiSystem::Find()) ui->Layout();
  if (auto* s = scroll.Get()) s->SetNormalizedPosition({0, 1});
}

// ---------------------------------------------------------------- the popup

const Menu::WidgetTable PopupShopBigBunnerView::kWidgets{
    "PopupShopBigBunnerView",
    {
        {"goldTopPanel", &PopupShopBigBunnerView::goldTopPanel},
        {"silverTopPanel", &PopupShopBigBunnerView::silverTopPanel},
        {"marathonTopPanel", &PopupShopBigBunnerView::marathonTopPanel},
        {"bannerRoot", &PopupShopBigBunnerView::bannerRoot, "", Menu::WidgetFlags::Required},
        {"bannerVarientBasePrefabs", &PopupShopBigBunnerView::bannerVarientBasePrefabs},
        {"waitScreen", &PopupShopBigBunnerView::waitScreen},
        {"notSoldGO", &PopupShopBigBunnerView::notSoldGO},
        {"bannerLoot", &PopupShopBigBunnerView::bannerLoot},
        Menu::OnClick("closeButton", &PopupShopBigBunnerView::CloseClick),
    }};

void PopupShopBigBunnerView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupShopBigBunnerView::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

// The sound and the tutorial step come before the open-info check, so they also happen when the
// popup then stays closed.
void PopupShopBigBunnerView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  Menu::SoundController::PlaySingle(Menu::SoundClipType::OpenBanner);
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Original, -1, -1);
  auto oi = std::dynamic_pointer_cast<Menu::Shop::ShopBigBunnerOpenInfo>(info);
  if (!oi) {
    Logger::LogError("The big offer popup needs its own open-info; it stays closed");
    return;
  }
  // The old banner goes before the open-info is replaced, and the raised counter makes a market
  // load still running for an earlier opening stale.
  ClearBanner();
  bannerOpenInfo = oi;
  ++opening_;
  BaseView::Open(std::move(info), std::move(parent));
  Menu::Shop::Show(goldTopPanel, false);
  Menu::Shop::Show(silverTopPanel, false);
  Menu::Shop::Show(marathonTopPanel, false);
  if (auto* l = bannerLoot.Get()) l->GetGameObject()->SetActive(false);
  waiting_ = false;
  Menu::Shop::Show(waitScreen, false);
  Menu::Shop::Show(notSoldGO, false);
  std::shared_ptr<Menu::Shop::ShopProduct> offer = oi->shopProduct;
  if (!offer) {
    DataShop* shop = Market();
    offer = shop ? shop->SearchShopProductByResCount(oi->resType, oi->count) : nullptr;
    if (!offer) {
      // Reported when a search for gold finds no offer, and only if the caller named an event.
      if (oi->resType == Menu::ResType::Gold && !oi->eventLog.empty()) Menu::Analytics::Send(oi->eventLog);
      if (!shop) {
        Logger::LogError("No market model; the offer popup stays without a banner");
        return;
      }
      waiting_ = true;
      Menu::Shop::Show(waitScreen, true);
      const int opening = opening_;
      engine::Ref<PopupShopBigBunnerView> self(this);
      shop->LoadData(
          [self, opening](IData* d) {
            // The reply counts only if the popup still exists, is open and is in the same opening.
            // If the load began at 5, closing makes it 6 and reopening 7, so the reply carrying 5
            // is ignored instead of filling the newer popup.
            auto* p = self.Get();
            if (p && p->opening_ == opening && p->isOpened) p->MarketLoaded(d);
          },
          {});
      return;
    }
  }
  Menu::Analytics::Send("market_openItem_" + offer->marketID);
  ShowOffer(offer);
}

// The argument is ignored and the market model is searched again, so a failed load needs no case
// of its own: if the offer is still not found, the not-sold notice appears.
void PopupShopBigBunnerView::MarketLoaded(IData*) {
  waiting_ = false;
  Menu::Shop::Show(waitScreen, false);
  DataShop* shop = Market();
  auto offer = shop && bannerOpenInfo
                   ? shop->SearchShopProductByResCount(bannerOpenInfo->resType, bannerOpenInfo->count)
                   : nullptr;
  if (!offer) {
    const Menu::ResType wanted = bannerOpenInfo ? bannerOpenInfo->resType : Menu::ResType::Free;
    // A real-money price: no store sells it on this desktop, as expected. Any other currency
    // that no offer sells is a gap in the market.
    if (wanted == Menu::ResType::RealMoney)
      Logger::Log("No store sells real money on this desktop; the popup says the offer cannot be bought here");
    else
      Logger::LogWarning("No offer sells ", Menu::ToString(wanted),
                         " even after loading the market; the popup says it cannot be bought here");
    // The player is told so instead of facing an empty panel.
    Menu::Shop::Show(notSoldGO, true);
    return;
  }
  ShowOffer(offer);
}

void PopupShopBigBunnerView::ShowOffer(const std::shared_ptr<Menu::Shop::ShopProduct>& offer) {
  const int32_t mod = offer->proposal.staticOptions.modID;
  BunnerVarientBase* proto = nullptr;
  for (const auto& p : bannerVarientBasePrefabs)
    if (auto* b = p.Get(); b && b->GetModId() == mod) {
      proto = b;
      break;
    }
  if (proto && bannerRoot) {
    // The banner gets its offer through the open-info, so an offer found by searching has to be
    // stored there first. The object is shared with the caller, and opening again with it skips
    // the search.
    bannerOpenInfo->shopProduct = offer;
    // Banners of mod 12 get no take effect, even when the reward list has one.
    bannerOpenInfo->takeAnimationEffect = mod == kCollectMod ? nullptr : (bannerLoot ? bannerLoot->Effect() : nullptr);
    // The banner is a copy placed under bannerRoot, so the template can be used again and
    // ClearBanner can destroy the copy.
    engine::GameObject* g = engine::Templates::Instantiate(proto->GetGameObject(), &bannerRoot->GetTransform());
    auto* banner = g ? g->GetComponent<BunnerVarientBase>() : nullptr;
    if (banner) {
      g->SetActive(true);
      bannerVariantBase = banner;
      banner->Init();
      engine::Ref<PopupShopBigBunnerView> self(this);
      banner->Open(
          bannerOpenInfo,
          [self](bool previous) {
            if (auto* p = self.Get()) p->Close(previous);
          },
          this);
      if (auto* l = bannerLoot.Get()) l->Show(*offer);
    }
  } else {
    Logger::LogWarning("No banner template for mod ", mod, "; the offer ", offer->marketID, " shows no banner");
    Menu::Shop::Show(notSoldGO, true);
  }
  // At most one balance panel shows, the one for the currency the offer is priced in. Other
  // currencies, such as real money, show none.
  Menu::Shop::Show(goldTopPanel, offer->currency == Menu::CurrencyType::Gold);
  Menu::Shop::Show(silverTopPanel, offer->currency == Menu::CurrencyType::Silver);
  Menu::Shop::Show(marathonTopPanel, offer->currency == Menu::CurrencyType::MaraphonePoint);
}

bool PopupShopBigBunnerView::ShowsNotSold() const { return notSoldGO && notSoldGO->ActiveSelf(); }

// Does nothing when there is no banner, so it can run before the first one. The banner is closed
// while it still exists, then destroyed.
void PopupShopBigBunnerView::ClearBanner() {
  if (auto* b = bannerVariantBase.Get()) {
    b->Close();
    engine::GameObject::Destroy(b->GetGameObject());
  }
  bannerVariantBase = nullptr;
}

void PopupShopBigBunnerView::CloseClick() {
  // The lock holds back the close button only; the banner's callback calls Close directly and is
  // not stopped by it.
  if (isViewLock) return;
  Close(false);
}

void PopupShopBigBunnerView::Close(bool isPreviousOpen) {
  Menu::Analytics::Send("market_openItem_btnClose");
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Original, -1, -1);
  ClearBanner();
  // Advancing the counter here makes a market load that is still running expire with this opening.
  ++opening_;
  // The local copy keeps the open-info alive should the callback open the popup again with another
  // one. The callback runs before the base closes, so code in it cannot count on the popup being
  // closed yet.
  auto info = bannerOpenInfo;
  if (info && info->onCloseCallback) info->onCloseCallback();
  BaseView::Close(isPreviousOpen);
}
