#include "shop/screens/ShopBanners.h"

#include "modes/DataTextQuest.h"
#include "shop/DataShopBuy.h"

namespace Menu::Shop {

namespace {
constexpr int32_t kQuestFreeCollect = 12;
}  // namespace

void OneModBanner::OnBuyCallback(IData* answer) {
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  if (bought && bought->isSucces && shopProduct && shopProduct->serverOptions.wasFirstBuy == 0)
    shopProduct->serverOptions.wasFirstBuy = 1;
  BunnerVarientBase::OnBuyCallback(answer);
}

void TwelveModBanner::OnBuyCallback(IData* answer) {
  DataTextQuest::Advance(kQuestFreeCollect);
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  if (bought && bought->isSucces && shopProduct) shopProduct->serverOptions.nextAvailable = bought->nextAvailable;
  BunnerVarientBase::OnBuyCallback(answer);
}

}  // namespace Menu::Shop
