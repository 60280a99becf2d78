#include "shop/screens/ShopModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "shop/DataShop.h"
#include "shop/DataShopBuy.h"
#include "shop/screens/RewardPopups.h"

void RegisterShopFeature(GameFeatures& f) {
  f.Component<PopupChestOpen>("PopupChestOpen");
  f.Component<Menu::PopupReward::PopupReward>("Menu::PopupReward::PopupReward");
  f.Component<PopupPossibleReward>("PopupPossibleReward");

  f.Model<DataShop>("DataShop");
  f.Model<DataShopBuy>("DataShopBuy");
}
