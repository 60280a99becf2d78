/*
 * Tells the player how much of a currency is missing and where to earn it. Configure reads the
 * texts for each currency, Init resolves the widgets, and Open picks the entry for the currency
 * named in its open-info and fills the labels. Open also stores that currency, because the
 * continue button later decides by it whether to go to the marathon screen or just close.
 */
#include "shop/screens/PopupEmptyCurrency.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "shop/screens/ShopItems.h"
#include "shop/screens/ShopText.h"
#include "ui/MarathonOpenInfo.h"
#include "ui/MenuChrome.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu::Shop {

const WidgetTable PopupEmptyCurrency::kWidgets{"PopupEmptyCurrency",
                                               {
                                                   {"image", &PopupEmptyCurrency::image},
                                                   {"titleText", &PopupEmptyCurrency::titleText},
                                                   {"descriptionText", &PopupEmptyCurrency::descriptionText},
                                                   {"needCountText", &PopupEmptyCurrency::needCountText},
                                                   {"currentCountText", &PopupEmptyCurrency::currentCountText},
                                                   OnClick("continueButton", &PopupEmptyCurrency::OnContinueClick),
                                               }};

void PopupEmptyCurrency::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
  // Cleared first, so configuring again replaces the entries instead of adding to them.
  currencyInfos.clear();
  if (auto it = v.find("currencyInfos"); it != v.end() && it->is_array())
    for (const auto& e : *it) {
      if (!e.is_object()) continue;
      // The key "descriptrion" has to match the authored data letter for letter; with another
      // spelling the description would not be found.
      currencyInfos.push_back({static_cast<CurrencyType>(ReadInt(e, "currencyType", -1)), ReadString(e, "title"),
                               ReadString(e, "descriptrion")});
    }
}

void PopupEmptyCurrency::Init(UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupEmptyCurrency::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // The type is checked before the base opens, so a wrong open-info leaves the view's state and
  // the stored currency as they were.
  auto oi = std::dynamic_pointer_cast<PopupEmptyCurrencyOpenInfo>(info);
  if (!oi) {
    Logger::LogError("The empty-currency popup needs its own open-info; it stays closed");
    return;
  }
  BaseView::Open(info, std::move(parent));
  currencyType = oi->currencyType;
  Analytics::Send("market_noMoney");
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  // A currency the money model keeps no count of reads as none held.
  const int32_t held = money ? std::max(0, money->GetCurrencyCount(static_cast<ResType>(currencyType))) : 0;
  Write(needCountText, std::to_string(oi->needCount));
  Write(currentCountText, Localizer::GetTextLocalize("pec_youhave") + " " + std::to_string(held));
  if (auto* i = image.Get()) {
    const std::string icon = CurrencyIcon(currencyType);
    // A currency without an icon leaves the image's sprite unchanged.
    if (!icon.empty()) i->SetSprite(icon);
  }
  // The first entry for the currency wins and later duplicates are ignored. With no matching
  // entry, title and description are not written.
  for (const auto& e : currencyInfos)
    if (e.currencyType == currencyType) {
      // Upper case is applied after the lookup, to the translated text; applied to the key, it
      // would change what is looked up.
      Write(titleText, engine::ToUpperUnicode(Localizer::GetTextLocalize(e.title)));
      Write(descriptionText, Localizer::GetTextLocalize(e.descriptrion));
      break;
    }
}

void PopupEmptyCurrency::OnContinueClick() {
  auto* ui = uiManager.Get();
  if (currencyType == CurrencyType::MaraphonePoint && ui && IsMarathonUnlocked(dataManager.Get())) {
    if (!HasView(ui, ViewType::Marathon)) {
      // Closing every window for a screen that is not there would leave the player nowhere.
      Logger::LogWarning("The marathon screen is not in the game yet; the empty-currency popup only closes");
    } else {
      // The windows are closed before the marathon screen opens, otherwise it would be closed
      // along with them. This popup is among them, hence the return that skips the Close below.
      ui->CloseAllWindows();
      BaseView* lobby = ui->GetViewController(ViewType::Lobby);
      ui->OpenWindow(ViewType::Marathon, std::make_shared<Menu::Marathon::MarathonOpenInfo>(),
                     lobby ? lobby->GetParentView() : nullptr);
      return;
    }
  }
  Close(false);
}

}  // namespace Menu::Shop
