/*
 * Runs the shop screen from opening to the renewal of its offers. ShopView::Open picks a tab and
 * then loads the market, at once or from the callback that ends the opening animation;
 * ShopDataLoaded has the pages build or reuse their tiles before it activates the chosen one. Tab
 * clicks travel from the bar to ShopView::TabClick, and badge counts from the pages to the bar.
 * When its time has passed the countdown button calls ReloadShopData, and the answer brings the
 * next time. isShopLoaded holds page switching back until data is in; loadAsked_ keeps loads from
 * overlapping.
 */
#include "shop/screens/ShopView.h"

#include <cmath>

#include "core/Analytics.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shop/screens/ShopItems.h"
#include "shop/screens/ShopText.h"
#include "ui/MenuChrome.h"
#include "ui/PanelItems.h"
#include "ui/PartTutorialHost.h"
#include "ui/UIOpenCloseAnimator.h"

using Menu::ShopTabType;
using Menu::Shop::ShopItemBase;

namespace {

constexpr int32_t kCollectMod = 12;
constexpr int32_t kHiddenMod = 13;
// Offers of mod 11 with sub-mod 2 get no visible tile below level 9: a player at level 8 does not
// see them, at level 9 they are treated like other offers.
constexpr int32_t kLevelGiftMod = 11;
constexpr int32_t kLevelGiftLater = 2;
constexpr int32_t kLevelGiftFromLevel = 9;
constexpr const char* kMarathonTutorKey = "shop_marathonetab_part_tutor";
constexpr const char* kMarathonTutorTemplate = "PartTutorials/ShopPartTutor/ShopMarathonePartTutorialCanv";

DataShop* Market(DataManager* dm) {
  if (!dm) dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataShop>() : nullptr;
}

std::optional<ShopTabType> ReadTab(const engine::Json& v) {
  if (v.is_number_integer()) return static_cast<ShopTabType>(v.get<int>());
  if (!v.is_string()) return std::nullopt;
  const std::string name = v.get<std::string>();
  for (ShopTabType t :
       {ShopTabType::Daily, ShopTabType::Promo, ShopTabType::Chest, ShopTabType::Gold, ShopTabType::ClanPoint,
        ShopTabType::MarathonCoin, ShopTabType::Campaign3Point, ShopTabType::Shards})
    if (Menu::ToString(t) == name) return t;
  return std::nullopt;
}

// The analytics names of the tab buttons.
std::string TabEventName(ShopTabType tab) {
  switch (tab) {
    case ShopTabType::Daily:
      return "filtrDaily";
    case ShopTabType::Promo:
      return "filtrStock";
    case ShopTabType::Chest:
      return "filtrChest";
    case ShopTabType::Gold:
      return "filtrGold";
    case ShopTabType::ClanPoint:
      return "filtrClane";
    case ShopTabType::MarathonCoin:
      return "filtrmarathon";
    case ShopTabType::Campaign3Point:
      return "filtrCompany3";
    case ShopTabType::Shards:
      return "filtrShards";
  }
  return "";
}

bool ShowsCountdown(ShopTabType tab) { return tab == ShopTabType::Daily || tab == ShopTabType::MarathonCoin; }

}  // namespace

// ---------------------------------------------------------------- tab panel

const Menu::WidgetTable ShopTabPanel::kWidgets{
    "ShopTabPanel",
    {
        {"scrollRect", &ShopTabPanel::scrollRect},
        {"scrollContainer", &ShopTabPanel::scrollContainer, "", Menu::WidgetFlags::Required},
        {"emptyMessage", &ShopTabPanel::emptyMessage},
    }};

void ShopTabPanel::Configure(const engine::Json& v) {
  widgets_.Read(v);
  if (auto it = v.find("shopTabType"); it != v.end()) {
    if (auto t = ReadTab(*it)) shopTabType = *t;
    else Logger::LogError("A shop tab panel names no tab: ", it->dump());
  }
}

void ShopTabPanel::Init(ShopView* shop, Menu::Shop::TabsMover* mover, DataManager* data) {
  widgets_.ResolveOnce(*this);
  shopView = shop;
  tabsMover = mover;
  dataManager = data;
}

std::vector<ShopItemBase*> ShopTabPanel::Items() const {
  std::vector<ShopItemBase*> out;
  for (const auto& t : shopItems)
    if (auto* p = t.Get()) out.push_back(p);
  return out;
}

// Walks the offers by index and keeps shopItems in step: tile i belongs to offer i even where an
// offer is skipped. If offers 0 and 1 are hidden and offer 2 is the first shown, the list is
// padded with nulls to size 3 and the tile goes to position 2. Tiles of the same mod are refilled
// instead of created again.
void ShopTabPanel::UpdateTabData() {
  DataShop* shop = Market(dataManager.Get());
  const Menu::Shop::TabData* data = shop ? shop->GetTabData(shopTabType) : nullptr;
  currentTabData = data;
  if (!data) return;
  ShopView* view = shopView.Get();
  auto* container = scrollContainer.Get();
  const int32_t level = Menu::Shop::PlayerLevel();
  for (size_t i = 0; i < data->shopProducts.size(); ++i) {
    const auto& offer = data->shopProducts[i];
    if (!offer) continue;
    const int32_t mod = offer->proposal.staticOptions.modID;
    const int32_t subMod = offer->proposal.staticOptions.subModID;
    if (mod == kHiddenMod || (mod == kLevelGiftMod && subMod == kLevelGiftLater && level < kLevelGiftFromLevel)) {
      // No visible tile at this position; one made earlier stays hidden.
      if (i < shopItems.size())
        if (auto* t = shopItems[i].Get()) t->GetGameObject()->SetActive(false);
      continue;
    }
    // Yields null when the mod has no template or the panel no container; the position then stays
    // empty and the next update tries again.
    auto make = [&]() -> ShopItemBase* {
      ShopItemBase* proto = view ? view->GetItemPrefab(mod) : nullptr;
      if (!proto || !container) return nullptr;
      engine::GameObject* g = engine::Templates::Instantiate(proto->GetGameObject(), &container->GetTransform());
      auto* tile = g ? g->GetComponent<ShopItemBase>() : nullptr;
      if (tile) tile->Init(this, view, dataManager.Get());
      return tile;
    };
    while (shopItems.size() <= i) shopItems.emplace_back(nullptr);
    ShopItemBase* tile = shopItems[i].Get();
    if (!tile) {
      tile = make();
      shopItems[i] = tile;
    } else if (tile->GetModId() != mod && mod != -1) {
      // The tile was built from another mod's template, so it is replaced. Its place among the
      // siblings is read before it is destroyed and given to the new tile, which keeps the visual
      // order in line with the offer order. Mod -1 does not come here: it keeps whatever tile
      // exists.
      const int place = tile->GetGameObject()->GetTransform().GetSiblingIndex();
      engine::GameObject::DestroyImmediate(tile->GetGameObject());
      tile = make();
      shopItems[i] = tile;
      if (tile) tile->GetGameObject()->GetTransform().SetSiblingIndex(place);
    }
    if (!tile) continue;
    // Mod -1 is shown even when the server marks the offer disabled; for other mods isDisabled
    // must be 0.
    const bool shown = offer->serverOptions.isDisabled == 0 || mod == -1;
    tile->GetGameObject()->SetActive(shown);
    tile->SetActive(shown);
    // Named after its offer, so that a tile can be told from the others of its mod.
    tile->GetGameObject()->SetName(offer->marketID);
    tile->SetDataItem(offer, view);
  }
  // GetRedAlert reads the currentTabData stored above, so the badge matches the offers just
  // walked.
  if (auto* mover = tabsMover.Get()) mover->SetAlertStatus({{static_cast<int>(shopTabType), GetRedAlert()}});
}

void ShopTabPanel::LateUpdate() { RefreshEmptyMessage(); }

// Checks the tiles' own active flags, so tiles that hid themselves count as gone. ActivateTab
// calls it too, so the message is already right when the page appears instead of after the next
// LateUpdate.
void ShopTabPanel::RefreshEmptyMessage() {
  auto* message = emptyMessage.Get();
  if (!message) return;
  bool empty = true;
  for (auto* t : Items())
    if (t->GetGameObject()->ActiveSelf()) {
      empty = false;
      break;
    }
  if (message->ActiveSelf() != empty) message->SetActive(empty);
}

void ShopTabPanel::ActivateTab(bool isScrollDown) {
  if (auto* c = scrollContainer.Get()) {
    auto& t = c->GetTransform();
    // Only x survives: y and z go to 0, which undoes scrolling left from an earlier visit.
    const auto p = t.LocalPosition();
    t.SetLocalPosition({p.x, 0, 0});
  }
  GetGameObject()->SetActive(true);
  RefreshEmptyMessage();
  if (isScrollDown)
    if (auto* s = scrollRect.Get()) s->SetNormalizedPosition({0, 0});
}

void ShopTabPanel::DeactivateTab() { GetGameObject()->SetActive(false); }

void ShopTabPanel::HideAllShopItems() {
  for (auto* t : Items()) t->GetGameObject()->SetActive(false);
}

int ShopTabPanel::GetRedAlert() {
  const Menu::Shop::TabData* data = currentTabData;
  // Without stored tab data, as before the first UpdateTabData, the count is taken from the market
  // model directly.
  if (!data)
    if (DataShop* shop = Market(dataManager.Get())) data = shop->GetTabData(shopTabType);
  if (!data) return 0;
  const int64_t now = Timer::ServerTimeNow();
  int n = 0;
  // An offer counts when its mod is 12, wasFirstBuy is not -1 and nextAvailable has been reached.
  // With now at 1000, a nextAvailable of 1000 counts and 1001 does not.
  for (const auto& offer : data->shopProducts)
    if (offer && offer->proposal.staticOptions.modID == kCollectMod && offer->serverOptions.wasFirstBuy != -1 &&
        offer->serverOptions.nextAvailable <= now)
      ++n;
  return n;
}

ShopItemBase* ShopTabPanel::FindShopItemAtMArketID(const std::string& marketId) const {
  for (auto* t : Items())
    if (t->GetMarketId() == marketId) return t;
  return nullptr;
}

void ShopTabPanel::ScrollTo() {
  if (auto* s = scrollRect.Get()) s->SetNormalizedPosition({0, 0});
}

// ---------------------------------------------------------------- reset countdown

const Menu::WidgetTable ShopResetButton::kWidgets{"ShopResetButton",
                                                  {
                                                      {"contentGO", &ShopResetButton::contentGO},
                                                      {"timerTxt", &ShopResetButton::timerTxt},
                                                  }};

void ShopResetButton::Configure(const engine::Json& v) { widgets_.Read(v); }

void ShopResetButton::Tick() {
  widgets_.ResolveOnce(*this);
  // The comparison is strict: with validTill 1000 the label still shows the format of 0 at time
  // 1000, and the reload is asked at 1001.
  if (validTill < Timer::ServerTimeNow()) {
    Menu::Shop::Show(contentGO, false);
    // One reload at a time: a tick while one is under way asks nothing.
    if (reloadAsked_) return;
    // Set before the callback, because an answer arriving inside it calls SetTime, which clears
    // the flag; setting it afterwards would block the next request.
    reloadAsked_ = true;
    if (onTimerFinish) onTimerFinish();
    return;
  }
  Menu::Shop::Write(timerTxt, Timer::GetTimerFormat(static_cast<int32_t>(validTill - Timer::ServerTimeNow())));
}

void ShopResetButton::SetTime(int32_t time, std::function<void()> action) {
  validTill = time;
  onTimerFinish = std::move(action);
  reloadAsked_ = false;
  widgets_.ResolveOnce(*this);
  // A time already past is asked for again at the next tick, not at once: an answer that keeps
  // bringing a past time would otherwise be asked back to back.
  if (validTill < Timer::ServerTimeNow()) {
    Menu::Shop::Show(contentGO, false);
    return;
  }
  Tick();
}

void ShopResetButton::SetActive(bool active) { GetGameObject()->SetActive(active); }

void ShopResetButton::Enable() { tick_.Start(SafeAction<>::Callback::Bind(this, &ShopResetButton::Tick)); }

void ShopResetButton::Disable() { tick_.Stop(); }

// ---------------------------------------------------------------- tab bar

namespace Menu::Shop {

const Menu::WidgetTable ShopTabButton::kWidgets{"ShopTabButton", {{"redAlertCount", &ShopTabButton::redAlertCount}}};

void ShopTabButton::Configure(const engine::Json& v) {
  ButtunTab::Configure(v);
  widgets_.Read(v);
}

void ShopTabButton::SetRedAlertStatus(int n) {
  ButtunTab::SetRedAlertStatus(n);
  count_ = n;
  widgets_.ResolveOnce(*this);
  // A count of 3 writes "3"; zero or less empties the label, while count_ keeps the number as
  // given.
  Write(redAlertCount, n > 0 ? std::to_string(n) : std::string());
}

void TabsShop::SelectTab(ShopTabType tab) {
  currentTabType = tab;
  Tabs::SelectTab(static_cast<int>(tab));
}

const Menu::WidgetTable TabsMover::kWidgets{"TabsMover",
                                            {
                                                {"tabs", &TabsMover::tabs, "", WidgetFlags::Required},
                                                {"markArrowImageTransform", &TabsMover::markArrowImageTransform},
                                                {"markText", &TabsMover::markText},
                                                {"extraTabs", &TabsMover::extraTabs},
                                                OnClick("markButton", &TabsMover::MarkClick),
                                            }};

void TabsMover::Configure(const engine::Json& v) {
  widgets_.Read(v);
  markClosedLocale = ReadString(v, "markClosedLocale");
  markOpenedLocale = ReadString(v, "markOpenedLocale");
}

void TabsMover::Init(ShopView* shop) {
  widgets_.ResolveOnce(*this);
  shopView = shop;
  auto* bar = tabs.Get();
  if (!bar) return;
  bar->Init();
  // The handler holds a Ref, not a bare pointer, and tests it on each click, so a click after the
  // view is gone does nothing.
  engine::Ref<ShopView> view(shop);
  bar->SetOnClick([view](int id) {
    if (auto* v = view.Get()) v->TabClick(static_cast<ShopTabType>(id));
  });
}

void TabsMover::SelectTabDirectly(ShopTabType tab) {
  if (auto* bar = tabs.Get()) bar->SelectTab(tab);
}

ShopTabType TabsMover::GetCurrentTabType() const {
  auto* bar = tabs.Get();
  return bar ? bar->currentTabType : ShopTabType::Chest;
}

void TabsMover::SetAlertStatus(const std::map<int, int>& counts) {
  if (auto* bar = tabs.Get()) bar->SetAlertStatus(counts);
}

void TabsMover::Close() {
  if (auto* bar = tabs.Get()) bar->Close();
}

void TabsMover::ShowExtraTabs(bool shown) {
  for (const auto& t : extraTabs) Show(t, shown);
}

// The state flips before any sliding starts, so a mark click during a slide already asks for the
// opposite direction. Opening reveals the extra tabs at the end of the slide, closing hides them
// before it begins.
void TabsMover::MarksMove(bool open, bool animated) {
  if (open == isMarskOpen) return;
  if (slide_.Valid()) StopRoutine(slide_);
  isMarskOpen = open;
  auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
  if (open) {
    Write(markText, Localizer::GetTextLocalize(markOpenedLocale));
    if (auto* a = markArrowImageTransform.Get()) a->GetTransform().SetLocalScale({1, 1});
    if (animated && rect) slide_ = StartRoutine(Slide(-110, true));
    else {
      if (rect) rect->SetAnchoredPosition({-110, rect->AnchoredPosition().y});
      ShowExtraTabs(true);
    }
    return;
  }
  Write(markText, Localizer::GetTextLocalize(markClosedLocale));
  if (auto* a = markArrowImageTransform.Get()) a->GetTransform().SetLocalScale({1, -1});
  ShowExtraTabs(false);
  // The slide stops within 5 of its target, so coming from the left towards 405 it ends at 400 or
  // a little beyond, close to the 400 set without animation.
  if (animated && rect) slide_ = StartRoutine(Slide(405, false));
  else if (rect) rect->SetAnchoredPosition({400, rect->AnchoredPosition().y});
}

// Each frame covers a share of the remaining distance, DeltaTime * 8, so the movement slows
// towards the end. From 400 to -110 at 0.02 s a frame, the first step is 16% of 510, about 82, and
// leaves x near 318. The tolerance of 5 ends the loop, as such steps shrink without landing on the
// target.
engine::Routine TabsMover::Slide(float target, bool endsOpen) {
  for (;;) {
    auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
    if (!rect) co_return;
    auto p = rect->AnchoredPosition();
    if (std::fabs(p.x - target) <= 5) break;
    rect->SetAnchoredPosition({engine::Mathf::Lerp(p.x, target, engine::Time::DeltaTime() * 8), p.y});
    co_await engine::NextFrame{};
  }
  if (endsOpen) ShowExtraTabs(true);
}

}  // namespace Menu::Shop

// ---------------------------------------------------------------- the screen

const Menu::WidgetTable ShopView::kWidgets{"ShopView",
                                           {
                                               {"goldTopPanel", &ShopView::goldTopPanel},
                                               {"silverTopPanel", &ShopView::silverTopPanel},
                                               {"marathonTopPanel", &ShopView::marathonTopPanel},
                                               {"shopTabPanels", &ShopView::shopTabPanels},
                                               {"tabsMover", &ShopView::tabsMover, "", Menu::WidgetFlags::Required},
                                               {"instItems", &ShopView::instItems},
                                               {"shopResetBtn", &ShopView::shopResetBtn},
                                           }};

void ShopView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void ShopView::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  // Fills tabsMover and shopTabPanels, so it has to come before the two steps that use them.
  widgets_.Resolve(*this);
  if (auto* m = tabsMover.Get()) m->Init(this);
  for (const auto& p : shopTabPanels)
    if (auto* panel = p.Get()) panel->Init(this, tabsMover.Get(), data);
}

ShopTabPanel* ShopView::PanelOf(ShopTabType tab) const {
  for (const auto& p : shopTabPanels)
    if (auto* panel = p.Get(); panel && panel->ShopTabType() == tab) return panel;
  return nullptr;
}

// False without an animator and for a fader that is not fading; another kind of animator counts as
// pending, and the load then waits for OpenAnimationCallback.
bool ShopView::AnimationPending() const {
  auto* fader = dynamic_cast<Menu::OpenCloseFaderAnimation*>(opencloseAnimatorBase.Get());
  return opencloseAnimatorBase.Get() && (!fader || fader->IsFading());
}

void ShopView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  for (const auto& p : shopTabPanels)
    if (auto* panel = p.Get()) panel->HideAllShopItems();
  ShopTabType tab = ShopTabType::Chest;
  isScrollDown = false;
  if (auto oi = std::dynamic_pointer_cast<Menu::ShopOpenInfo>(info)) {
    tab = oi->defoultTab;
    isScrollDown = oi->isScrollDown;
  }
  // Reset before the base opens, so that OpenAnimationCallback finds this opening not yet loaded
  // and asks for the market.
  isShopLoaded = false;
  if (auto* m = tabsMover.Get()) m->SelectTabDirectly(tab);
  if (auto* r = shopResetBtn.Get()) r->SetActive(false);
  BaseView::Open(std::move(info), std::move(parent));
  Menu::Shop::Show(marathonTopPanel, false);
  // Without an opening animation there is no end to wait for.
  if (!AnimationPending()) ReloadShopData();
}

void ShopView::OpenAnimationCallback() {
  if (isOpened && !isShopLoaded) ReloadShopData();
}

void ShopView::ReloadShopData() {
  if (loadAsked_) return;
  DataShop* shop = Market(dataManager.Get());
  if (!shop) {
    Logger::LogError("No market model; the shop stays empty");
    return;
  }
  // Set before LoadData: if the callback ran inside that call, setting it afterwards would leave
  // it true and stop later reloads.
  loadAsked_ = true;
  shop->LoadData(DataCallback::Bind(this, &ShopView::ShopDataLoaded), {});
}

void ShopView::ShopDataLoaded(IData*) {
  loadAsked_ = false;
  // OpenTab returns early while this is false, so it has to be set before TabClick can activate a
  // page. The tiles are built first, so that the page and its empty message start from the new
  // offers.
  isShopLoaded = true;
  for (const auto& p : shopTabPanels)
    if (auto* panel = p.Get()) panel->UpdateTabData();
  const ShopTabType tab = tabsMover ? tabsMover->GetCurrentTabType() : ShopTabType::Chest;
  TabClick(tab);
  SetResetTime(tab);
  // Looked at when a load finishes with the marathon tab selected; a later click on that tab does
  // not start the tutorial.
  if (tab == ShopTabType::MarathonCoin && !engine::Prefs::HasKey(kMarathonTutorKey)) {
    Menu::Interactive::StartPartTutorial(kMarathonTutorTemplate, kMarathonTutorKey);
  }
}

// Refreshes without going through TabClick, so no tab event is sent and the page is not activated
// again.
void ShopView::MarketReloaded() {
  if (!isOpened || !isShopLoaded) return;
  for (const auto& p : shopTabPanels)
    if (auto* panel = p.Get()) panel->UpdateTabData();
  SetResetTime(tabsMover ? tabsMover->GetCurrentTabType() : ShopTabType::Chest);
}

void ShopView::SetResetTime(ShopTabType tab) {
  auto* r = shopResetBtn.Get();
  if (!r) return;
  DataShop* shop = Market(dataManager.Get());
  engine::Ref<ShopView> self(this);
  // The action goes through a Ref, so a countdown that outlives the view does nothing. Without a
  // market model the time is 0, which counts as past.
  r->SetTime(shop ? shop->marketOptions.poolValidTill : 0, [self] {
    if (auto* v = self.Get()) v->ReloadShopData();
  });
  r->SetActive(ShowsCountdown(tab));
}

void ShopView::TabClick(ShopTabType tab) {
  // Gold sends "market_filtrGold"; a tab number above 8 sends the bare "market_".
  const std::string name = static_cast<int>(tab) > 8 ? std::string() : TabEventName(tab);
  Menu::Analytics::Send("market_" + name);
  OpenTab(tab);
  const bool marathon = tab == ShopTabType::MarathonCoin;
  Menu::Shop::Show(goldTopPanel, !marathon);
  Menu::Shop::Show(silverTopPanel, !marathon);
  Menu::Shop::Show(marathonTopPanel, marathon);
}

void ShopView::OpenTab(ShopTabType tab) {
  if (auto* m = tabsMover.Get()) m->SelectTabDirectly(tab);
  // isScrollDown survives this return. A tap on the silver counter before the data is in selects
  // the gold tab and leaves the flag set; ShopDataLoaded then comes here again and scrolls the
  // page to its end.
  if (!isShopLoaded) return;
  for (const auto& p : shopTabPanels) {
    auto* panel = p.Get();
    if (!panel) continue;
    if (panel->ShopTabType() == tab) panel->ActivateTab(isScrollDown);
    else panel->DeactivateTab();
  }
  // The wish to scroll holds for one activation; later clicks start at the top.
  isScrollDown = false;
  if (auto* r = shopResetBtn.Get()) r->SetActive(ShowsCountdown(tab));
}

void ShopView::RightTopPanelOnClick(Menu::PanelItemBase* item) {
  const bool silver = dynamic_cast<Menu::SilverPanelItem*>(item) != nullptr;
  if (!silver && !dynamic_cast<Menu::GoldPanelItem*>(item)) {
    BaseView::RightTopPanelOnClick(item);
    return;
  }
  if (isViewLock) return;
  isScrollDown = silver;
  // OpenTab, unlike TabClick, sends no tab event.
  OpenTab(ShopTabType::Gold);
}

void ShopView::Close(bool isPreviousOpen) {
  BaseView::Close(isPreviousOpen);
  if (auto* m = tabsMover.Get()) m->Close();
  for (const auto& p : shopTabPanels)
    if (auto* panel = p.Get()) panel->DeactivateTab();
}

int ShopView::GetRedAlert() {
  int n = 0;
  for (const auto& p : shopTabPanels)
    if (auto* panel = p.Get()) n += panel->GetRedAlert();
  return n;
}

// The first template with the mod wins. The pointer is to the template itself, which the caller
// has to instantiate and not show.
ShopItemBase* ShopView::GetItemPrefab(int32_t mod) {
  for (const auto& t : instItems)
    if (auto* proto = t.Get(); proto && proto->GetModId() == mod) return proto;
  Logger::LogWarning("mod ", mod, " shopItem for instance is not found");
  return nullptr;
}
