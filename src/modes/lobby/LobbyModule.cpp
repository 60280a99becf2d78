/*
 * Ties the lobby's component types to the names that authored data uses for them: the view, its
 * tabs and pages, the chests block, the player's card, the update popup and the mode buttons. Each
 * string spells out the type's full C++ name, namespace included.
 */
#include "modes/lobby/LobbyModule.h"

#include "core/GameFeatures.h"
#include "modes/lobby/LobbyButtonBase.h"
#include "modes/lobby/LobbyTabs.h"
#include "modes/lobby/LobbyView.h"

// A component's "type" in authored data is matched by text, so renaming a class here means keeping
// its string or changing the data with it. The shared button bases have no entry.
void RegisterLobbyFeature(GameFeatures& f) {
  f.Component<Menu::Lobby::LobbyView>("Menu::Lobby::LobbyView");
  f.Component<Menu::Lobby::LobbyTabs>("Menu::Lobby::LobbyTabs");
  f.Component<Menu::Lobby::LobbyTab>("Menu::Lobby::LobbyTab");
  f.Component<Menu::Lobby::LobbyContentSelector>("Menu::Lobby::LobbyContentSelector");
  f.Component<Menu::Lobby::LobbyTabContent>("Menu::Lobby::LobbyTabContent");
  f.Component<Menu::Lobby::ChestsBlock>("Menu::Lobby::ChestsBlock");
  f.Component<Menu::Lobby::UserInfo>("Menu::Lobby::UserInfo");
  f.Component<Menu::PopupNewVersionView>("Menu::PopupNewVersionView");
  // the mode buttons
  f.Component<Menu::Lobby::AchievementLB>("Menu::Lobby::AchievementLB");
  f.Component<Menu::Lobby::AutoraceLB>("Menu::Lobby::AutoraceLB");
  f.Component<Menu::Lobby::CampaignLB>("Menu::Lobby::CampaignLB");
  f.Component<Menu::Lobby::ClosedLB>("Menu::Lobby::ClosedLB");
  // Both event buttons take all their code from EventLBBase and differ by their authored
  // "locationID".
  f.Component<Menu::Lobby::Event1LB>("Menu::Lobby::Event1LB");
  f.Component<Menu::Lobby::Event2LB>("Menu::Lobby::Event2LB");
  f.Component<Menu::Lobby::FriendsLB>("Menu::Lobby::FriendsLB");
  f.Component<Menu::Lobby::GarageLB>("Menu::Lobby::GarageLB");
  f.Component<Menu::Lobby::HeroModeLB>("Menu::Lobby::HeroModeLB");
  f.Component<Menu::Lobby::MailLB>("Menu::Lobby::MailLB");
  f.Component<Menu::Lobby::MarathonLB>("Menu::Lobby::MarathonLB");
  f.Component<Menu::Lobby::QuestsLB>("Menu::Lobby::QuestsLB");
  f.Component<Menu::Lobby::QuickStartLB>("Menu::Lobby::QuickStartLB");
  f.Component<Menu::Lobby::ShopLB>("Menu::Lobby::ShopLB");
  f.Component<Menu::Lobby::TournamentLB>("Menu::Lobby::TournamentLB");
}
