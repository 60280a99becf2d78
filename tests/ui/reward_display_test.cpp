// The reward tiles, blocks and popups of the shipped menu over the game's data models: counts in
// the three modes, the x2 mark, tier colours, blocks that grow and shrink or have too few slots,
// tile clicks, and the chest-open and reward popups' granting and callbacks.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/DataMoney.h"
#include "data/IngredientDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "shop/screens/RewardPopups.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/Chest.h"
#include "ui/FormatIntText.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"

namespace {

using Menu::ResType;
using Mode = ThingItem::ThingType;

// Makes a new bundle from triples of type, id and count. The elements keep the order given, which
// the tests on tile order depend on.
Menu::LootPtr Bundle(std::initializer_list<std::tuple<ResType, int, int>> elements) {
  auto loot = std::make_shared<Menu::Loot>();
  for (auto [kind, id, count] : elements) {
    auto e = std::make_shared<Menu::LootElement>();
    e->resType = kind;
    e->elId = id;
    e->elCount = count;
    loot->AddRes(e);
  }
  return loot;
}

// Runs the tests in the loaded menu with a set profile. The money pointer is borrowed from the
// data models, so balances changed through it are the ones that tiles and popups see.
class RewardDisplayTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    SetProfile(3, "Tester", "de");
    LoadMenu();
    money = dm->GetDataModel<DataMoney>();
  }
  // Gives a tile without a parent, or null when the template or its component is missing, which
  // the callers check with ASSERT_NE.
  ThingItem* Tile() {
    engine::GameObject* g = engine::Templates::Instantiate("menu/reward/ThingItem");
    return g ? g->GetComponent<ThingItem>() : nullptr;
  }
  // With `slots` above 0 the block gets that many ready tiles, named Slot0, Slot1 and so on, and
  // lists them in rewardItems. With 0 it has none and must make its own from instThingItem. The
  // path "." means the block's own object, so the tiles are its children.
  template <class Block>
  Block* MakeBlock(const char* tile, int slots = 0) {
    engine::GameObject* g = engine::GameObject::Create("Block");
    for (int i = 0; i < slots; ++i)
      engine::Templates::Instantiate(tile, &g->GetTransform())->SetName("Slot" + std::to_string(i));
    auto* block = g->AddComponent<Block>();
    engine::Json values = {{"instThingItem", tile}, {"containetParent", "."}};
    if (slots) {
      values["rewardItems"] = engine::Json::array();
      for (int i = 0; i < slots; ++i) values["rewardItems"].push_back("Slot" + std::to_string(i));
    }
    block->Configure(values);
    return block;
  }
  DataMoney* money = nullptr;
};

// In random mode the count holds a range, with the lower end times 100000 plus the upper end:
// 500020 shows "5-20". Equal ends, as in 300003, show one number, and a plain 7 has no lower end
// and shows "7". In current mode a balance below the need is red and written in full.
TEST_F(RewardDisplayTest, CountsInTheThreeModes) {
  struct Case {
    ResType kind;
    int count;
    Mode mode;
    int have;
    std::string shown;
  } cases[] = {
      {ResType::Gold, 5 * 100000 + 20, Mode::random, 0, "5-20"},
      {ResType::Gold, 3 * 100000 + 3, Mode::random, 0, "3"},
      {ResType::Gold, 7, Mode::random, 0, "7"},
      {ResType::Silver, 3000, Mode::current, 1200, "<color=red>1200</color>/" + KFormatIntText::Parse(3000, true, 3)},
      {ResType::Silver, 3000, Mode::current, 4500,
       KFormatIntText::Parse(4500, true, 3) + "/" + KFormatIntText::Parse(3000, true, 3)},
      {ResType::Silver, 25000, Mode::simple, 0, KFormatIntText::Parse(25000, true, 3)},
      {ResType::Gold, 25000, Mode::simple, 0, "25000"},
  };
  ThingItem* tile = Tile();
  ASSERT_NE(tile, nullptr);
  for (const auto& c : cases) {
    // The balance is set before SetData, because the tile writes its text from the balance it
    // finds at that moment.
    money->SetCurrencyCount(c.kind, c.have);
    tile->SetData(c.kind, 0, c.count, c.mode);
    EXPECT_EQ(tile->CountTxt()->GetText(), c.shown) << static_cast<int>(c.kind) << " " << c.count;
  }
  // The expected silver texts come from the same formatter as the tile's, so this makes sure that
  // they really differ from the plain digits.
  EXPECT_NE(KFormatIntText::Parse(3000, true, 3), "3000") << "silver needs in the short form";
}

TEST_F(RewardDisplayTest, X2MarkOnlyForDoubledCurrenciesAndExperience) {
  engine::GameObject* g = engine::GameObject::Create("X2Tile");
  // The frame starts black and the mark hidden, so neither can pass as already set before the
  // first SetData.
  g->AddComponent<engine::Image>()->SetColor(engine::Color::Black());
  engine::GameObject::Create("X2", &g->GetTransform())->SetActive(false);
  auto* tile = g->AddComponent<ThingItemX2>();
  const engine::Color outline{1, 0.5f, 0, 1};
  tile->Configure({{"frameImg", "."}, {"x2GO", "X2"}, {"outlineColor", {1, 0.5, 0, 1}}});
  struct Case {
    ResType kind;
    bool isX2, mark;
  } cases[] = {{ResType::Gold, true, true},   {ResType::Silver, true, true}, {ResType::UserXP, true, true},
               {ResType::Shard, true, false}, {ResType::Gold, false, false}, {ResType::Ingredient, true, false}};
  // One tile serves all the cases in turn. The shard case follows a marked one, so it also checks
  // that the mark and the outline colour are taken off again.
  for (const auto& c : cases) {
    tile->SetData(c.kind, 1, 10, Mode::simple, c.isX2);
    EXPECT_EQ(tile->IsX2Shown(), c.mark) << static_cast<int>(c.kind) << " x2 " << c.isX2;
    const engine::Color frame = tile->FrameImg()->GetColor();
    // Compared with the expected mark, this checks both directions: the outline colour must be
    // there with the mark and absent without it. Alpha is left out.
    EXPECT_EQ(frame.r == outline.r && frame.g == outline.g && frame.b == outline.b, c.mark);
  }
}

TEST_F(RewardDisplayTest, TierColoursWithTheDefaultRowForKindsAndMissingTiers) {
  // A reference to the live table, not a copy: the row erased further down is gone for the tile as
  // well.
  auto& table = *dm->tirColorsDatabase;
  const auto* fallback = table.GetTirColors(-1);
  ASSERT_NE(fallback, nullptr) << "the package's tier table has the default row";
  ThingItem* tile = Tile();
  ASSERT_NE(tile, nullptr);
  // An ingredient of tier 2 (id = 8 x kind + tier) takes its tier's colours and shows its plate.
  const int32_t ingredient = 8 * 3 + 2;
  // 8 * 3 + 2 is 26, which leaves 2 when divided by 8. The check makes sure that the database
  // agrees on the tier before the colours are compared.
  ASSERT_EQ(dm->resIngrDatabase->GetIngredientIcon(ingredient).tirNum, 2);
  tile->SetData(ResType::Ingredient, ingredient, 4, Mode::simple);
  EXPECT_EQ(tile->FrameImg()->GetColor().g, table.GetTirColors(2)->bgColor.g);
  EXPECT_TRUE(tile->RankImage()->GetGameObject()->ActiveSelf());
  // Other kinds take the default row and hide the plate.
  tile->SetData(ResType::Gold, 0, 4, Mode::simple);
  EXPECT_EQ(tile->FrameImg()->GetColor().b, fallback->bgColor.b);
  EXPECT_FALSE(tile->RankImage()->GetGameObject()->ActiveSelf());
  // A tier without a row falls back to the default row instead of keeping a stale colour.
  std::erase_if(table.tirColors, [](const auto& r) { return r.tirNum == 2; });
  tile->SetData(ResType::Ingredient, ingredient, 4, Mode::simple);
  // The default row is looked up again, because erasing a row can move the others and `fallback`
  // may no longer point at it.
  EXPECT_EQ(tile->FrameImg()->GetColor().b, table.GetTirColors(-1)->bgColor.b);
}

// The bundle shrinks from five elements to three. The block keeps all five tiles and hides the two
// it does not need, so a later, larger bundle can use them again.
TEST_F(RewardDisplayTest, DynamicBlockKeepsItsTilesAndShowsOnlyTheBundle) {
  auto* block = MakeBlock<Menu::Reward::DynamicBlockThings>("menu/reward/ThingItem");
  block->SetLoot(*Bundle({{ResType::Gold, 0, 1},
                          {ResType::Silver, 0, 2},
                          {ResType::UserXP, 0, 3},
                          {ResType::Powder, 0, 4},
                          {ResType::Gold, 0, 5}}));
  EXPECT_EQ(block->RewardItems().size(), 5u);
  EXPECT_EQ(block->ShownItems().size(), 5u);
  block->SetLoot(*Bundle({{ResType::Silver, 0, 7}, {ResType::Gold, 0, 8}, {ResType::Powder, 0, 9}}));
  EXPECT_EQ(block->RewardItems().size(), 5u) << "tiles are never destroyed";
  auto shown = block->ShownItems();
  // The size is asserted first because the lines below index into the list. The shown tiles follow
  // the order of the new bundle, so the last one holds the 9 Powder.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0]->ResType(), ResType::Silver);
  EXPECT_EQ(shown[2]->Count(), 9);
}

// Three rewards do not fit two slots, and the block then shows none of them rather than the first
// two, so the player never sees part of a bundle as if it were all.
TEST_F(RewardDisplayTest, StaticBlockWithTooFewSlotsShowsNothingAndWarns) {
  auto* block = MakeBlock<Menu::Reward::StaticBlockThings>("menu/reward/ThingItem", 2);
  // Logging is switched on so that the warning reaches the capture. The launch options are shared,
  // so the switch is turned off again after the check.
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture logs;
  block->SetLoot(*Bundle({{ResType::Gold, 0, 1}, {ResType::Silver, 0, 2}, {ResType::Powder, 0, 3}}));
  EXPECT_TRUE(block->ShownItems().empty());
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning,
                       {"items less than rewards, rewards is 3 ( Gold Silver Powder) and items is 2"}),
            1);
  engine::LaunchOptions::Current().log = false;

  // With enough slots an ingredient moves to the front.
  block->SetLoot(*Bundle({{ResType::Gold, 0, 1}, {ResType::Ingredient, 8 * 1 + 1, 2}}));
  auto shown = block->ShownItems();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->ResType(), ResType::Ingredient);
}

TEST_F(RewardDisplayTest, IngredientAndShardTilesOfferTheirElementOthersDoNothing) {
  std::vector<Menu::LootElement> offered;
  // Stands in for the small offer window and copies each element it is asked to open, so the test
  // can look at it after the click.
  struct Offers : ISmallOfferOpener {
    std::vector<Menu::LootElement>* offered = nullptr;
    void Open(const Menu::LootElement& e) override { offered->push_back(e); }
  };
  auto offers = std::make_shared<Offers>();
  offers->offered = &offered;
  engine::Hook<ISmallOfferOpener>::Install(offers);
  ThingItem* tile = Tile();
  ASSERT_NE(tile, nullptr);
  struct Case {
    ResType kind;
    int id;
    bool offers;
  } cases[] = {{ResType::Gold, 0, false},
               {ResType::Silver, 0, false},
               {ResType::Ingredient, 9, true},
               {ResType::Shard, 1, true}};
  for (const auto& c : cases) {
    // Cleared for each case, so the size after the click counts only that click.
    offered.clear();
    tile->SetData(c.kind, c.id, 6, Mode::simple);
    tile->OnClick();
    // This has to be an ASSERT: the checks below read offered[0], which exists only if the click
    // made an offer.
    ASSERT_EQ(offered.size(), c.offers ? 1u : 0u) << static_cast<int>(c.kind);
    if (c.offers) {
      EXPECT_EQ(offered[0].resType, c.kind);
      EXPECT_EQ(offered[0].elId, c.id);
      EXPECT_EQ(offered[0].elCount, 6);
    }
  }
}

// Both ways of opening run on the same menu, so the second pass also checks that the first left no
// callback, open window or visible chest behind.
TEST_F(RewardDisplayTest, ChestOpenPopupGrantsOnceShowsTheListAfterTheChestAndRunsItsCloseActions) {
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "with the opening" : "without the opening");
    // From a balance of 100 the bundle's 250 silver gives 350. A second grant would give 600, so
    // the later check of the same number catches it.
    money->SetCurrencyCount(ResType::Silver, 100);
    int closed = 0, taken = 0;
    std::vector<std::string> order;
    auto info = std::make_shared<PopupChestOpenInfo>();
    info->loot = Bundle({{ResType::Silver, 0, 250}, {ResType::Gold, 0, 3}});
    info->isShowAnimation = animated;
    info->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
    info->onCloseCallback = [&] { order.push_back("close"), ++closed; };
    auto* popup = dynamic_cast<PopupChestOpen*>(ui->OpenWindow(Menu::ViewType::PopupChestOpen, info));
    ASSERT_NE(popup, nullptr);
    // The action has a name because the same object is needed to take it off the popup at the end
    // of the pass.
    engine::Action<> onTaken([&] { order.push_back("taken"), ++taken; });
    popup->OnRewardTakedCallback += onTaken;
    EXPECT_EQ(money->Silver(), 350) << "granted as it opens";
    auto* study1 = popup->GetTransform().Find("Panel/Study1")->GetGameObject();
    auto* study2 = popup->GetTransform().Find("Panel/Study2")->GetGameObject();
    EXPECT_TRUE(popup->ChestOf(PopupChestOpenInfo::ChestOpenType::BlueChest)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(popup->ChestOf(PopupChestOpenInfo::ChestOpenType::PinkChest)->GetGameObject()->ActiveSelf());
    if (animated) {
      EXPECT_TRUE(study1->ActiveSelf());
      EXPECT_FALSE(study2->ActiveSelf());
    }
    // With the animation, the list comes only after the chest's opened event, so the test waits
    // much longer than for the direct way.
    Frames(animated ? 150 : 5);
    EXPECT_FALSE(study1->ActiveSelf()) << "the chest's opened event shows the list";
    EXPECT_TRUE(study2->ActiveSelf());
    EXPECT_EQ(popup->RewardLoot()->ShownItems().size(), 2u);
    EXPECT_EQ(money->Silver(), 350) << "granted once, not again by the chest or the list";

    popup->OnCloseClick();
    // The second click reaches a popup that is already closed and must not run either action
    // again.
    popup->OnCloseClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(taken, 1);
    // The opener's own close callback runs before the listeners on the popup.
    EXPECT_EQ(order, (std::vector<std::string>{"close", "taken"}));
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(popup->ChestOf(PopupChestOpenInfo::ChestOpenType::BlueChest)->GetGameObject()->ActiveSelf());
    // The action captures variables of this loop pass, so it has to come off the popup before they
    // go out of scope.
    popup->OnRewardTakedCallback -= onTaken;
    Frames(20);
  }
}

// Granting once applies to an opening, not to a bundle: the same info object opened twice gives 5
// + 5 = 10 gold.
TEST_F(RewardDisplayTest, ChestOpenedTwiceWithTheSameBundleGrantsTwice) {
  money->SetCurrencyCount(ResType::Gold, 0);
  auto info = std::make_shared<PopupChestOpenInfo>();
  info->loot = Bundle({{ResType::Gold, 0, 5}});
  for (int i = 0; i < 2; ++i) {
    ui->OpenWindow(Menu::ViewType::PopupChestOpen, info);
    ui->CloseWindow(Menu::ViewType::PopupChestOpen, false);
    Frames(20);
  }
  EXPECT_EQ(money->Gold(), 10);
}

// The popup only shows a reward and reports that it was taken; the balance stays at 40, so giving
// the reward is up to whoever opens it.
TEST_F(RewardDisplayTest, RewardPopupGrantsNothingAndRunsItsTakeCallback) {
  money->SetCurrencyCount(ResType::Gold, 40);
  int takes = 0;
  auto* popup = dynamic_cast<Menu::PopupReward::PopupReward*>(ui->OpenRewardPopup(
      "Level 4!", Bundle({{ResType::Gold, 0, 9}, {ResType::Silver, 0, 90}}), true, [&] { ++takes; }));
  ASSERT_NE(popup, nullptr);
  auto* take = popup->GetTransform().Find("Panel/TakeButton")->GetGameObject();
  EXPECT_TRUE(take->ActiveSelf());
  EXPECT_EQ(popup->GetTransform().Find("Panel/Title")->GetGameObject()->GetComponent<engine::Text>()->GetText(),
            "Level 4!");
  popup->OnTakeBtnClick();
  // The popup is closed by the first click, so a quick second one must not run the callback again.
  popup->OnTakeBtnClick();
  EXPECT_EQ(takes, 1);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(money->Gold(), 40) << "the reward popup grants nothing";
  Frames(20);

  ui->OpenRewardPopup("Possible", Bundle({{ResType::Gold, 0, 1}}), false, nullptr);
  // `take` was found during the first opening and is still the right button, since the same popup
  // object is used again. Opening with false hides it.
  EXPECT_FALSE(take->ActiveSelf());
  // Any other open-info is refused and the popup stays closed.
  ui->CloseWindow(Menu::ViewType::PopupReward, false);
  // OpenWindow returns the popup even when it refuses the info, so a pointer that is not null does
  // not prove that the window is open; IsOpened does.
  EXPECT_EQ(ui->OpenWindow(Menu::ViewType::PopupReward, std::make_shared<PopupInfoOI>()), popup);
  EXPECT_FALSE(popup->IsOpened());
}

// Checks what is really drawn, at two moments: 30 frames in, while the chest is still on screen,
// and 150 frames later, when the list has taken its place.
TEST_F(RewardDisplayTest, ChestOpenPopupOnScreen) {
  auto& renderer = engine::Renderer::Install(*rt);
  auto info = std::make_shared<PopupChestOpenInfo>();
  // The ingredient id is 8 * 2 + 3 = 19, which is tier 3, so its tile has a tier colour rather
  // than the default one.
  info->loot = Bundle({{ResType::Silver, 0, 2500}, {ResType::Gold, 0, 30}, {ResType::Ingredient, 8 * 2 + 3, 2}});
  info->isShowAnimation = true;
  info->chestType = PopupChestOpenInfo::ChestOpenType::PinkChest;
  auto* chestPopup = ui->OpenWindow(Menu::ViewType::PopupChestOpen, info);
  ASSERT_NE(chestPopup, nullptr);
  Frames(30);
  const std::string dir = std::getenv("RACING_TEST_TMP") ? std::getenv("RACING_TEST_TMP") : "/tmp";
  std::filesystem::create_directories(dir);  // run alone, nothing else has made it yet
  ASSERT_TRUE(renderer.SaveScreenshot(dir + "/chest_open_chest.png"));
  engine::Color c;
  // The pink chest's body in the middle of the panel, below its lid and left of its latch (y up
  // from the bottom).
  ASSERT_TRUE(renderer.ReadPixel(620, 290, c));
  EXPECT_GT(c.r, 0.7f);
  EXPECT_LT(c.g, 0.3f);
  Frames(150);
  ASSERT_TRUE(renderer.SaveScreenshot(dir + "/chest_open_rewards.png"));
  // The list: three tiles side by side, the ingredient one in its tier's colour, on the panel.
  ASSERT_TRUE(renderer.ReadPixel(640 - 460, 360, c));
  // The panel's colour is checked first at a point left of the tiles, because the scan below tells
  // tiles from gaps by the same colour.
  EXPECT_NEAR(c.r, 40 / 255.f, 0.03f);
  EXPECT_NEAR(c.b, 147 / 255.f, 0.03f);
  int tiles = 0;
  bool inTile = false;
  // Walks one row of pixels across the list and counts the changes from gap to tile. A sequence of
  // panel, tile, tile, panel, tile gives 2, so a tile's width does not matter.
  for (int x = 300; x < 980; ++x) {
    ASSERT_TRUE(renderer.ReadPixel(x, 462, c));
    const bool panel = std::abs(c.r - 40 / 255.f) < 0.05f && std::abs(c.b - 147 / 255.f) < 0.05f;
    // Dark pixels count as gaps along with the panel, so a dark edge does not count as a tile of
    // its own.
    const bool dark = c.r < 0.2f && c.g < 0.25f && c.b < 0.45f;
    const bool tile = !panel && !dark;
    if (tile && !inTile) ++tiles;
    inTile = tile;
  }
  EXPECT_EQ(tiles, 3);
  // The silver tile's icon is the coin picture, not the plain square its tint gives without one:
  // the coin's dark rim and its light face both show inside the icon's box.
  auto* content = chestPopup->GetTransform().Find("Panel/Study2/Rewards/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_GE(content->ChildCount(), 1);
  auto* icon = content->GetChild(0)->Find("Icon");
  ASSERT_NE(icon, nullptr);
  const engine::Rect box = icon->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
  // A box this wide leaves more than 16 pixels inside the margins, enough for several samples in a
  // row; the shares below would mean little with fewer.
  ASSERT_GT(box.width, 20.f);
  int dark = 0, light = 0, samples = 0;
  // Samples every third pixel and keeps 2 pixels away from the edges, so what lies around the icon
  // does not count.
  for (int y = static_cast<int>(box.y) + 2; y < static_cast<int>(box.YMax()) - 2; y += 3)
    for (int x = static_cast<int>(box.x) + 2; x < static_cast<int>(box.XMax()) - 2; x += 3) {
      ASSERT_TRUE(renderer.ReadPixel(x, y, c));
      ++samples;
      if (c.r < 0.25f && c.g < 0.25f && c.b < 0.3f) ++dark;
      if (c.r > 0.6f && c.g > 0.6f && c.b > 0.6f) ++light;
    }
  // With 400 samples, more than 20 have to be dark and between 40 and 360 light. A plain light
  // square fails on both the missing rim and the upper limit.
  EXPECT_GT(dark, samples / 20) << "no coin rim in the silver tile's icon";
  EXPECT_GT(light, samples / 10) << "no coin face in the silver tile's icon";
  EXPECT_LT(light, samples * 9 / 10) << "the silver tile's icon is a plain light square";
}

// The win screen's tile shows a car's shards as the reward tiles do: the car's shard picture in
// the shard block, not an empty tile.
TEST_F(RewardDisplayTest, WinScreenTileShowsACarsShards) {
  engine::GameObject* g = engine::Templates::Instantiate("menu/ThingItemX2");
  auto* tile = g ? g->GetComponent<ThingItemX2>() : nullptr;
  ASSERT_NE(tile, nullptr);
  // The car's own id is the shard's id, and the catalogue entry also gives the sprite that the
  // tile is expected to show.
  const CarInfo& car = catalogue.carInfos[2];
  tile->SetData(ResType::Shard, car.Id(), 2, Mode::simple, false);
  auto* block = g->GetTransform().Find("ShardBlock");
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->GetGameObject()->ActiveSelf());
  // The general icon has to be hidden while the shard block is shown, or the two pictures would
  // lie over each other.
  EXPECT_FALSE(g->GetTransform().Find("Icon")->GetGameObject()->ActiveSelf());
  EXPECT_EQ(block->Find("Icon")->GetGameObject()->GetComponent<engine::Image>()->Sprite(), car.shardIcon);
}

// A block's mode is read in either form the templates write it: its number or its value name.
TEST_F(RewardDisplayTest, BlockModeByNumberOrName) {
  // Without logging the count of warnings at the end could be 0 for the wrong reason.
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture logs;
  const std::pair<engine::Json, Mode> cases[] = {{engine::Json(1), Mode::random},
                                                 {engine::Json("current"), Mode::current},
                                                 {engine::Json("simple"), Mode::simple}};
  for (const auto& [value, mode] : cases) {
    // Each case gets a new block, so a value that was not read cannot pass with the mode of the
    // case before.
    auto* block = engine::GameObject::Create("Block")->AddComponent<Menu::Reward::DynamicX2BlockThings>();
    block->Configure({{"instThingItem", "menu/ThingItemX2"}, {"containetParent", "."}, {"thingType", value}});
    EXPECT_EQ(block->thingType, mode) << value.dump();
  }
  // The mode alone could match by chance if it equals the field's initial value, so the test also
  // asks that no warning names the field.
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, {"thingType"}), 0);
  engine::LaunchOptions::Current().log = false;
}

}  // namespace
