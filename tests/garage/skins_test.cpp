// The workspace's skins list and the new-car popup over the game's registry and their real
// templates: the list's order and locks, the selection pulse, the scroll position, leaving without
// equipping, equipping and reopening, the tutorial's scroll lock, the list built again for each
// car the arrows put on the stand, no equip of what the player does not own, and the tutorial
// template's skin names and paths checked against the list's; the popup's star row, its take and
// two popups in turn.
#include "garage/screens/Skins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "app/GameBoot.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarUpgradeRequests.h"
#include "garage/DataStarsUp.h"
#include "garage/screens/NewcarOpenView.h"
#include "garage/screens/WorkspaceView.h"
#include "support/io/LogCapture.h"
#include "support/menu/MenuFixture.h"
#include "ui/TopPanel.h"

using engine::Json;
using Menu::Workspace::SkinItem;
using Menu::Workspace::Skins;

namespace {

/// The rows of the shipped skin table.
Json BuiltInSkinRows() {
  std::ifstream in(std::string(RACING_ASSETS_DIR) + "/tables/SkinsDatabase.json");
  const Json table = Json::parse(in, nullptr, false);
  return table.is_object() && table.contains("Data") ? table["Data"] : Json::array();
}

TEST(SkinsList, PulseDipsThenRisesAndStays) {
  struct Case {
    float t, scale;
  } cases[] = {{0.f, 1.f}, {0.05f, 0.9f}, {0.1f, 0.8f}, {0.15f, 1.f}, {0.2f, 1.2f}, {0.5f, 1.2f}};
  for (auto& c : cases) EXPECT_NEAR(SkinItem::PulseScale(c.t), c.scale, 1e-5f) << c.t;
}

TEST(SkinsList, ScrollPositionByIndexAndCount) {
  struct Case {
    int index, count;
    float position;
  } cases[] = {{0, 1, 1.f}, {0, 0, 1.f}, {0, 3, 1.f}, {1, 3, 0.5f}, {2, 3, 0.f}, {3, 4, 0.f}, {1, 5, 0.75f}};
  for (auto& c : cases)
    EXPECT_FLOAT_EQ(Skins::ScrollPosition(c.index, c.count), c.position) << c.index << " of " << c.count;
}

class SkinsScreen : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    runtime->EnsureSubsystem<engine::UiSystem>();
    RegisterGameComponents();
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    dm->Init();
    ASSERT_TRUE(catalogue.Load());
    CarDatabase::SetCurrent(&catalogue);
    InstallGameDataModels(&catalogue);
    engine::Templates::Instantiate("menu/Workspace");
    engine::Templates::Instantiate("menu/PopupNewcarOpen");
    MakeManager();
    view = dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace));
    ASSERT_NE(view, nullptr);
    list = view->SkinsList();
    ASSERT_NE(list, nullptr);
    for (auto& c : catalogue.carInfos) c.stars = 0;
    catalogue.GetCarInfoAtId(1)->stars = 1;
    catalogue.GetCarInfoAtId(2)->stars = 1;
    // Car 1 has three skins, the third without a picture; car 2 has none.
    Json rows = Json::array();
    for (int n = 1; n <= 3; ++n) rows.push_back(Json{{"CarID", 1}, {"CarSkin", n}, {"SkinUqID", 100 + n}});
    dm->skinsDatabase->skinsData.clear();
    dm->skinsDatabase->ParseJson(Json{{"Data", rows}});
    Own(Json{{"1", {101, 103}}});
  }
  void TearDown() override {
    CarDatabase::SetCurrent(nullptr);
    MenuFixture::TearDown();
  }
  void Own(const Json& skins) {
    dm->GetDataModel<DataMoney>()->UserCurrencyUpdate(Json{
        {"Silver", 0}, {"Gold", 0}, {"Powder", 0}, {"MarathonPoints", 0}, {"XPCurrent", 0}, {"AvailableSkins", skins}});
  }
  void OpenCar(int carId) {
    auto info = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
    info->clickCarId = carId;
    ui->OpenWindow(Menu::ViewType::Workspace, info, nullptr);
    Frames(2);
  }
  // The list's items as (skin, locked) in display order.
  std::vector<std::pair<int, bool>> Order() const {
    std::vector<std::pair<int, bool>> out;
    for (auto& i : list->Items())
      if (auto* item = i.Get()) out.emplace_back(item->SkinId(), item->IsLocked());
    return out;
  }
  SkinItem* Item(int skin) const {
    for (auto& i : list->Items())
      if (auto* item = i.Get(); item && item->SkinId() == skin) return item;
    return nullptr;
  }
  int Stand() const { return view->CarScene()->ShownSkin(); }
  // The fields of the model's last request.
  template <class M>
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (auto& p : dm->GetDataModel<M>()->ParametrsLoadData()) out.push_back(p.Key + "=" + p.Value);
    return out;
  }
  DataManager* dm = nullptr;
  CarDatabase catalogue;
  WorkspaceView* view = nullptr;
  Skins* list = nullptr;
};

TEST_F(SkinsScreen, OrderOwnedFirstLockedGreyedAndAPictureTheCarLacks) {
  struct Case {
    int carId;
    std::vector<std::pair<int, bool>> order;
  } cases[] = {
      {2, {{0, false}}},                                     // no skin rows: the default look only
      {1, {{0, false}, {1, false}, {3, false}, {2, true}}},  // 1 and 3 owned, 2 locked at the end
  };
  for (auto& c : cases) {
    testio::GameLogCapture logs;
    OpenCar(c.carId);
    view->OpenSkinsContent();
    EXPECT_EQ(Order(), c.order) << "car " << c.carId;
    ASSERT_NE(Item(0), nullptr);
    EXPECT_TRUE(Item(0)->IsSelected()) << "the equipped default look is selected";
    EXPECT_FLOAT_EQ(list->LastScroll(), 1.f);
    if (c.carId == 1) {
      ASSERT_EQ(list->Items().size(), 4u);
      EXPECT_EQ(Item(1)->Picture(), "cars/Car_Ram01_skin1");
      EXPECT_EQ(Item(2)->Picture(), "cars/Car_Ram01_skin2_grey") << "a locked skin shows its grey look";
      EXPECT_EQ(Item(3)->Picture(), "") << "car 1 has no picture of skin 3";
      int lines = 0;
      for (auto& l : logs.Lines()) lines += l.text.find("no picture of skin 3") != std::string::npos;
      EXPECT_EQ(lines, 1);
    }
    view->OpenWorkspaceContent();
    EXPECT_TRUE(list->Items().empty());
    ui->CloseWindow(Menu::ViewType::Workspace, false);
    Frames(2);
  }
}

TEST_F(SkinsScreen, TappingSelectsOwnedSkinsOnlyAndLeavingPutsTheEquippedOneBack) {
  OpenCar(1);
  view->OpenSkinsContent();
  Item(3)->OnSelectBtn();
  EXPECT_EQ(list->SelectedSkin(), 3);
  EXPECT_EQ(Stand(), 3) << "the stand shows the tapped skin at once";
  EXPECT_TRUE(Item(3)->IsSelected());
  EXPECT_FALSE(Item(0)->IsSelected());
  Item(2)->OnSelectBtn();  // locked
  EXPECT_EQ(list->SelectedSkin(), 3);
  EXPECT_EQ(Stand(), 3);
  // The pulse runs over the frames and ends at 1.2.
  Frames(20, 0.02);
  EXPECT_NEAR(Item(3)->CarImageObject()->GetTransform().LocalScale().x, 1.2f, 1e-4f);
  Item(1)->OnSelectBtn();
  EXPECT_NEAR(Item(3)->CarImageObject()->GetTransform().LocalScale().x, 1.f, 1e-4f) << "unselected: back to 1";
  // Back without equipping: the equipped default look returns, nothing is sent.
  view->LeftTopPanelOnClick(view->TopLeftPanel()->GetPanel(Menu::TopPanel::PanelItemType::Back));
  EXPECT_FALSE(view->SkinsShown());
  EXPECT_EQ(Stand(), 0);
  EXPECT_TRUE(Sent<DataSetSkin>().empty());
}

TEST_F(SkinsScreen, ALockedSkinTappedSaysHowItIsGotAndStillSelectsNothing) {
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  // Skin 2 of car 1 is the first pass of campaign level 300's reward; skin 3 is no level's.
  dm->compainsLootOnceDatabase->ClearDB();
  dm->compainsLootOnceDatabase->ParseJson(
      Json{{"Data",
            Json::array(
                {Json{{"CampaignID", 8}, {"Level", 300}, {"Loot", {{{"ID", 18}, {"SubID", 102}, {"Count", 1}}}}},
                 Json{{"CampaignID", 8}, {"Level", 1005}, {"Loot", {{{"ID", 18}, {"SubID", 201}, {"Count", 1}}}}}})}});
  Json rows = Json::array();
  for (int n = 1; n <= 3; ++n) rows.push_back(Json{{"CarID", 1}, {"CarSkin", n}, {"SkinUqID", 100 + n}});
  rows.push_back(Json{{"CarID", 2}, {"CarSkin", 1}, {"SkinUqID", 201}});
  dm->skinsDatabase->skinsData.clear();
  dm->skinsDatabase->ParseJson(Json{{"Data", rows}});
  Own(Json{{"1", {101}}});
  EXPECT_EQ(Skins::HowSkinIsGot(1, 2),
            "Not yours yet: this skin is the reward for passing campaign level 300 for the first time.");
  EXPECT_EQ(Skins::HowSkinIsGot(2, 1),
            "Not yours yet: this skin is the reward for passing heroic level 5 for the first time.");
  EXPECT_EQ(Skins::HowSkinIsGot(1, 3), "Not yours yet: skins are won as rewards of races and events.");

  OpenCar(1);
  view->OpenSkinsContent();
  auto* note = view->GetGameObject()->GetTransform().Find("UI/Skins/LockedNote");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->GetGameObject()->ActiveInHierarchy()) << "nothing to say before a tap";
  Item(2)->OnSelectBtn();
  EXPECT_TRUE(note->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(list->LockedNote(), Skins::HowSkinIsGot(1, 2));
  EXPECT_EQ(list->SelectedSkin(), 0) << "a locked skin is still not selected";
  EXPECT_EQ(Stand(), 0);
  // An owned skin tapped next: the note goes; so it does when the list closes.
  Item(1)->OnSelectBtn();
  EXPECT_EQ(list->LockedNote(), "");
  Item(3)->OnSelectBtn();
  EXPECT_NE(list->LockedNote(), "");
  view->LeftTopPanelOnClick(view->TopLeftPanel()->GetPanel(Menu::TopPanel::PanelItemType::Back));
  EXPECT_EQ(list->LockedNote(), "");
}

TEST_F(SkinsScreen, EquipSendsAndShowsTheCheckAtOnceAndTheCarDecidesAfterwards) {
  OpenCar(1);
  view->OpenSkinsContent();
  view->LockSkinsScroll();
  EXPECT_FALSE(list->ScrollView()->Vertical()) << "the tutorial's lock";
  Item(3)->OnSelectBtn();
  list->OnEquipClick();
  EXPECT_TRUE(list->ScrollView()->Vertical()) << "equipping frees the scroll";
  EXPECT_FALSE(view->SkinsShown()) << "back to the upgrade block";
  EXPECT_EQ(Stand(), 3);
  EXPECT_EQ(Sent<DataSetSkin>(), (std::vector<std::string>{"CarID=1", "SkinUqID=3"}));
  // Reopened before the answer: the check mark is on skin 3, which is selected and scrolled to.
  view->OpenSkinsContent();
  EXPECT_TRUE(Item(3)->IsEquiped());
  EXPECT_FALSE(Item(0)->IsEquiped());
  EXPECT_TRUE(Item(3)->IsSelected());
  EXPECT_FLOAT_EQ(list->LastScroll(), Skins::ScrollPosition(2, 4));
  view->OpenWorkspaceContent();
  // Stepping to another car and back takes the car's own equipped skin again (no answer yet: 0).
  view->ClickArrow(1);
  view->ClickArrow(-1);
  ASSERT_EQ(view->Car()->Id(), 1);
  EXPECT_EQ(list->EquipedSkin(), 0);
  EXPECT_EQ(Stand(), 0);
}

TEST_F(SkinsScreen, TheShownListIsBuiltAgainForEachCarTheArrowsPutOnTheStand) {
  // Car 2 has two skins of its own, the first owned; car 3, not the player's, has one.
  Json rows = Json::array();
  for (int n = 1; n <= 3; ++n) rows.push_back(Json{{"CarID", 1}, {"CarSkin", n}, {"SkinUqID", 100 + n}});
  rows.push_back(Json{{"CarID", 2}, {"CarSkin", 1}, {"SkinUqID", 201}});
  rows.push_back(Json{{"CarID", 2}, {"CarSkin", 2}, {"SkinUqID", 202}});
  rows.push_back(Json{{"CarID", 3}, {"CarSkin", 1}, {"SkinUqID", 301}});
  dm->skinsDatabase->skinsData.clear();
  dm->skinsDatabase->ParseJson(Json{{"Data", rows}});
  Own(Json{{"1", {101, 103}}, {"2", {201}}});
  catalogue.GetCarInfoAtId(2)->unicSkinPuted = 1;
  // The list as it must be for a car: the default look, then the owned skins, then the locked.
  auto expected = [&](int carId) {
    std::map<int, std::vector<std::pair<int, bool>>> lists{{1, {{0, false}, {1, false}, {3, false}, {2, true}}},
                                                           {2, {{0, false}, {1, false}, {2, true}}},
                                                           {3, {{0, false}, {1, true}}}};
    return lists.count(carId) ? lists[carId] : std::vector<std::pair<int, bool>>{{0, false}};
  };
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    CarInfo* car = view->Car();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(view->SkinsShown());
    EXPECT_EQ(list->Car(), car) << "the list is built for the car on the stand";
    EXPECT_EQ(Order(), expected(car->Id())) << "car " << car->Id();
    for (auto& i : list->Items()) {
      SkinItem* item = i.Get();
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->TutorialReport(), Skins::SkinReport(car->Id(), item->SkinId(), Skins::SkinAction::Selected));
      EXPECT_EQ(item->IsEquiped(), item->SkinId() == car->unicSkinPuted) << "skin " << item->SkinId();
      EXPECT_EQ(item->IsSelected(), item->SkinId() == car->unicSkinPuted) << "skin " << item->SkinId();
      const std::string picture =
          item->SkinId() == 0 ? car->DefaultIcon() : car->GetSkinById(item->SkinId()).value_or("");
      if (!picture.empty()) {
        EXPECT_EQ(item->Picture(), picture + (item->IsLocked() ? "_grey" : ""));
      }
    }
    EXPECT_EQ(list->SelectedSkin(), car->unicSkinPuted);
    EXPECT_EQ(list->EquipedSkin(), car->unicSkinPuted);
    EXPECT_EQ(Stand(), car->unicSkinPuted) << "the stand wears the car's own skin";
    EXPECT_EQ(list->LockedNote(), "") << "no note of the car before";
    EXPECT_FALSE(list->ScrollView()->Vertical()) << "the tutorial's lock stays";
    EXPECT_FLOAT_EQ(list->LastScroll(), 1.f) << "at the top, as the lock has it";
    EXPECT_EQ(list->StateJson()["equipButton"], car->stars > 0) << "equip only on a car the player owns";
    EXPECT_EQ(list->StateJson()["car"], car->Id());
  };
  OpenCar(1);
  view->OpenSkinsContent();
  view->LockSkinsScroll();
  Item(3)->OnSelectBtn();
  Item(2)->OnSelectBtn();  // locked: its note shows
  ASSERT_NE(list->LockedNote(), "");
  const std::vector<int32_t> ids = view->CarIds();
  const long at1 = std::find(ids.begin(), ids.end(), 1) - ids.begin();
  const long at2 = std::find(ids.begin(), ids.end(), 2) - ids.begin();
  ASSERT_LT(at2, static_cast<long>(ids.size()));
  // Towards car 2, step by step, then on to the end of the list and back to car 1.
  const int towards2 = at2 > at1 ? 1 : -1;
  while (view->Car()->Id() != 2) {
    view->ClickArrow(towards2);
    check("towards car 2");
    if (HasFailure()) return;
  }
  Item(0)->OnSelectBtn();
  while (view->Car()->Id() != ids.back()) {
    view->ClickArrow(1);
    check("towards the last car");
    if (HasFailure()) return;
  }
  while (view->Car()->Id() != 1) {
    view->ClickArrow(-1);
    check("back to car 1");
    if (HasFailure()) return;
  }
  // Closed and opened again on car 1: as before, the lock gone with the close.
  view->OpenWorkspaceContent();
  EXPECT_TRUE(list->Items().empty());
  view->OpenSkinsContent();
  EXPECT_EQ(Order(), expected(1));
  EXPECT_TRUE(list->ScrollView()->Vertical());
  // The upgrade block shown: an arrow builds no list.
  view->OpenWorkspaceContent();
  view->ClickArrow(towards2);
  EXPECT_TRUE(list->Items().empty());
  EXPECT_FALSE(list->IsOpen());
}

TEST_F(SkinsScreen, NoEquipIsSentForACarOrASkinThePlayerDoesNotOwn) {
  // Car 3 is not the player's: its list has no equip button, and an equip sends nothing.
  Json rows = Json::array();
  for (int n = 1; n <= 3; ++n) rows.push_back(Json{{"CarID", 1}, {"CarSkin", n}, {"SkinUqID", 100 + n}});
  rows.push_back(Json{{"CarID", 3}, {"CarSkin", 1}, {"SkinUqID", 301}});
  dm->skinsDatabase->skinsData.clear();
  dm->skinsDatabase->ParseJson(Json{{"Data", rows}});
  Own(Json{{"1", {101, 103}}});
  OpenCar(3);
  view->OpenSkinsContent();
  EXPECT_EQ(list->StateJson()["equipButton"], false);
  EXPECT_FALSE(list->CanEquip(0));
  list->OnEquipClick();
  EXPECT_TRUE(Sent<DataSetSkin>().empty());
  EXPECT_TRUE(view->SkinsShown()) << "nothing happens";
  view->OpenWorkspaceContent();
  ui->CloseWindow(Menu::ViewType::Workspace, false);
  Frames(2);
  // Car 1's own: its owned looks can be equipped, its locked skin and another car's number not.
  OpenCar(1);
  view->OpenSkinsContent();
  EXPECT_EQ(list->StateJson()["equipButton"], true);
  EXPECT_TRUE(list->CanEquip(0));
  EXPECT_TRUE(list->CanEquip(3));
  EXPECT_FALSE(list->CanEquip(2)) << "locked";
  EXPECT_FALSE(list->CanEquip(7)) << "no such skin";
}

// One source for the tutorial's skin names: the template tools/content/author_tutorial.py writes
// waits in its skins stage for the names the list reports, and its arrows follow the paths of the
// list's items and of the stand's car.
TEST_F(SkinsScreen, TheTutorialsSkinStageWaitsForTheListsOwnNamesAndPaths) {
  std::ifstream in(std::string(RACING_ASSETS_DIR) + "/templates/tutorial/SkinTutorialCanv.json");
  const Json canvas = Json::parse(in, nullptr, false);
  ASSERT_TRUE(canvas.is_object());
  const Json* stage = nullptr;
  for (auto& c : canvas["children"])
    if (c.value("name", "") == "Stage6") stage = &c;
  ASSERT_NE(stage, nullptr);
  // The stage's car and skin, as its restore names them.
  int carId = -1, skin = -1;
  std::map<std::string, std::vector<std::string>> reportedBy;
  std::vector<Json> pointers;
  std::function<void(const Json&)> walk = [&](const Json& node) {
    for (auto& comp : node.value("components", Json::array())) {
      if (comp.value("type", "") == "WornSkinStageRestore") {
        carId = comp.value("carId", -1);
        skin = comp.value("skin", -1);
      }
      if (comp.contains("reportedBy"))
        reportedBy[node.value("name", "")] = comp["reportedBy"].get<std::vector<std::string>>();
      if (comp.value("type", "") == "Menu::Tutorial::PointAt") pointers.push_back(comp);
    }
    for (auto& c : node.value("children", Json::array())) walk(c);
  };
  walk(*stage);
  ASSERT_GT(carId, 0);
  ASSERT_GT(skin, 0);
  EXPECT_EQ(reportedBy["SelectSkin"],
            std::vector<std::string>{Skins::SkinReport(carId, skin, Skins::SkinAction::Selected)});
  EXPECT_EQ(reportedBy["EquipSkin"],
            std::vector<std::string>{Skins::SkinReport(carId, skin, Skins::SkinAction::Equipped)});

  // The list on the stage's car, with the stage's skin owned.
  Json rows = Json::array();
  for (auto& r : BuiltInSkinRows()) rows.push_back(r);
  dm->skinsDatabase->skinsData.clear();
  dm->skinsDatabase->ParseJson(Json{{"Data", rows}});
  int unique = -1;
  for (auto& r : rows)
    if (r["CarID"] == carId && r["CarSkin"] == skin) unique = r["SkinUqID"].get<int>();
  ASSERT_GT(unique, 0) << "the shipped skin table has skin " << skin << " of car " << carId;
  Own(Json{{std::to_string(carId), {unique}}});
  catalogue.GetCarInfoAtId(carId)->stars = 1;
  // The menu scene names the workspace "Workspace"; this one is a copy of its template.
  view->GetGameObject()->SetName("Workspace");
  OpenCar(carId);
  view->OpenSkinsContent();
  // Every path the stage's arrows stand on or wait for, as the list and the stand now show them.
  std::vector<std::string> itemPaths, whilePaths;
  for (auto& p : pointers) {
    for (auto& t : p.value("targets", Json::array()))
      if (t.get<std::string>().find("/Skins/List/") != std::string::npos) itemPaths.push_back(t.get<std::string>());
    const Json w = p.value("while", Json());
    for (auto& path : w.is_array() ? w : Json::array({w}))
      if (path.is_string()) whilePaths.push_back(path.get<std::string>());
  }
  ASSERT_FALSE(itemPaths.empty()) << "the stage's arrow on the new skin";
  ASSERT_FALSE(whilePaths.empty());
  for (const std::string& path : itemPaths) {
    engine::GameObject* found = engine::FindShown(path);
    SkinItem* item = found ? found->GetComponent<SkinItem>() : nullptr;
    ASSERT_NE(item, nullptr) << path;
    EXPECT_EQ(item->SkinId(), skin) << path;
    EXPECT_FALSE(item->IsLocked());
    EXPECT_EQ(item->TutorialReport(), reportedBy["SelectSkin"].front())
        << "the tile the arrow is on reports the step's name";
  }
  // Selected, every condition holds: the stage's car on the stand, its skin's glow.
  Item(skin)->OnSelectBtn();
  for (const std::string& path : whilePaths) EXPECT_NE(engine::FindShown(path), nullptr) << path;
  // Another car on the stand (whose skin of that number the player owns and has selected): the
  // stand's condition fails, so no arrow of the stage stands on that car's list.
  const std::vector<int32_t> ids = view->CarIds();
  const long at = std::find(ids.begin(), ids.end(), carId) - ids.begin();
  ASSERT_LT(at, static_cast<long>(ids.size()));
  const int direction = at + 1 < static_cast<long>(ids.size()) ? 1 : -1;
  CarInfo* other = catalogue.GetCarInfoAtId(ids[static_cast<size_t>(at + direction)]);
  ASSERT_NE(other, nullptr);
  int otherUnique = -1;
  for (auto& r : rows)
    if (r["CarID"] == other->Id() && r["CarSkin"] == skin) otherUnique = r["SkinUqID"].get<int>();
  Own(Json{{std::to_string(carId), {unique}}, {std::to_string(other->Id()), {otherUnique}}});
  other->stars = 1;
  other->unicSkinPuted = skin;
  view->ClickArrow(direction);
  ASSERT_EQ(view->Car(), other);
  ASSERT_NE(Item(skin), nullptr);
  EXPECT_TRUE(Item(skin)->IsSelected()) << "the other car's skin of that number, selected";
  bool allShown = true;
  for (const std::string& path : whilePaths) allShown = allShown && engine::FindShown(path);
  EXPECT_FALSE(allShown) << "an arrow of the stage would stand on another car's list";
}

// ---------------------------------------------------------------- the new-car popup

class NewCarPopup : public SkinsScreen {
 protected:
  NewcarOpenView* Popup() const {
    return dynamic_cast<NewcarOpenView*>(ui->GetViewController(Menu::ViewType::PopupNewcarOpen));
  }
  void Offer(int carId, int stars) {
    auto info = std::make_shared<Menu::NewCar::NewCarOpenInfo>();
    info->carId = carId;
    info->starsToOpen = stars;
    ui->OpenWindow(Menu::ViewType::PopupNewcarOpen, info, nullptr);
    Frames(40);  // the popup queue opens it at its next beat
  }
  int Filled() const {
    int n = 0;
    for (int i = 0; i < 8; ++i) n += Active("Panel/Stars/Row/Star" + std::to_string(i) + "/Fill");
    return n;
  }
  int Frames8() const {
    int n = 0;
    for (int i = 0; i < 8; ++i) n += Active("Panel/Stars/Row/Star" + std::to_string(i));
    return n;
  }
  bool Active(const std::string& path) const {
    auto* g = engine::FindRelative(*Popup()->GetGameObject(), path);
    return g && g->ActiveInHierarchy();
  }
  std::string Text(const std::string& path) const {
    auto* g = engine::FindRelative(*Popup()->GetGameObject(), path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
};

TEST_F(NewCarPopup, StarRowAtLeastOneFilledOfTheCarsMaximum) {
  // Car 5 is of tier 3: five stars at most.
  struct Case {
    int stars, filled;
    std::string count;
  } cases[] = {{0, 1, "1/5"}, {2, 2, "2/5"}, {5, 5, "5/5"}};
  for (auto& c : cases) {
    Offer(5, c.stars);
    ASSERT_TRUE(Popup()->IsOpened());
    EXPECT_EQ(Frames8(), 5);
    EXPECT_EQ(Filled(), c.filled) << c.stars;
    EXPECT_EQ(Text("Panel/Stars/Count"), c.count);
    EXPECT_FALSE(Active("Panel/WorkspaceButton"));
    ui->CloseWindow(Menu::ViewType::PopupNewcarOpen, false);
    Frames(40);
  }
}

TEST_F(NewCarPopup, TwoCarsTwoPopupsEachTakeSendsItsOwnCarAndARefusalClosesAllTheSame) {
  Offer(5, 2);
  Offer(6, 3);
  NewcarOpenView* popup = Popup();
  ASSERT_TRUE(popup->IsOpened());
  EXPECT_EQ(popup->Car()->Id(), 5);
  EXPECT_EQ(Text("Panel/Class"), "Sand");  // no language table here: the class's own name shows
  popup->TakeClick();
  EXPECT_EQ(Sent<DataStarsUp>(), std::vector<std::string>{"CarID=5"});
  popup->TakeClick();  // locked until the answer
  EXPECT_EQ(Sent<DataStarsUp>(), std::vector<std::string>{"CarID=5"});
  popup->TakeCallback(dm->GetDataModel<DataStarsUp>());  // refused: no "Car" came
  Frames(30);
  ASSERT_TRUE(popup->IsOpened()) << "the queued popup of the second car";
  EXPECT_EQ(popup->Car()->Id(), 6);
  EXPECT_EQ(Text("Panel/Class"), "Swamp");
  EXPECT_EQ(Filled(), 3);
  popup->TakeClick();
  EXPECT_EQ(Sent<DataStarsUp>(), std::vector<std::string>{"CarID=6"});
  popup->TakeCallback(dm->GetDataModel<DataStarsUp>());
  Frames(30);
  EXPECT_FALSE(popup->IsOpened());
}

TEST_F(NewCarPopup, AnOpenInfoOfAnotherKindOffersNothingAndTakeJustCloses) {
  ui->OpenWindow(Menu::ViewType::PopupNewcarOpen, std::make_shared<menutest::TagInfo>(1), nullptr);
  Frames(40);
  ASSERT_TRUE(Popup()->IsOpened());
  EXPECT_EQ(Popup()->Car(), nullptr);
  Popup()->TakeClick();
  Frames(30);
  EXPECT_FALSE(Popup()->IsOpened());
  EXPECT_TRUE(Sent<DataStarsUp>().empty());
}

}  // namespace
