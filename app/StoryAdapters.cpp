// tutorial → the mode, shop and social screens: the story's trigger events listen to
// the events of the screens they wait on.
#include <memory>

#include "app/ServiceAdapters.h"
#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "engine/core/Hook.h"
#include "modes/campaign/CompainView.h"
#include "modes/lobby/LobbyView.h"
#include "modes/marathon/MarathonView.h"
#include "modes/quests/TextQuestView.h"
#include "modes/results/WinRewardView.h"
#include "modes/seasonal/PopupOpenNewContent.h"
#include "shop/screens/RewardPopups.h"
#include "social/friends/FriendsView.h"
#include "tutorial/story/StoryEvents.h"
#include "ui/UIManager.h"

namespace {

using Menu::Story::ScreenEvent;
using Menu::Story::ScreenEventRef;

/// The view of that type when it is a T, else null (no view, or another screen in its place).
template <class T>
T* View(Menu::ViewType type) {
  // The manager itself may be null, and that gives the same null as a missing view, so callers
  // need one test for every case.
  auto* ui = Menu::UIManager::Instance();
  return ui ? dynamic_cast<T*>(ui->GetViewController(type)) : nullptr;
}

// A reference carries two pointers, one per kind of event, and the helper fills one and leaves the
// other null. The pointer leads into the view's own member and owns nothing, so it is good only
// while that view lives.
ScreenEventRef Safe(SafeAction<>* a) { return {a, nullptr}; }
ScreenEventRef Plain(engine::Event<>* e) { return {nullptr, e}; }

// Keeps no state: each call looks the view up again, so a screen that was created or replaced
// since the last call is found as it is now.
class StoryToScreens : public Menu::Story::StoryScreens {
 public:
  // The caller picks the type and the event separately, and the event decides which class the view
  // must be. LobbyOpened asked with a type whose view is a CompainView fails the cast, leaves the
  // switch and returns the empty reference.
  ScreenEventRef Find(Menu::ViewType type, ScreenEvent e) override {
    switch (e) {
      case ScreenEvent::LobbyOpened:
        if (auto* v = View<Menu::Lobby::LobbyView>(type)) return Safe(&v->onOpened);
        break;
      case ScreenEvent::ChestRewardTaken:
        if (auto* v = View<PopupChestOpen>(type)) return Safe(&v->OnRewardTakedCallback);
        break;
      case ScreenEvent::CampaignLastLevel:
        if (auto* v = View<Menu::Compain::CompainView>(type)) return Safe(&v->onClickOnLastLevel);
        break;
      case ScreenEvent::CampaignHeroicClick:
        if (auto* v = View<Menu::Compain::CompainView>(type)) return Safe(&v->OnHeroicModeClick);
        break;
      case ScreenEvent::CampaignHeroOpened:
        if (auto* v = View<Menu::Compain::CompainView>(type)) return Safe(&v->OnHeroOpened);
        break;
      // The three friends events are plain engine events, so they go through Plain; the other
      // cases hold SafeAction members and use Safe.
      case ScreenEvent::FriendsTab:
        if (auto* v = View<Menu::Friends::FriendsView>(type)) return Plain(&v->OnFriendsTabClick);
        break;
      case ScreenEvent::FriendsGift:
        if (auto* v = View<Menu::Friends::FriendsView>(type)) return Plain(&v->OnSendResiveClick);
        break;
      case ScreenEvent::FriendsInvite:
        if (auto* v = View<Menu::Friends::FriendsView>(type)) return Plain(&v->OnFriendInvite);
        break;
      case ScreenEvent::MarathonStart:
        if (auto* v = View<Menu::Marathon::MarathonView>(type)) return Safe(&v->OnClickStartBtn);
        break;
      case ScreenEvent::MarathonShop:
        if (auto* v = View<Menu::Marathon::MarathonView>(type)) return Safe(&v->OnClickShopBtn);
        break;
      case ScreenEvent::MarathonOpened:
        if (auto* v = View<Menu::Marathon::MarathonView>(type)) return Safe(&v->OnOpened);
        break;
      case ScreenEvent::WinRewardTaken:
        if (auto* v = View<Menu::Reward::WinRewardView>(type)) return Safe(&v->OnTakeReward);
        break;
      case ScreenEvent::QuestRewardTaken:
        if (auto* v = View<Menu::TextQuest::TextQuestView>(type)) return Safe(&v->OnTakeQuestReward);
        break;
    }
    // Reached when the view is absent or of another class; a caller has to check for this before
    // it subscribes.
    return {};
  }

  bool NewContentShowsHeroic() override {
    auto* popup = View<Menu::NewContent::PopupOpenNewContent>(Menu::ViewType::PopupOpenNewContent);
    // The order matters: null is ruled out first, and a popup that exists but is closed answers
    // false whatever content it holds.
    return popup && popup->IsOpened() && popup->GetNewContentType() == Menu::NewContent::NewContentType::Heroic;
  }
};

}  // namespace

void RegisterStoryScreenHooks(GameFeatures& f) {
  // The lambda captures nothing, so it does not depend on f or on this call's locals when it runs.
  f.Hook([] { engine::Hook<Menu::Story::StoryScreens>::Install(std::make_shared<StoryToScreens>()); });
}
