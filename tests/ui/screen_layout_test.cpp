// The shipped screens' layouts, in every shipped language: on each screen every text that shows
// something fits its box (shrunk no further than its floor), no two such texts overlap, no two
// buttons overlap (a tile half under a tab bar takes the tab's taps), nothing lies partly under
// a tab bar, unless one lies inside the other, and what a row or column lays out (a card's reward
// tiles) lies inside it. Two passes:
//  - every interface template as authored, only its layout and drawing parts built, on the
//    1280x720 canvas the menu and the race use, its texts in the language: what the template
//    itself places;
//  - the menu's views and popups as they open over the game's own models, with their lists and
//    labels filled in, for a player with a long nickname: what a player sees.
// An overlap that is right (two labels of which only one ever shows, a badge on its button...) is
// listed below with the reason; anything else fails with the two objects' paths.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Localizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/screens/WorkspaceView.h"
#include "modes/events/EventsView.h"
#include "modes/lootsearch/SearchLootView.h"
#include "net/WebRequest.h"
#include "support/core/StartupFixture.h"
#include "support/menu/GameMenuFixture.h"
#include "support/ui/LayoutCheck.h"
#include "ui/BaseView.h"
#include "ui/NewCarOpenInfo.h"
#include "ui/ParentView.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

using layouttest::Allowed;
using layouttest::Checker;

// ------------------------------------------------------------------ templates as authored

// Overlaps that are right in the templates as authored, with the reason.
const std::vector<Allowed> kTemplateAllowed = {
    {"*", "Dim", "",
     "a popup's full-screen backdrop: a tap beside the panel closes it, and the panel's buttons lie over it"},
    {"menu/PopupAdsReward", "Panel/Wait", "Panel/WatchButton",
     "one at a time: the wait line until an ad is ready, then the watch button in its place"},
    {"menu/PopupNewcarOpen", "Panel/TakeButton", "Panel/WorkspaceButton",
     "one at a time: the take button, then the workshop link in its place once the car is taken"},
    {"menu/Tournament", "Timer/StartCaption", "Timer/EndCaption",
     "one at a time: the caption before the tournament starts, or the one until it ends"},
    {"race/Windows/MarathoneCanv", "Panel/TitleStart", "Panel/TitleFinish",
     "one at a time: the level's title at the start, the finish title after the race"},
    {"race/Windows/MarathoneCanv", "Panel/StartButton", "Panel/Second/NextButton",
     "one at a time: the start button before the race, the next button after it"},
    {"menu/PopupGiftCode", "Panel/CodeStage/OkButton", "Panel/CodeStage/OkButtonOff",
     "one at a time: the greyed button until a code is typed, then the live one in its place"},
    {"menu/PopupHalloween", "Panel/Offer/Car", "Panel/Offer/Chest",
     "one at a time: the day's car offer on days 1 to 6, the chest on day 7"},
};

// The engine's layout and drawing parts: what places and draws a template's objects. The game's
// own components (which fill the screens in) are left out of the authored pass.
bool IsLayoutPart(const std::string& type) {
  static const std::set<std::string> kParts = {"RectTransform",
                                               "Canvas",
                                               "CanvasScaler",
                                               "CanvasGroup",
                                               "Image",
                                               "Text",
                                               "Button",
                                               "Toggle",
                                               "Slider",
                                               "InputField",
                                               "ScrollRect",
                                               "HorizontalLayoutGroup",
                                               "VerticalLayoutGroup",
                                               "GridLayoutGroup",
                                               "LayoutElement",
                                               "ContentSizeFitter",
                                               "Mask",
                                               "RectMask2D"};
  return kParts.count(type) > 0;
}

bool IsTextKind(const std::string& type) {
  return type == "LocalUIText" || type == "KFormatIntText" || type == "SpacesFormatIntText" ||
         type == "DotFormatIntText";
}

// A template's text as a player reads it in the language: a key (of a localised label, or of a
// plain one that its screen looks up) gives its text.
std::string Shown(const std::string& text, Localizer::Lang lang) {
  const std::string local = Localizer::GetTextLocalize(text, lang);
  return local.empty() ? text : local;
}

// The tree with every nested template written out and only the layout and drawing parts kept,
// its texts in the language.
engine::Json Authored(const engine::Json& node, Localizer::Lang lang, int depth = 0) {
  engine::Json out = engine::Json::object();
  if (depth > 32) return out;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    auto inner = engine::Templates::LoadJson("templates/" + it->get<std::string>() + ".json");
    if (inner) out = Authored(*inner, lang, depth + 1);
  }
  for (auto& [k, v] : node.items())
    if (k != "template" && k != "components" && k != "children") out[k] = v;
  if (!out.contains("components")) out["components"] = engine::Json::array();
  if (!out.contains("children")) out["children"] = engine::Json::array();
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (auto& c : *it) {
      if (!c.is_object()) continue;
      const std::string type = c.value("type", "");
      if (IsLayoutPart(type) || IsTextKind(type)) {
        // The game's texts (localised, number formats) lay out as plain texts.
        engine::Json part = c;
        if (IsTextKind(type)) part["type"] = "Text";
        if (part["type"] == "Text" && part.contains("text") && part["text"].is_string())
          part["text"] = Shown(part["text"].get<std::string>(), lang);
        out["components"].push_back(part);
      }
    }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (auto& ch : *it) out["children"].push_back(Authored(ch, lang, depth + 1));
  return out;
}

bool HasRect(const engine::Json& node) {
  if (auto it = node.find("components"); it != node.end())
    for (auto& c : *it)
      if (c.value("type", "") == "RectTransform") return true;
  if (auto it = node.find("children"); it != node.end())
    for (auto& ch : *it)
      if (HasRect(ch)) return true;
  return false;
}

bool HasCanvas(const engine::Json& node) {
  for (auto& c : node["components"])
    if (c.value("type", "") == "Canvas") return true;
  return false;
}

// The 1280x720 canvas the menu and the race lay out on, for a tree without a canvas of its own.
engine::GameObject* CanvasFor(const engine::Json& tree) {
  if (HasCanvas(tree)) return nullptr;
  return engine::Templates::Build({{"name", "Screen"},
                                   {"components",
                                    {{{"type", "RectTransform"}},
                                     {{"type", "Canvas"}},
                                     {{"type", "CanvasScaler"},
                                      {"uiScaleMode", "ScaleWithScreenSize"},
                                      {"referenceResolution", {1280, 720}},
                                      {"matchWidthOrHeight", 0.5}}}}});
}

// The shipped interface templates: the menu's, the race's, the loader's, the overlay's and the
// tutorials' (the developer build's own templates are not shipped).
std::vector<std::string> InterfaceTemplates() {
  std::vector<std::string> out;
  const fs::path root = fs::path(RACING_SOURCE_DIR) / "assets" / "templates";
  for (const char* folder : {"loader", "menu", "overlay", "race", "tutorial"})
    for (auto& e : fs::recursive_directory_iterator(root / folder))
      if (e.path().extension() == ".json") {
        auto rel = fs::relative(e.path(), root).replace_extension().generic_string();
        out.push_back(rel);
      }
  std::sort(out.begin(), out.end());
  return out;
}

// ------------------------------------------------------------------ views as they open

// Overlaps that are right on the views as they open, with the reason.
const std::vector<Allowed> kViewAllowed = {
    {"*", "Dim", "",
     "a popup's full-screen backdrop: a tap beside the panel closes it, and the panel's buttons lie over it"},
};

class ScreenLayoutTest : public menutest::GameMenuFixture, public testing::WithParamInterface<Localizer::Lang> {};

std::string LangLabel(const testing::TestParamInfo<Localizer::Lang>& info) { return Localizer::LangName(info.param); }

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ScreenLayoutTest, testing::ValuesIn(kGameLanguages), LangLabel);

// Each screen is drawn as it was checked, to look at beside the check's findings.
fs::path ShotsDir() {
  return fs::path(std::getenv("RACING_TEST_TMP") ? std::getenv("RACING_TEST_TMP") : "/tmp") / "layout";
}

std::string FileName(std::string label) {
  std::replace_if(
      label.begin(), label.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return label;
}

TEST_P(ScreenLayoutTest, EveryInterfaceTemplateAsAuthored) {
  const Localizer::Lang lang = GetParam();
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  Checker checker(kTemplateAllowed);
  auto& renderer = engine::Renderer::Install(*rt);
  const fs::path shots = ShotsDir() / "authored" / Localizer::LangName(lang);
  fs::create_directories(shots);
  const auto templates = InterfaceTemplates();
  ASSERT_GT(templates.size(), 50u);
  int checked = 0;
  for (const auto& path : templates) {
    auto doc = engine::Templates::LoadJson("templates/" + path + ".json");
    ASSERT_TRUE(doc) << path;
    engine::Json tree = Authored(*doc, lang);
    if (!HasRect(tree)) continue;  // not laid out on a canvas
    tree["active"] = true;         // views and popups are authored hidden until they open
    engine::GameObject* screen = CanvasFor(tree);
    auto* root = engine::Templates::Build(tree, screen ? &screen->GetTransform() : nullptr);
    ASSERT_NE(root, nullptr) << path;
    Frames(2);
    checker.Check(path, root);
    EXPECT_TRUE(renderer.SaveScreenshot((shots / (FileName(path) + ".png")).string()));
    engine::GameObject::DestroyImmediate(screen ? screen : root);
    ++checked;
  }
  // The check saw the screens' contents (a template pass that built nothing would pass silently).
  EXPECT_GT(checked, 50);
  EXPECT_GT(checker.SeenTexts(), 250u);
  EXPECT_GT(checker.SeenButtons(), 150u);
  EXPECT_GT(checker.SeenGroups(), 30u);
  checker.ReportUnused();
}

// Every badge of the templates as authored, switched on, beside the caption of the control it marks
// in English and in German (its longest shipped language for most captions).
TEST_F(ScreenLayoutTest, EveryBadgeSitsBesideItsCaption) {
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  const std::vector<Allowed> none;
  Checker checker(none);
  engine::Renderer::Install(*rt);
  for (Localizer::Lang lang : {Localizer::Lang::EN, Localizer::Lang::DE})
    for (const auto& path : InterfaceTemplates()) {
      auto doc = engine::Templates::LoadJson("templates/" + path + ".json");
      ASSERT_TRUE(doc) << path;
      engine::Json tree = Authored(*doc, lang);
      if (!HasRect(tree)) continue;
      tree["active"] = true;
      engine::GameObject* screen = CanvasFor(tree);
      auto* root = engine::Templates::Build(tree, screen ? &screen->GetTransform() : nullptr);
      ASSERT_NE(root, nullptr) << path;
      layouttest::ShowBadges(root);
      Frames(2);
      checker.CheckBadges(std::string(lang == Localizer::Lang::EN ? "en " : "de ") + path, root);
      engine::GameObject::DestroyImmediate(screen ? screen : root);
    }
  EXPECT_GT(checker.SeenBadges(), 80u);
}

// The badge check itself: a badge over a caption's letters fails, one on the corner beside a short
// caption passes, as does one over the empty end of a wide caption box.
TEST_F(ScreenLayoutTest, TheBadgeCheckTellsACoveredCaptionFromOneBeside) {
  const std::vector<Allowed> none;
  engine::Renderer::Install(*rt);
  auto build = [&](float badgeX, const char* caption) {
    engine::Json tree = engine::Json::parse(R"({"name": "Screen", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]}],
      "children": [{"name": "Button", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [300, 60]},
          {"type": "Image", "color": "#1565C0"}, {"type": "Button"}],
        "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "", "fontSize": 30, "alignment": "MiddleCenter"}]},
          {"name": "RedAlert", "active": false, "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [24, 24]},
            {"type": "Image", "color": "#E53935"}]}]}]})");
    tree["children"][0]["children"][0]["components"][1]["text"] = caption;
    tree["children"][0]["children"][1]["components"][0]["anchoredPosition"] = {badgeX, 0};
    auto* root = engine::Templates::Build(tree);
    layouttest::ShowBadges(root);
    Frames(2);
    return root;
  };
  {
    Checker checker(none);
    auto* root = build(0, "Achievements");
    EXPECT_NONFATAL_FAILURE(checker.Check("covered", root), "covers the letters of Button/Label");
    EXPECT_EQ(checker.SeenBadges(), 1u);
    engine::GameObject::DestroyImmediate(root);
  }
  {
    Checker checker(none);
    auto* root = build(138, "Mail");
    checker.Check("beside", root);
    EXPECT_EQ(checker.SeenBadges(), 1u);
    engine::GameObject::DestroyImmediate(root);
  }
}

// A menu view or popup as a player meets it: how it is opened, and what only some of its states
// show.
struct ViewCase {
  std::string label;
  Menu::ViewType type;
  std::function<OpenInfoPtr(const CarDatabase&)> info;
  std::function<void(engine::GameObject&)> show;
};

void Tap(engine::GameObject& root, const std::string& path) {
  auto* t = root.GetTransform().Find(path);
  ASSERT_NE(t, nullptr) << path;
  auto* button = t->GetGameObject()->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << path;
  button->onClick.Invoke();
}

// A reward of every common kind, as chests and reward popups show it.
Menu::LootPtr Reward() {
  auto loot = std::make_shared<Menu::Loot>();
  for (auto [kind, count] :
       {std::pair{Menu::ResType::Silver, 2500}, {Menu::ResType::Gold, 30}, {Menu::ResType::Powder, 4}}) {
    auto e = std::make_shared<Menu::LootElement>();
    e->resType = kind;
    e->elCount = count;
    loot->AddRes(e);
  }
  return loot;
}

// What the scripted server answers besides "{}": the player's events (event 13 running, its first
// two levels won) and a loot search that finds the sought shards in every kind of place.
testnet::Reply ServerAnswers(const WebRequest& r) {
  const std::string path = UrlPath(r.url);
  const int64_t now = 1'700'000'000;
  if (path == "/userdata/events") {
    engine::Json event = {
        {"ID", 13},
        {"TimeStart", now - 3600},
        {"TimeEnd", now + 5 * 3600},
        {"HeroicData", {{"TriesLeft", 2}, {"BuysToday", 0}, {"ResetTime", now + 3600}}},
        {"Levels", {{{"ID", 1}, {"UserStars", 2}}, {{"ID", 2}, {"UserStars", 2}}, {{"ID", 3}, {"UserStars", 0}}}}};
    return testnet::Reply::Ok(engine::Json{{"Events", {{{"Location", 1}, {"Data", {event}}}}}}.dump());
  }
  if (path == "/data/searchres") {
    engine::Json offers = engine::Json::array();
    for (auto [id, money, amount] : {std::tuple{"shards_snow_range", "Gold", 30},
                                     {"shards_sand", "Gold", 25},
                                     {"shards_sport_range", "Gold", 20},
                                     {"daily_ingr", "Silver", 300}})
      offers.push_back({{"MP",
                         {{"MarketID", id},
                          {"Price", {{"MoneyType", money}, {"Amount", amount}}},
                          {"Options", {{"Count", 1}, {"NextAvailable", now + 5 * 3600 + 1234}}}}}});
    engine::Json shards = {{{"ID", 1}, {"SubID", 2}, {"Count", 5}}, {{"ID", 0}, {"SubID", 9}, {"Count", 2}}};
    engine::Json data = {{{"Source", "Market"}, {"Loot", offers}},
                         {{"Source", "Campaign"}, {"TypeID", 8}, {"Level", 3}, {"Loot", shards}},
                         {{"Source", "Campaign"}, {"TypeID", 8}, {"Level", 1002}, {"Loot", shards}},
                         {{"Source", "Events"}, {"TypeID", 13}, {"Level", 3}}};
    return testnet::Reply::Ok(engine::Json{{"Data", data}}.dump());
  }
  return path.find("_gzip") != std::string::npos ? testnet::Reply::Gz("{}") : testnet::Reply::Ok("{}");
}

std::vector<ViewCase> MenuViews() {
  using V = Menu::ViewType;
  std::vector<ViewCase> cases = {
      // A new player's level: the lobby's mode tiles are locked and show their opening level.
      {"Lobby", V::Lobby, {}, {}},
      {"Lobby's game page", V::Lobby, {}, [](engine::GameObject& g) { Tap(g, "Tabs/GameTab"); }},
      {"Lobby's rivals page", V::Lobby, {}, [](engine::GameObject& g) { Tap(g, "Tabs/PVPTab"); }},
      // The fuel counter's refill timer shows below it while the tank is not full.
      {"Garage",
       V::Garage,
       {},
       [](engine::GameObject& garage) {
         auto* timer = garage.GetTransform().Find("CurrencyBar/FuelCounter/Timer");
         ASSERT_NE(timer, nullptr);
         timer->GetGameObject()->SetActive(true);
         timer->Find("Label")->GetGameObject()->GetComponent<engine::Text>()->SetText("4:59");
       }},
      {"Workspace",
       V::Workspace,
       [](const CarDatabase& cars) {
         auto info = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
         info->clickCarId = cars.carInfos[0].Id();
         return info;
       },
       {}},
  };
  // The screens and popups that open on their own (lists from the stand-in's empty answers).
  for (V type : {V::Compaingns,
                 V::Events,
                 V::Shop,
                 V::Friends,
                 V::Mail,
                 V::Achievement,
                 V::Marathon,
                 V::SelectCar,
                 V::AutoRace,
                 V::WinReward,
                 V::LooseReward,
                 V::PopupAdsReward,
                 V::PopupLevelUp,
                 V::PopupFuelEmpty,
                 V::PopupShopSmallBunner,
                 V::PopupFuelChestReward,
                 V::PopupSoftDownloadNewVersion,
                 V::PopupPossibleReward,
                 V::PopupInfo,
                 V::PopupConfirmation})
    cases.push_back({Menu::ToString(type), type, {}, {}});
  // The popups that show what their opener hands them.
  cases.push_back({"PopupNewcarOpen",
                   V::PopupNewcarOpen,
                   [](const CarDatabase& cars) {
                     auto info = std::make_shared<Menu::NewCar::NewCarOpenInfo>();
                     info->carId = cars.carInfos[1].Id();
                     info->starsToOpen = 2;
                     return info;
                   },
                   {}});
  cases.push_back({"PopupChestOpen",
                   V::PopupChestOpen,
                   [](const CarDatabase&) {
                     auto info = std::make_shared<PopupChestOpenInfo>();
                     info->loot = Reward();
                     return info;
                   },
                   {}});
  cases.push_back({"PopupReward",
                   V::PopupReward,
                   [](const CarDatabase&) {
                     auto info = std::make_shared<PopupRewardOpenInfo>();
                     info->title = "Reward";
                     info->loot = Reward();
                     info->isTakePossible = true;
                     return info;
                   },
                   {}});
  // The loot search with a row of every kind the stand-in sends (below): the offers of every kind
  // ("5-50 shards" beside its timer), campaign levels and an event.
  cases.push_back({"SearchLoot",
                   V::SearchLoot,
                   [](const CarDatabase&) {
                     auto info = std::make_shared<Menu::SearchLoot::SearchLootOpenInfo>();
                     info->searchLootElement.resType = Menu::ResType::Shard;
                     info->searchLootElement.elId = 2;
                     info->searchLootElement.elCount = 30;
                     info->carId = 2;
                     return info;
                   },
                   {}});
  // The level page of the event whose last level pays three rewards.
  cases.push_back({"Events' levels",
                   V::Events,
                   [](const CarDatabase&) {
                     auto info = std::make_shared<Menu::Events::EventOpenInfo>();
                     info->locationId = 1;
                     info->eventId = 13;
                     return info;
                   },
                   {}});
  // The card a car's shard tile opens (a chest's contents): the car named over its shard bar,
  // the car whose name is longest in the language.
  cases.push_back({"PopupShopSmallBunner, a shard card", V::PopupShopSmallBunner,
                   [](const CarDatabase& cars) {
                     auto letters = [](const std::string& s) {
                       return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
                     };
                     const CarInfo* longest = &cars.carInfos[0];
                     for (const CarInfo& car : cars.carInfos)
                       if (letters(car.DisplayName()) > letters(longest->DisplayName())) longest = &car;
                     auto info = std::make_shared<Menu::Shop::ShopSmallBunnerOpenInfo>();
                     info->lootElement.resType = Menu::ResType::Shard;
                     info->lootElement.elId = longest->Id();
                     info->lootElement.elCount = 8;
                     return info;
                   },
                   [](engine::GameObject& popup) {
                     auto* name = popup.GetTransform().Find("Panel/Shards/Name");
                     ASSERT_NE(name, nullptr);
                     EXPECT_FALSE(name->GetGameObject()->GetComponent<engine::Text>()->GetText().empty())
                         << "the card names no car";
                   }});
  cases.push_back({"PopupEmptyCurrency",
                   V::PopupEmptyCurrency,
                   [](const CarDatabase&) {
                     auto info = std::make_shared<Menu::Shop::PopupEmptyCurrencyOpenInfo>();
                     info->currencyType = Menu::CurrencyType::ClanPoint;
                     info->needCount = 1250;
                     return info;
                   },
                   {}});
  return cases;
}

TEST_P(ScreenLayoutTest, EveryMenuViewAsItOpens) {
  const Localizer::Lang lang = GetParam();
  Checker checker(kViewAllowed);
  auto& renderer = engine::Renderer::Install(*rt);
  const fs::path shots = ShotsDir() / "opened" / Localizer::LangName(lang);
  fs::create_directories(shots);
  // As long a nickname as the name field takes, of wide letters.
  SetProfile(1, "Maximilian_Wolkenkratzer", "de");
  web->responder = ServerAnswers;
  LoadMenu(lang);
  for (const auto& c : MenuViews()) {
    SCOPED_TRACE(c.label);
    ui->CloseAllWindows();
    Frames(30);
    ui->OpenWindow(c.type, c.info ? c.info(catalogue) : nullptr,
                   std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
    Frames(90);
    auto* view = ui->GetViewController(c.type);
    ASSERT_NE(view, nullptr);
    auto* root = view->GetGameObject();
    if (!root->ActiveInHierarchy()) {
      ADD_FAILURE() << c.label << " did not open";
      continue;
    }
    if (c.show) c.show(*root);
    layouttest::ShowBadges(root);
    Frames(2);
    checker.Check(c.label, root);
    EXPECT_TRUE(renderer.SaveScreenshot((shots / (FileName(c.label) + ".png")).string()));
  }
  EXPECT_GT(checker.SeenGroups(), 20u);
  checker.ReportUnused();
}

// The offers tab's shard tiles: their count ("8-50 shards", "5-50 shards") shows whole beside the
// car's shard picture, never under it, in every language.
TEST_P(ScreenLayoutTest, AShardTilesCountShowsBesideItsShardPicture) {
  const Localizer::Lang lang = GetParam();
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  engine::Renderer::Install(*rt);
  auto doc = engine::Templates::LoadJson("templates/menu/Shop.json");
  ASSERT_TRUE(doc);
  engine::Json tree = Authored(*doc, lang);
  tree["active"] = true;
  engine::GameObject* screen = CanvasFor(tree);
  auto* root = engine::Templates::Build(tree, screen ? &screen->GetTransform() : nullptr);
  ASSERT_NE(root, nullptr);
  auto* prototypes = root->GetTransform().Find("Prototypes");
  ASSERT_NE(prototypes, nullptr);
  prototypes->GetGameObject()->SetActive(true);
  for (auto [tile, from] : {std::pair{"FiveModBigItem", "8"}, std::pair{"SixModBigItem", "5"}}) {
    SCOPED_TRACE(tile);
    auto* t = prototypes->Find(tile);
    ASSERT_NE(t, nullptr);
    t->GetGameObject()->SetActive(true);
    std::string shown = Localizer::GetTextLocalize("mk_from_to", lang);
    shown.replace(shown.find("{0}"), 3, from);
    shown.replace(shown.find("{1}"), 3, "50");
    auto* count = t->Find("Count")->GetGameObject()->GetComponent<engine::Text>();
    count->SetText(shown);
    Frames(2);
    engine::Rect letters;
    ASSERT_TRUE(layouttest::LettersOf(*count, letters));
    const engine::Rect icon =
        t->Find("ShardIcon")->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    const float w = std::min(letters.XMax(), icon.XMax()) - std::max(letters.x, icon.x);
    const float h = std::min(letters.YMax(), icon.YMax()) - std::max(letters.y, icon.y);
    EXPECT_FALSE(w > 1 && h > 1) << "the shard picture covers the letters of \"" << shown << "\"";
    EXPECT_TRUE(count->Fits()) << shown;
    t->GetGameObject()->SetActive(false);
  }
  engine::GameObject::DestroyImmediate(screen ? screen : root);
}

}  // namespace
