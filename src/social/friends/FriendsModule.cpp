/*
 * Connects the friends screen to the game by registering its components, its data models, one news
 * section and one state report. The names are plain strings beside each type, so a renamed class
 * needs both changed.
 */
#include "social/friends/FriendsModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "social/DataFriends.h"
#include "social/friends/FriendItem.h"
#include "social/friends/FriendsView.h"
#include "social/widgets/WidgetParts.h"
#include "ui/UIManager.h"

// Each component is registered with its full namespace and each model with its bare class name.
void RegisterFriendsFeature(GameFeatures& f) {
  f.Component<Menu::Friends::FriendsView>("Menu::Friends::FriendsView");
  f.Component<Menu::Friends::FInviteTab>("Menu::Friends::FInviteTab");
  f.Component<Menu::Friends::FInvTabSearch>("Menu::Friends::FInvTabSearch");
  f.Component<Menu::Friends::FInvTabItems>("Menu::Friends::FInvTabItems");
  f.Component<Menu::Friends::FriendsTab>("Menu::Friends::FriendsTab");
  f.Component<Menu::Friends::FTabFriendItems>("Menu::Friends::FTabFriendItems");
  f.Component<Menu::Friends::FTabRightPanel>("Menu::Friends::FTabRightPanel");
  f.Component<Menu::Friends::FriendItem>("Menu::Friends::FriendItem");
  f.Component<Menu::Friends::FIUserInfo>("Menu::Friends::FIUserInfo");
  f.Component<Menu::Friends::FIGifts>("Menu::Friends::FIGifts");
  // The screen's code finds these models through DataModel and handles a missing one by logging an
  // error or skipping the step.
  f.Model<DataFriendsPropose>("DataFriendsPropose");
  f.Model<DataFriends>("DataFriends");
  f.Model<DataFriendSearch>("DataFriendSearch");
  f.Model<DataFriendRequestInvite>("DataFriendRequestInvite");
  f.Model<DataFriendInvite>("DataFriendInvite");
  f.Model<DataFriendReject>("DataFriendReject");
  f.Model<DataFriendDelete>("DataFriendDelete");
  f.Model<DataFriendSendReceiveGifts>("DataFriendSendReceiveGifts");
  // Lets the proposals model take in news without the friends screen being open; with no model the
  // section is ignored.
  f.AddSection("FriendsAwake", [](const engine::Json& news) {
    if (auto* model = DataModel<DataFriendsPropose>()) model->ParseFriendsAwake(news);
  });
  // The friends screen while it is open.
  f.Report("friends", [] {
    auto* view = Menu::Social::OpenView<Menu::Friends::FriendsView>(Menu::ViewType::Friends);
    // Null, and not an empty object, tells a reader of the report that the screen is closed.
    return view ? view->StateJson() : engine::Json(nullptr);
  });
}
