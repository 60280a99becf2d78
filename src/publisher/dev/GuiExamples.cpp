/*
 * Builds two screens of test buttons in code, one for the ads kit and one for the extras kit. Each
 * panel's Awake starts its kit and hands Build a table of captions and actions; Build stores the
 * table and lays out one button per entry. A tap and a scripted Press both end in Click, which
 * runs the stored action by its index. The actions look the kit up at the moment of the press and
 * do nothing when there is none. The ads panel also keeps the background switch and the gravity
 * that its buttons step through.
 */
#include "publisher/dev/GuiExamples.h"

#include <algorithm>
#include <random>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"

namespace Darv {

// Copied in table order; the list is empty until Build has run.
std::vector<std::string> DemoPanel::Captions() const {
  std::vector<std::string> out;
  for (auto& [caption, action] : buttons_) out.push_back(caption);
  return out;
}

// Compares whole captions and stops at the first match, so a repeated caption reaches only its
// first button. True means the caption was found, even if its action is empty.
bool DemoPanel::Press(const std::string& caption) {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].first == caption) {
      Click(i);
      return true;
    }
  return false;
}

// Taps and Press both arrive here. The second check matters because calling an empty std::function
// throws std::bad_function_call.
void DemoPanel::Click(size_t index) {
  if (index < buttons_.size() && buttons_[index].second) buttons_[index].second();
}

// Call it once per panel, with heightShare above zero: a second call would put another set of
// buttons on top of the first.
void DemoPanel::Build(float widthShare, float heightShare, Buttons buttons) {
  // Stored before any button exists, since the click handlers keep only an index into this table.
  buttons_ = std::move(buttons);
  auto* root = GetGameObject();
  if (!root->GetComponent<engine::RectTransform>()) {
    auto* rt = root->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
  }
  if (!root->GetComponent<engine::Canvas>()) root->AddComponent<engine::Canvas>()->SetSortingLayerName("UI");
  // Rows that fit in a column, cut to a whole number: a share of 1/8 gives 8, a share of 0.3 gives
  // 3. The floor of 1 keeps the column and row sums below from dividing by zero when the share is
  // above 1.
  const int perColumn = std::max(1, static_cast<int>(1.f / heightShare));
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // The division is done in integers, so with 8 rows button 9 lands in column 1, row 1.
    const float col = static_cast<float>(static_cast<int>(i) / perColumn);
    const float row = static_cast<float>(static_cast<int>(i) % perColumn);
    auto* b = engine::GameObject::Create(buttons_[i].first, &root->GetTransform());
    auto* rt = b->AddComponent<engine::RectTransform>();
    // Anchors count from the bottom while rows count from the top, hence the subtraction: with a
    // height share of 1/8, row 0 spans 0.875 to 1 and row 1 spans 0.75 to 0.875.
    rt->SetAnchorMin({col * widthShare, 1.f - (row + 1) * heightShare});
    rt->SetAnchorMax({(col + 1) * widthShare, 1.f - row * heightShare});
    // Pulls each side in by 4 units, which leaves a gap of 8 between neighbours.
    rt->SetOffsetMin({4, 4});
    rt->SetOffsetMax({-4, -4});
    auto* image = b->AddComponent<engine::Image>();
    image->SetColor(engine::Color{0.85f, 0.85f, 0.85f, 1});
    auto* button = b->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    button->onClick.Add(engine::Action<>(engine::WhileAlive(this, &DemoPanel::Click, i)));
    auto* label = engine::GameObject::Create("Text", &b->GetTransform());
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->SetAnchorMin({0, 0});
    lrt->SetAnchorMax({1, 1});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText(buttons_[i].first);
    text->SetFontSize(28);
    text->SetColor(engine::Color{0.1f, 0.1f, 0.1f, 1});
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The label covers the whole button; left out of hit tests, it lets the tap land on the image
    // below.
    text->SetRaycastTarget(false);
  }
}

namespace Ads {

namespace {
Platforms::IDarvAds* Kit() { return DarvAds::get(); }
}  // namespace

// Init runs ahead of launching because it is what makes a missing kit. The grid is three columns
// of eight rows, so the first eight buttons fill the left column and the last two start the
// second.
void GuiExample::Awake() {
  // The kit is made here when no loader made it, so the panel works as a scene of its own.
  DarvAds::Init();
  DarvAds::launching();
  Build(1.f / 3.f, 1.f / 8.f,
        {
            {"Banner Show",
             [] {
               if (auto* k = Kit()) k->BannerShow();
             }},
            {"Banner Hide",
             [] {
               if (auto* k = Kit()) k->BannerHide();
             }},
            {"Set Bg", engine::WhileAlive(this, &GuiExample::ToggleBackground)},
            {"Set BgColor", engine::WhileAlive(this, &GuiExample::RandomBackgroundColor)},
            {"Set Gravity", engine::WhileAlive(this, &GuiExample::NextGravity)},
            {"Inter Show",
             [] {
               // The callback captures nothing, so it does not need the panel to be there when the
               // ad closes.
               if (auto* k = Kit()) k->InterstitialShow(dg_OnInterstitialClosed([] { Logger::Log("Inter closed"); }));
             }},
            {"Reward Get Time",
             [] {
               if (auto* k = Kit()) Logger::Log("Reward get time to showing =", k->RewardGetTimeToShowing());
             }},
            {"Reward Show",
             [] {
               // With nullptr for the callback, this panel logs nothing about how the video ended.
               if (auto* k = Kit()) k->RewardShow(nullptr, "keyTest", "valueTest");
             }},
            {"Reward Ignory Show",
             [] {
               if (auto* k = Kit()) k->RewardShowIgnore(nullptr, "keyTest", "valueTest");
             }},
            {"Quit",
             [] {
               if (auto* k = Kit()) k->AppQuit();
             }},
        });
}

// Flips the flag first, so the first press sends true. The flag changes even without a kit: it
// holds what was last asked for, not what the banner shows.
void GuiExample::ToggleBackground() {
  isBackground_ = !isBackground_;
  if (auto* k = Kit()) k->BannerSetBackground(isBackground_);
}

void GuiExample::RandomBackgroundColor() {
  static const engine::Color kColours[] = {
      {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 0.92f, 0.016f, 1}};
  // Seeded once and shared by later presses, which continue one random sequence; the same colour
  // can come up twice in a row.
  static std::mt19937 rng{std::random_device{}()};
  // Both ends of the distribution are included, so the upper one is the last index, 4 for the five
  // colours.
  const auto pick = std::uniform_int_distribution<size_t>(0, std::size(kColours) - 1)(rng);
  if (auto* k = Kit()) k->BannerSetBackgroundColor(kColours[pick]);
}

// Walks one closed ring through the six positions: Bottom, BottomRight, TopLeft, Top, TopRight,
// BottomLeft and back to Bottom. A new position needs its own case and a neighbour that leads to
// it, or the ring skips it.
void GuiExample::NextGravity() {
  switch (gravity_) {
    case BannerGravity::Top:
      gravity_ = BannerGravity::TopRight;
      break;
    case BannerGravity::Bottom:
      gravity_ = BannerGravity::BottomRight;
      break;
    case BannerGravity::TopLeft:
      gravity_ = BannerGravity::Top;
      break;
    case BannerGravity::TopRight:
      gravity_ = BannerGravity::BottomLeft;
      break;
    case BannerGravity::BottomLeft:
      gravity_ = BannerGravity::Bottom;
      break;
    case BannerGravity::BottomRight:
      gravity_ = BannerGravity::TopLeft;
      break;
  }
  if (auto* k = Kit()) k->BannerSetGravity(gravity_);
}

}  // namespace Ads

namespace Extra {

namespace {
Platforms::IDarvExtra* Kit() { return DarvExtra::get(); }
const char* ButtonName(EButtonResponse b) {
  switch (b) {
    case EButtonResponse::_YES:
      return "_YES";
    case EButtonResponse::_NO:
      return "_NO";
    case EButtonResponse::_LAITER:
      return "_LAITER";
    case EButtonResponse::_ESC:
      return "_ESC";
  }
  // Reached only by a value that matches no case, such as one cast from an unexpected integer; it
  // is logged as _ESC.
  return "_ESC";
}
}  // namespace

// The height share of 1/9 matches the nine entries, which fill a single column; a tenth would open
// a second one.
void GuiExample::Awake() {
  DarvExtra::Init();
  Build(1.f / 3.f, 1.f / 9.f,
        {
            {"GetRateValue",
             [] {
               if (auto* k = Kit()) Logger::Log("GetRateValue: ", k->GetRateValue());
             }},
            {"ShowRate",
             [] {
               if (auto* k = Kit()) k->ShowRate(dg_onRateDialog([](int r) { Logger::Log("ShowRate: ", r); }));
             }},
            {"Site",
             [] {
               if (auto* k = Kit()) k->ShowSite();
             }},
            {"MoreGames",
             [] {
               if (auto* k = Kit()) k->ShowMoreGames();
             }},
            {"Toast",
             [] {
               if (auto* k = Kit()) k->ShowToastShort("Toast test");
             }},
            {"Popups _3",
             [] {
               if (auto* k = Kit())
                 k->PopupsShow(dg_OnPopups([](EButtonResponse b) { Logger::Log("Popups: ", ButtonName(b)); }), "title",
                               "mess", "ok", "cancel", "laiter");
             }},
            {"RP_Camera",
             [] {
               if (auto* k = Kit())
                 k->CheckPermissionCamera(dg_OnCheckPermissionCamera(
                     [](EButtonResponse b) { Logger::Log("OnCheckPermissionCamera: ", ButtonName(b)); }));
             }},
            {"Data",
             [] {
               // The values arrive by position. Several neighbours share a type, so swapping two
               // of them would still compile and only put the values under the wrong labels.
               if (auto* k = Kit())
                 k->GetData(dg_OnData([](std::string packageName, std::string clientId, bool isClientIdRnd,
                                         std::string sdkVersion, int storeType, std::string osVersion, int deviceType,
                                         std::string brand, std::string model, int language, std::string referrer) {
                   Logger::Log("PackageName: ", packageName);
                   Logger::Log("ClientId: ", clientId);
                   Logger::Log("IsClientIdRnd: ", isClientIdRnd ? "True" : "False");
                   Logger::Log("DarvAds_ver: ", sdkVersion);
                   Logger::Log("StoreDownload: ", storeType);
                   Logger::Log("PlatformTypeVersion: ", osVersion);
                   Logger::Log("IsTablet: ", deviceType);
                   Logger::Log("Brand: ", brand);
                   Logger::Log("Model: ", model);
                   Logger::Log("UserLanguage: ", language);
                   Logger::Log("InstallRefferere: ", referrer);
                 }));
             }},
            {"TryQuit",
             [] {
               if (auto* k = Kit()) k->AppTryQuit();
             }},
        });
}

}  // namespace Extra

}  // namespace Darv
