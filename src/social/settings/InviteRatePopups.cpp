/*
 * Runs two popups: one shows the rewards of an invitation and shares the player's code, the other
 * collects a star mark and can lead on to the store page. They share no state of their own, but
 * both check the base view's opened flag before acting on a click. In the rate popup a star tap
 * sets the mark and reveals the confirm button; confirming reports the mark, then either closes
 * the popup or swaps in the store stage. Clicks that close a popup lock its buttons first and are
 * ignored while the view is locked.
 */
#include "social/settings/InviteRatePopups.h"

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "publisher/DarvExtra.h"
#include "publisher/LogServer.h"
#include "social/widgets/WidgetParts.h"
#include "ui/UIManager.h"

namespace Menu::PopupInviteFriend {

// ---------------------------------------------------------------- tile

const Menu::WidgetTable InviteItem::kWidgets{"Menu::PopupInviteFriend::InviteItem",
                                             {
                                                 {"image", &InviteItem::image, "Icon"},
                                                 {"countTxt", &InviteItem::countTxt, "Count"},
                                             }};

void InviteItem::Configure(const engine::Json& v) { widgets_.Read(v); }

void InviteItem::Set(const Menu::LootElementPtr& element) {
  widgets_.ResolveOnce(*this);
  if (!element) return;
  auto* dm = DataManager::Instance();
  // The icon and the count are independent: a kind without a database entry or icon keeps the
  // authored picture but still gets its number.
  const auto* info = dm && dm->resourceDatabase ? dm->resourceDatabase->GetResInfoAtType(element->resType) : nullptr;
  if (auto* i = image.Get(); i && info && !info->icon.empty()) i->SetSprite(info->icon);
  if (auto* t = countTxt.Get()) t->SetText(std::to_string(element->elCount));
}

// ---------------------------------------------------------------- popup

const Menu::WidgetTable PopupInviteFriend::kWidgets{
    "Menu::PopupInviteFriend::PopupInviteFriend",
    {
        {"mineLootItems", &PopupInviteFriend::mineLootItems},
        {"friendLootItems", &PopupInviteFriend::friendLootItems},
        {"variants", &PopupInviteFriend::variants},
        Menu::OnClick("shareButton", &PopupInviteFriend::OnShareButtonClick),
        Menu::OnClick("closeButton", &PopupInviteFriend::CloseClick),
    }};

void PopupInviteFriend::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupInviteFriend::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  // Open works on the tiles and layouts resolved here, so Init has to run first.
  widgets_.Resolve(*this);
}

void PopupInviteFriend::Open(OpenInfoPtr info, ParentViewPtr parent) {
  BaseView::Open(info, parent);
  // Each opening uses the first layout. The event names count from 1, so index 0 is reported as
  // Variant_1.
  indexVariant = 0;
  auto* dm = DataManager::Instance();
  const auto* table = dm ? dm->shareInviteLootDatabase.get() : nullptr;
  if (table && !table->shareLootInfos.empty()) {
    const auto& row = table->shareLootInfos.front();
    // Takes the first available resource of a loot, and all tiles on that side receive the same
    // one. A missing or empty loot gives null, which the tile ignores.
    auto first = [](const Menu::LootPtr& loot) {
      return loot && !loot->GetAvailableRes().empty() ? loot->GetAvailableRes().front() : nullptr;
    };
    for (auto& t : mineLootItems)
      if (auto* tile = t.Get()) tile->Set(first(row.mineLoot));
    for (auto& t : friendLootItems)
      if (auto* tile = t.Get()) tile->Set(first(row.friendLoot));
  } else {
    Logger::LogWarning("The invitation reward table is empty; the invite popup shows its tiles as authored");
  }
  Menu::Analytics::Send("lobby_settings_openpanelInviteFriend_Variant_" + std::to_string(indexVariant + 1));
  // Sets each layout explicitly, so one left visible in the template is hidden: with three layouts
  // and index 0, the first shows and the other two do not.
  for (size_t i = 0; i < variants.size(); ++i) Menu::Social::Show(variants[i], static_cast<int>(i) == indexVariant);
}

void PopupInviteFriend::OnShareButtonClick() {
  if (!isOpened) return;
  Menu::Analytics::Send("lobby_settings_InviteShareBtnClick_Variant_" + std::to_string(indexVariant + 1));
  auto* dm = DataManager::Instance();
  auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr;
  // Falls back to an empty code when there is no registry, user model or player.
  const std::string code = user && user->Myself() ? user->Myself()->invateCode : std::string();
  if (auto* extra = DarvExtra::get()) extra->SharedLink(Localizer::GetTextLocalize("frnd_tab_invite"), code);
  else Logger::LogWarning("The extras kit is not up; the invitation code is not shared");
}

void PopupInviteFriend::CloseClick() {
  if (!isOpened || isViewLock) return;
  // The lock goes on before the close starts, so a further tap cannot start a second one.
  LockButtons();
  Menu::Social::CloseView(*this, true);
}

}  // namespace Menu::PopupInviteFriend

namespace Menu::RateGame {

// ---------------------------------------------------------------- star

const Menu::WidgetTable RateStar::kWidgets{"Menu::RateGame::RateStar",
                                           {
                                               {"starEmpty", &RateStar::starEmpty, "Empty"},
                                               {"starFilled", &RateStar::starFilled, "Filled"},
                                           }};

void RateStar::Configure(const engine::Json& v) { widgets_.Read(v); }

// Switches both pictures together, so the star never shows its empty and filled look at once.
void RateStar::Show(bool filled) {
  widgets_.ResolveOnce(*this);
  Menu::Social::Show(starEmpty, !filled);
  Menu::Social::Show(starFilled, filled);
}

bool RateStar::IsFilled() const { return starFilled && starFilled->ActiveSelf(); }

// ---------------------------------------------------------------- popup

const Menu::WidgetTable PopupRateGame::kWidgets{
    "Menu::RateGame::PopupRateGame",
    {
        {"rateStars", &PopupRateGame::rateStars},
        {"stady1GO", &PopupRateGame::stady1GO},
        {"stady2GO", &PopupRateGame::stady2GO},
        {"confirmBtn", &PopupRateGame::confirmBtn},
        {"starsRect", &PopupRateGame::starsRect},
        Menu::OnClick("confirmBtn", &PopupRateGame::RateClick),
        Menu::OnClick("storeButton", &PopupRateGame::OnClickRateGame),
        Menu::OnClick("closeButton", &PopupRateGame::CloseClick),
        Menu::OnClick("star1", &PopupRateGame::ClickOnRateStar, "Panel/Stars/Star1", 1),
        Menu::OnClick("star2", &PopupRateGame::ClickOnRateStar, "Panel/Stars/Star2", 2),
        Menu::OnClick("star3", &PopupRateGame::ClickOnRateStar, "Panel/Stars/Star3", 3),
        Menu::OnClick("star4", &PopupRateGame::ClickOnRateStar, "Panel/Stars/Star4", 4),
        Menu::OnClick("star5", &PopupRateGame::ClickOnRateStar, "Panel/Stars/Star5", 5),
    }};

void PopupRateGame::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
  const engine::json::Reader r(v, "Menu::RateGame::PopupRateGame");
  stady1StarsPos = r.Vec2("stady1StarsPos", stady1StarsPos);
  stady2StarsPos = r.Vec2("stady2StarsPos", stady2StarsPos);
}

void PopupRateGame::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupRateGame::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // The whole state is reset before the base opens the view, so a popup that was last left in the
  // store stage appears with the question and empty stars.
  for (auto& s : rateStars)
    if (auto* star = s.Get()) star->Show(false);
  // -1 stands for no mark. It differs from all five star values, so the first tap is accepted, and
  // RateClick refuses it.
  mark = -1;
  Menu::Social::Show(stady1GO, true);
  Menu::Social::Show(stady2GO, false);
  Menu::Social::Show(confirmBtn, false);
  if (auto* row = starsRect.Get()) row->SetAnchoredPosition(stady1StarsPos);
  BaseView::Open(info, parent);
}

// The stage has no field of its own: it is read from whether the store part is active. Changing
// that part's visibility therefore also changes which clicks are accepted.
bool PopupRateGame::IsStage2() const { return stady2GO && stady2GO->ActiveSelf(); }

void PopupRateGame::ClickOnRateStar(int newMark) {
  if (!isOpened || newMark == mark || IsStage2()) return;
  // Stars left of the mark are filled and the rest emptied, so the mark can go down as well as up.
  // Mark 3 fills indexes 0, 1 and 2; going from 5 to 2 empties indexes 2, 3 and 4.
  for (size_t i = 0; i < rateStars.size(); ++i)
    if (auto* star = rateStars[i].Get()) star->Show(static_cast<int>(i) < newMark);
  mark = newMark;
  Menu::Social::Show(confirmBtn, true);
}

void PopupRateGame::RateClick() {
  // Refusing the store stage keeps one opening from reporting its mark twice.
  if (!isOpened || isViewLock || mark < 1 || IsStage2()) return;
  // Sent before the branch below, so low marks are reported too.
  RateServer::Message(mark, "");
  Menu::Analytics::Send("rateus_" + std::to_string(mark));
  // Marks 1 to 3 end here without setting the rated key, so the player may be asked again; 4 and 5
  // continue to the store stage.
  if (mark < 4) {
    LockButtons();
    Menu::Social::CloseView(*this, false);
    return;
  }
  // Set by the mark itself, whether or not the store page is opened later. Saving at once keeps
  // the answer even if the player leaves for the store and the game is ended there.
  engine::Prefs::SetInt(kGameRatedKey, 1);
  engine::Prefs::Save();
  // The buttons stay unlocked on this path, because the store and close clicks do nothing while
  // the view is locked.
  Menu::Social::Show(stady1GO, false);
  if (auto* row = starsRect.Get()) row->SetAnchoredPosition(stady2StarsPos);
  Menu::Social::Show(stady2GO, true);
}

void PopupRateGame::OnClickRateGame() {
  if (!isOpened || isViewLock) return;
  LockButtons();
  // The market scheme asks Android to open the store app at the page of the given package, here
  // the game's own identifier.
  engine::Application::OpenURL("market://details?id=" + engine::Application::Identifier());
  Menu::Social::CloseView(*this, false);
}

void PopupRateGame::CloseClick() {
  if (!isOpened || isViewLock) return;
  LockButtons();
  Menu::Social::CloseView(*this, false);
}

void PopupRateGame::Close(bool isPreviousOpen) {
  // The base close may destroy this popup. The reference detects that, and the tutorial step is
  // then left out.
  engine::Ref<PopupRateGame> self(this);
  BaseView::Close(isPreviousOpen);
  if (!self) return;
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Tamok, -1, -1);
}

// If the popup still counts as open here, it calls the base's Close rather than this class's own,
// so the end of the animation does not move the tutorial on.
void PopupRateGame::CloseAnimationCallback() {
  // The close that started the animation has already told the menu; a second one would raise
  // the view-closed event again.
  if (isOpened) BaseView::Close(false);
  BaseView::CloseAnimationCallback();
}

}  // namespace Menu::RateGame
