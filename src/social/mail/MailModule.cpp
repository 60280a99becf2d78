/*
 * Registers the mail screen's components and the two mail models under their names, together with
 * the state report for the screen.
 */
#include "social/mail/MailModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "social/DataMail.h"
#include "social/mail/MailView.h"
#include "social/widgets/WidgetParts.h"
#include "ui/UIManager.h"

void RegisterMailFeature(GameFeatures& f) {
  f.Component<Menu::Mail::MailView>("Menu::Mail::MailView");
  f.Component<Menu::Mail::MailContent>("Menu::Mail::MailContent");
  f.Component<Menu::Mail::MailItem>("Menu::Mail::MailItem");
  f.Component<Menu::Mail::MailRightBlock>("Menu::Mail::MailRightBlock");
  f.Model<DataMail>("DataMail");
  f.Model<DataGetMailReward>("DataGetMailReward");
  // The mail screen while it is open.
  f.Report("mail", [] {
    // The view is looked up anew at each report, so a closed screen yields null JSON.
    auto* view = Menu::Social::OpenView<Menu::Mail::MailView>(Menu::ViewType::Mail);
    return view ? view->StateJson() : engine::Json(nullptr);
  });
}
