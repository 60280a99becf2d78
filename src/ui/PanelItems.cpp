/*
 * Shows currencies, fuel and a quest badge in the menu's top panels and turns taps into view
 * switches, popups or closing a view. A counter item reads its widget paths in Configure, finds
 * the labels in Init, and in Open fetches its data model, shows the current value and then
 * subscribes to changes; Close undoes the subscription with the action stored by Open. Execute is
 * the tap and leans on the UI manager and the owning view given to Init. The back button and the
 * read-only strip are components instead, tied to Awake/OnDestroy and OnEnable/OnDisable, and find
 * their managers through the global instances.
 */
#include "ui/PanelItems.h"

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/DataTextQuest.h"
#include "ui/BaseView.h"
#include "ui/MarathonOpenInfo.h"
#include "ui/MenuChrome.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu {

namespace {

// Without a data manager the result is null, so callers need just one null check for both a
// missing manager and a missing model.
template <class T>
T* ModelOf(DataManager* dm) {
  return dm ? dm->GetDataModel<T>() : nullptr;
}

// A label that is absent or already destroyed is skipped, which lets the callers treat labels as
// optional.
void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (auto* t = label.Get()) t->SetText(std::move(text));
}

// Calls SetActive only on a real change of the object's own flag, so repeated updates with the
// same state cost nothing.
void SetShown(engine::GameObject* g, bool shown) {
  if (g && g->ActiveSelf() != shown) g->SetActive(shown);
}

constexpr const char* kShopFromCurrencyKey = "lobby_market_from_currencyPanel";

}  // namespace

// ---------------------------------------------------------------- money counters

const WidgetTable MoneyCountPanelItem::kWidgets{"MoneyCountPanelItem",
                                                {{"count", &MoneyCountPanelItem::count, "", WidgetFlags::Required}}};

void MoneyCountPanelItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Resolves this class's own table only. Subclasses keep a separate private widgets_ for their
// extra parts and resolve it on first use.
void MoneyCountPanelItem::Init(UIManager* ui, DataManager* data, BaseView* view) {
  widgets_.Resolve(*this);
  PanelItemBase::Init(ui, data, view);
}

// The guard keeps a second Open from subscribing twice. With no money model the item still counts
// as opened, but the label keeps its text and nothing is followed.
void MoneyCountPanelItem::Open() {
  if (isOpened) return;
  PanelItemBase::Open();
  dataMoney = ModelOf<DataMoney>(dataManager.Get());
  if (!dataMoney) return;
  // Shown by hand first, because the subscription below is for later changes and the label would
  // otherwise stay stale until one came.
  ShowCount(dataMoney->GetResCount(CountedType(), -1));
  // Kept in a member because Close has to hand the same action back to unsubscribe.
  onChange_ = engine::Action<int>::Bind(this, &MoneyCountPanelItem::ShowCount);
  dataMoney->SubscribeOnChange(CountedType(), onChange_);
}

void MoneyCountPanelItem::Close() {
  if (!isOpened) return;
  PanelItemBase::Close();
  // dataMoney is null here when Open found no model. CountedType must give the same currency as it
  // did in Open, or the subscription would stay behind.
  if (dataMoney) dataMoney->UnsubscribeOnChange(CountedType(), onChange_);
  dataMoney = nullptr;
}

void MoneyCountPanelItem::ShowCount(int value) { SetLabel(count, std::to_string(value)); }

void GoldPanelItem::Execute() {
  OpenShopFromCounter(uIManager.Get(), baseView.Get(), ShopTabType::Gold, false, true, kShopFromCurrencyKey);
}

// The counters' badges and signs are found on first use.
const WidgetTable SilverPanelItem::kWidgets{"SilverPanelItem", {{"rightLine", &SilverPanelItem::rightLine}}};

// Both bindings read the same values: the base takes "count", this class takes "rightLine".
// Without the base call the required count label would have no path.
void SilverPanelItem::Configure(const engine::Json& v) {
  MoneyCountPanelItem::Configure(v);
  widgets_.Read(v);
}

// Lands on the same Gold tab as the gold counter; only the fourth argument differs, and true is
// what asks for the end of the tab.
void SilverPanelItem::Execute() {
  OpenShopFromCounter(uIManager.Get(), baseView.Get(), ShopTabType::Gold, true, true, kShopFromCurrencyKey);
}

void SilverPanelItem::ShowRightLine(bool show) {
  widgets_.ResolveOnce(*this);
  SetShown(rightLine.Get(), show);
}

void PowderPanelItem::Execute() {
  Analytics::Send("fuelBuy_from_currencyPanel");
  auto* ui = uIManager.Get();
  if (!ui) return;
  // The popup's callback may run after this item is destroyed, so it holds a Ref and checks it
  // instead of capturing this.
  engine::Ref<PowderPanelItem> self(this);
  ui->OpenBuyFuelPopup([self] {
    auto* item = self.Get();
    // Looks the model up again through dataManager, since dataMoney is reset to null if the item
    // was closed while the popup was up.
    auto* money = item ? ModelOf<DataMoney>(item->dataManager.Get()) : nullptr;
    if (money) item->ShowCount(money->GetResCount(ResType::Powder, -1));
  });
}

const WidgetTable MarathonPanelItem::kWidgets{"MarathonPanelItem", {{"plus", &MarathonPanelItem::plus}}};

void MarathonPanelItem::Configure(const engine::Json& v) {
  MoneyCountPanelItem::Configure(v);
  widgets_.Read(v);
}

// Repeats the base's guard because the lock state and the plus sign are worked out before the base
// Open runs. The lock is read only here, so an unlock that happens while the item is open shows at
// the next Open.
void MarathonPanelItem::Open() {
  if (isOpened) return;
  isClosed = !IsMarathonUnlocked(dataManager.Get());
  widgets_.ResolveOnce(*this);
  SetShown(plus.Get(), !isClosed);
  MoneyCountPanelItem::Open();
}

// isClosed starts as true, so a tap before the first Open does nothing and sends no analytics
// event.
void MarathonPanelItem::Execute() {
  if (isClosed) return;
  Analytics::Send("marathon_from_currencyPanel");
  BaseView* view = baseView.Get();
  SwitchView(uIManager.Get(), view, ViewType::Marathon, std::make_shared<Marathon::MarathonOpenInfo>(),
             view ? view->GetParentView() : nullptr, true);
}

// ---------------------------------------------------------------- fuel

const WidgetTable FuelPanelItem::kWidgets{"FuelPanelItem",
                                          {
                                              {"count", &FuelPanelItem::count, "", WidgetFlags::Required},
                                              {"maxCnt", &FuelPanelItem::maxCnt, "", WidgetFlags::Required},
                                          }};

void FuelPanelItem::Configure(const engine::Json& v) { widgets_.Read(v); }

void FuelPanelItem::Init(UIManager* ui, DataManager* data, BaseView* view) {
  widgets_.Resolve(*this);
  // Has to be read before the first ShowValue, which overwrites the label's font size; reading it
  // later could pick up the small size.
  if (auto* c = count.Get()) bigFontSize = c->FontSize();
  PanelItemBase::Init(ui, data, view);
}

void FuelPanelItem::Open() {
  if (isOpened) return;
  PanelItemBase::Open();
  dataEnergy = ModelOf<DataEnergy>(dataManager.Get());
  if (!dataEnergy) return;
  // Must be filled before ShowValue, which compares with energyValue.maxCount. Change events carry
  // just the count, so the maximum stays the one read at opening. A missing entry falls back to a
  // default EnergyValue.
  energyValue = dataEnergy->GetEnergyCount(ResType::Benzin).value_or(EnergyValue{});
  ShowValue(energyValue.count);
  onChange_ = engine::Action<int>::Bind(this, &FuelPanelItem::ShowValue);
  dataEnergy->SubscribeOnChange(ResType::Benzin, onChange_);
}

void FuelPanelItem::Close() {
  if (!isOpened) return;
  PanelItemBase::Close();
  if (dataEnergy) dataEnergy->UnsubscribeOnChange(ResType::Benzin, onChange_);
  dataEnergy = nullptr;
}

void FuelPanelItem::ShowValue(int value) {
  auto* c = count.Get();
  auto* m = maxCnt.Get();
  if (c) {
    // More fuel than the tank holds (after a purchase or a reward) stands out.
    const bool over = value > energyValue.maxCount;
    // With a maximum of 50, a value of 50 takes the maximum label's size and regular weight, while
    // 51 takes bigFontSize and bold. Without a maximum label the size stays big and only the
    // weight differs.
    c->SetFontSize(over ? bigFontSize : (m ? m->FontSize() : bigFontSize));
    c->SetBold(over);
    c->SetText(ShortCount(value, 4));
  }
  if (m) m->SetText("/" + std::to_string(energyValue.maxCount));
}

void FuelPanelItem::Execute() { OpenFuelPopupFromCounter(uIManager.Get(), dataManager.Get(), ResType::Benzin); }

// ---------------------------------------------------------------- quests

const WidgetTable QuestPanelItem::kWidgets{"QuestPanelItem", {{"redAlert", &QuestPanelItem::redAlert}}};

void QuestPanelItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// The badge is brought up to date before subscribing, as the event only announces later changes.
void QuestPanelItem::Open() {
  onChange_ = engine::Action<>::Bind(this, &QuestPanelItem::UpdateRedAlert);
  UpdateRedAlert();
  if (auto* quests = ModelOf<DataTextQuest>(dataManager.Get())) quests->onTQuestDataChange += onChange_;
  PanelItemBase::Open();
}

// The model is fetched again rather than remembered from Open; onChange_ still holds the action
// that was added, so the removal matches it.
void QuestPanelItem::Close() {
  if (auto* quests = ModelOf<DataTextQuest>(dataManager.Get())) quests->onTQuestDataChange -= onChange_;
  PanelItemBase::Close();
}

// The event carries no count, so the number is pulled from the quest view. With no UI manager or
// no such view, pending stays 0 and the badge is hidden. HasView comes first because the
// controller is dereferenced directly.
void QuestPanelItem::UpdateRedAlert() {
  int pending = 0;
  if (auto* ui = uIManager.Get(); ui && HasView(ui, ViewType::TextQuest))
    pending = ui->GetViewController(ViewType::TextQuest)->GetRedAlert();
  widgets_.ResolveOnce(*this);
  SetShown(redAlert.Get(), pending > 0);
}

void QuestPanelItem::Execute() {
  BaseView* view = baseView.Get();
  SwitchView(uIManager.Get(), view, ViewType::TextQuest, nullptr, view ? view->GetParentView() : nullptr);
}

// ---------------------------------------------------------------- shortcuts

void ShortcutPanelItem::OpenTarget(ViewType target, OpenInfoPtr info, bool openFirst) {
  // Passes on both the current view and its parent; an item without a view passes null for both.
  BaseView* view = baseView.Get();
  SwitchView(uIManager.Get(), view, target, std::move(info), view ? view->GetParentView() : nullptr, openFirst);
}

void ShopPanelItem::Execute() {
  auto info = std::make_shared<ShopOpenInfo>();
  info->defoultTab = ShopTabType::Chest;
  OpenTarget(ViewType::Shop, info);
}

void GaragePanelItem::Execute() { OpenTarget(ViewType::Garage); }

void SettingsPanelItem::Execute() { OpenTarget(ViewType::Settings, nullptr, true); }

// Opens the same Shop view as the shop shortcut; only the starting tab differs.
void SpecialOfferPanelItem::Execute() {
  auto info = std::make_shared<ShopOpenInfo>();
  info->defoultTab = kShopTabRealMoney;
  OpenTarget(ViewType::Shop, info);
}

void SkinsPanelItem::Execute() {
  // The skins tutorial waits on this item at its stage 6, whatever the step.
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 6, -1);
}

}  // namespace Menu

// ---------------------------------------------------------------- back button

const Menu::WidgetTable BackButton::kWidgets{"BackButton", {{"text", &BackButton::text}}};

// Accepts the view as a name or as an integer. An unknown name leaves hasViewType_ false, which
// makes OnClick do nothing; the flag is needed because viewType itself defaults to Lobby. An
// integer is cast as it stands, and OnClick asks HasView before using it.
void BackButton::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "BackButton");
  widgets_.Read(v);
  if (auto* t = r.Find("viewType"); t && t->is_string()) {
    if (auto type = Menu::ViewTypeFromString(t->get<std::string>())) {
      viewType = *type;
      hasViewType_ = true;
    }
  } else if (t && t->is_number_integer()) {
    viewType = static_cast<Menu::ViewType>(t->get<int>());
    hasViewType_ = true;
  }
}

void BackButton::Awake() {
  widgets_.Resolve(*this);
  // A manager already given through Init is kept; the global one is only a fallback.
  if (!uiManager) uiManager = Menu::UIManager::Instance();
  if (auto* b = GetGameObject()->GetComponent<engine::Button>()) {
    click_ = engine::Action<>::Bind(this, &BackButton::OnClick);
    b->onClick.Add(click_);
    // Remembered so OnDestroy can remove the handler. If the button is destroyed first, the Ref
    // gives null and the removal is skipped.
    button_ = b;
  }
}

void BackButton::OnDestroy() {
  if (auto* b = dynamic_cast<engine::Button*>(button_.Get())) b->onClick.Remove(click_);
}

void BackButton::Init(Menu::UIManager* manager, Menu::ViewType type) {
  uiManager = manager;
  viewType = type;
  hasViewType_ = true;
}

void BackButton::SetText(const std::string& key) {
  if (auto* t = text.Get()) t->SetText(Localizer::GetTextLocalize(key));
}

// Appends to whatever the label shows now, so call SetText first: "Fuel" becomes "Fuel: A", and a
// second call with B gives "Fuel: A: B".
void BackButton::SetColon(const std::string& s) {
  if (auto* t = text.Get()) t->SetText(t->GetText() + ": " + s);
}

// Locking comes before CloseWindow so that the view's buttons are already locked while it closes.
// A view that is locked on entry ignores the tap without a sound.
void BackButton::OnClick() {
  auto* ui = uiManager.Get();
  if (!ui) ui = Menu::UIManager::Instance();
  if (!ui || !hasViewType_ || !Menu::HasView(ui, viewType)) return;
  BaseView* view = ui->GetViewController(viewType);
  if (view->IsViewLock()) return;
  Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton);
  view->LockButtons();
  ui->CloseWindow(viewType, true);
}

// ---------------------------------------------------------------- read-only strip

const Menu::WidgetTable TopInfoPanel::kWidgets{"TopInfoPanel",
                                               {
                                                   {"benzinEnergyTxt", &TopInfoPanel::benzinEnergyTxt},
                                                   {"goldCoinsTxt", &TopInfoPanel::goldCoinsTxt},
                                                   {"sphereTxt", &TopInfoPanel::sphereTxt},
                                                   {"benzinTimerTxt", &TopInfoPanel::benzinTimerTxt},
                                                   {"benzinTimerGO", &TopInfoPanel::benzinTimerGO},
                                               }};

void TopInfoPanel::Configure(const engine::Json& v) { widgets_.Read(v); }

// Both models are stored before any handler is called, because OnBenzinChange reads the maximum
// from modelEnergy. The fuel timer is subscribed even when the models are missing.
void TopInfoPanel::OnEnable() {
  widgets_.Resolve(*this);
  auto* dm = DataManager::Instance();
  modelMoney = Menu::ModelOf<DataMoney>(dm);
  modelEnergy = Menu::ModelOf<DataEnergy>(dm);
  if (modelMoney) {
    OnGoldChange(modelMoney->Gold());
    OnPowderChange(modelMoney->Powder());
    // The action is not stored; OnDisable binds the same object and method again, so the removal
    // depends on such actions comparing equal.
    modelMoney->SubscribeOnChange(Menu::ResType::Gold, engine::Action<int>::Bind(this, &TopInfoPanel::OnGoldChange));
    modelMoney->SubscribeOnChange(Menu::ResType::Powder,
                                  engine::Action<int>::Bind(this, &TopInfoPanel::OnPowderChange));
  }
  if (modelEnergy) {
    OnBenzinChange(modelEnergy->BenzCur());
    modelEnergy->SubscribeOnChange(Menu::ResType::Benzin,
                                   engine::Action<int>::Bind(this, &TopInfoPanel::OnBenzinChange));
  }
  Menu::Chrome().SubscribeFuelTimer(Menu::ResType::Benzin,
                                    engine::Action<int, bool>::Bind(this, &TopInfoPanel::OnBenzinTimer));
  subscribed_ = true;
}

// Unsubscribes from the very models stored by OnEnable, then drops the pointers so that none
// outlives the enabled period. The flag makes a disable without a matching enable harmless.
void TopInfoPanel::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (modelMoney) {
    modelMoney->UnsubscribeOnChange(Menu::ResType::Gold, engine::Action<int>::Bind(this, &TopInfoPanel::OnGoldChange));
    modelMoney->UnsubscribeOnChange(Menu::ResType::Powder,
                                    engine::Action<int>::Bind(this, &TopInfoPanel::OnPowderChange));
  }
  if (modelEnergy)
    modelEnergy->UnsubscribeOnChange(Menu::ResType::Benzin,
                                     engine::Action<int>::Bind(this, &TopInfoPanel::OnBenzinChange));
  Menu::Chrome().UnsubscribeFuelTimer(Menu::ResType::Benzin,
                                      engine::Action<int, bool>::Bind(this, &TopInfoPanel::OnBenzinTimer));
  modelMoney = nullptr;
  modelEnergy = nullptr;
}

void TopInfoPanel::OnGoldChange(int value) { Menu::SetLabel(goldCoinsTxt, std::to_string(value)); }
void TopInfoPanel::OnPowderChange(int value) { Menu::SetLabel(sphereTxt, std::to_string(value)); }

// Reads the maximum on each change, unlike the fuel counter item: 30 with a maximum of 50 shows
// "30/50", and with no model the right side is 0.
void TopInfoPanel::OnBenzinChange(int value) {
  const int max = modelEnergy ? modelEnergy->BenzMax() : 0;
  Menu::SetLabel(benzinEnergyTxt, std::to_string(value) + "/" + std::to_string(max));
}

// A full tank hides the timer object; the text is still written, so it is current when the object
// shows again.
void TopInfoPanel::OnBenzinTimer(int seconds, bool full) {
  Menu::SetShown(benzinTimerGO.Get(), !full);
  Menu::SetLabel(benzinTimerTxt, Timer::GetTimerFormat(seconds));
}
