/*
 * Announces one newly unlocked piece of content and leads the player to it. Open turns the reward
 * row into a kind through KindOf, and that kind selects the title, the visible parts and, in
 * OnClickOpen, the window that follows. For a skin the buttons wait for the ONCAnimation reveal,
 * whose callback shows them; the other kinds have them from the start. Open may also start a part
 * tutorial, which lives until Close destroys it.
 */
#include "modes/seasonal/PopupOpenNewContent.h"

#include <memory>
#include <utility>

#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/TutorialBase.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/events/EventPopups.h"
#include "modes/events/EventsView.h"
#include "ui/LobbyOpen.h"
#include "ui/MarathonOpenInfo.h"
#include "ui/PartTutorialHost.h"
#include "ui/UIManager.h"

namespace Menu::NewContent {

namespace {
constexpr const char* kFriendsRedAlertKey = "ShowRedAlertFriends";

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}
bool IsActive(const engine::Ref<engine::GameObject>& g) { return g.Get() && g.Get()->ActiveSelf(); }
}  // namespace

// The resource type is tested first: a CarSkin row is a skin whatever its subId, which Open then
// uses as the skin's id. For GameProgress the subId picks the feature, so 13 gives Marathon and 16
// gives PVP. A subId of 19, or another resource type, gives no kind, and Open then refuses the
// row. Note that 16 lies between the two event kinds.
std::optional<NewContentType> KindOf(const Menu::Static::CompaignLootOnce& row) {
  if (row.resType == ResType::CarSkin) return NewContentType::Skin;
  if (row.resType != ResType::GameProgress) return std::nullopt;
  switch (row.subId) {
    case 11:
      return NewContentType::Heroic;
    case 12:
      return NewContentType::Friends;
    case 13:
      return NewContentType::Marathon;
    case 14:
      return NewContentType::AutoRace;
    case 15:
      return NewContentType::Event1;
    case 16:
      return NewContentType::PVP;
    case 17:
      return NewContentType::Event2;
    case 18:
      return NewContentType::Tournament;
    default:
      return std::nullopt;
  }
}

const char* TitleKey(NewContentType kind) {
  // Without a default case, a compiler that checks enum switches can point here when a kind is
  // added. PVP has no title key and leaves the switch for the return at the end.
  switch (kind) {
    case NewContentType::Skin:
      return "onc_skin_opn";
    case NewContentType::Heroic:
      return "onc_heroic_opn";
    case NewContentType::Friends:
      return "onc_friends_opn";
    case NewContentType::Marathon:
      return "onc_marathon_opn";
    case NewContentType::AutoRace:
      return "onc_autorace_opn";
    case NewContentType::Event1:
      return "onc_events_opn";
    case NewContentType::Event2:
      return "onc_carevents_opn";
    case NewContentType::Tournament:
      return "onc_tournament_opn";
    case NewContentType::PVP:
      break;
  }
  return "";
}

// ---------------------------------------------------------------- skin reveal

void ONCAnimation::Configure(const engine::Json& v) {
  state_ = engine::json::Reader(v, "Menu::NewContent::ONCAnimation").String("state", state_);
}

void ONCAnimation::Open(std::function<void()> callback) {
  // Stored before playing, because a Play that fails finishes at once and must already find the
  // callback. A second Open before the finish replaces the callback, and the first one is then not
  // called.
  onAnimationFinishCallback = std::move(callback);
  auto* animator = GetGameObject()->GetComponent<engine::Animator>();
  if (!animator || !animator->Play(state_)) {
    // Nothing to play: what waits for the reveal comes at once.
    OnAnimationFinish();
  }
}

void ONCAnimation::OnAnimationEvent(const std::string& eventName) {
  // After a successful Play this event is what completes the reveal, so the animation has to send
  // it; other event names are ignored.
  if (eventName == "OnAnimationFinish") OnAnimationFinish();
}

void ONCAnimation::OnAnimationFinish() {
  // The callback is moved out and the member cleared before the call. A repeated finish event then
  // runs nothing, and a callback that calls Open again does not have its new callback wiped out
  // afterwards.
  auto callback = std::move(onAnimationFinishCallback);
  onAnimationFinishCallback = nullptr;
  if (callback) callback();
}

// ---------------------------------------------------------------- popup

const Menu::WidgetTable PopupOpenNewContent::kWidgets{
    "Menu::NewContent::PopupOpenNewContent",
    {
        {"titleTxt", &PopupOpenNewContent::titleTxt},
        {"smallContentGO", &PopupOpenNewContent::smallContentGO},
        {"marathonGO", &PopupOpenNewContent::marathonGO},
        {"autoRaceGO", &PopupOpenNewContent::autoRaceGO},
        {"heroicGO", &PopupOpenNewContent::heroicGO},
        {"skinGO", &PopupOpenNewContent::skinGO},
        {"carSkinImage", &PopupOpenNewContent::carSkinImage},
        {"oncSkinAnimation", &PopupOpenNewContent::oncSkinAnimation},
        {"friendsGO", &PopupOpenNewContent::friendsGO},
        {"event1", &PopupOpenNewContent::event1},
        {"event2", &PopupOpenNewContent::event2},
        {"tournamentGO", &PopupOpenNewContent::tournamentGO},
        {"buttonsGO", &PopupOpenNewContent::buttonsGO},
        {"continueBtn", &PopupOpenNewContent::continueBtn},
        Menu::OnClick("continueBtn", &PopupOpenNewContent::OnClickContinue),
        Menu::OnClick("openBtn", &PopupOpenNewContent::OnClickOpen),
    }};

void PopupOpenNewContent::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupOpenNewContent::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupOpenNewContent::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupOpenNewContentOpenInfo>(info);
  // The cast gives null for a missing open-info as well as for one of another type. Returning here
  // leaves the members untouched and the base view unopened.
  if (!oi || !oi->openContentData) return;
  const auto kind = KindOf(*oi->openContentData);
  if (!kind) {
    // The popup would announce whatever it showed last; it stays closed instead.
    Logger::LogError("Detect unknown ResType on NewContent (", ToString(oi->openContentData->resType), " ",
                     oi->openContentData->subId, "); the popup is not opened");
    return;
  }
  // The members change only from here on, once the row is known to have a kind. This second
  // pointer also keeps the open-info alive after info is moved into the base call.
  popupOpenInfo = oi;
  newContentType = *kind;
  // Only a skin sets a car; the reset keeps the car of an earlier skin from reaching this opening.
  carId = -1;
  bool reveal = false;
  const std::string key = TitleKey(newContentType);
  if (auto* t = titleTxt.Get()) {
    t->SetText(key.empty() ? std::string() : Localizer::GetTextLocalize(key));
    t->GetGameObject()->SetActive(!key.empty());
  }
  // For a skin the buttons are held back. They come either in the branch below, when there is
  // nothing to reveal, or from OnONCAnimationFinish; one of the two has to happen, or the player
  // sees no buttons.
  SetActive(buttonsGO, newContentType != NewContentType::Skin);
  if (newContentType == NewContentType::Friends) engine::Prefs::SetInt(kFriendsRedAlertKey, 1);
  if (newContentType == NewContentType::Skin) {
    auto* dm = DataManager::Instance();
    const int32_t skinId = oi->openContentData->subId;
    // The picture takes three lookups: the subId finds the skin, the skin's carId finds the car,
    // and its skinCarId finds the picture on that car. A skin with carId 5 and skinCarId 2 shows
    // picture 2 of car 5. A lookup that fails leaves the later ones empty.
    const SkinData* skin = dm && dm->skinsDatabase ? dm->skinsDatabase->GetSkinAtUnicSkinId(skinId) : nullptr;
    auto* cars = CarDatabase::Current();
    CarInfo* car = skin && cars ? cars->GetCarInfoAtId(skin->carId) : nullptr;
    std::optional<std::string> picture = car ? car->GetSkinById(skin->skinCarId) : std::nullopt;
    // Kept even when the picture is missing, since the open button needs just the car to reach the
    // workspace.
    if (skin) carId = skin->carId;
    if (auto* image = carSkinImage.Get()) {
      if (picture) image->SetSprite(*picture);
      image->GetGameObject()->SetActive(picture.has_value());
    }
    if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr) money->LoadData(nullptr);
    if (!skin || !picture || !oncSkinAnimation.Get()) {
      // Nothing to reveal: the buttons come at once.
      Logger::LogWarning("New content: skin ", skinId, " has no car picture; the buttons show at once");
      SetActive(buttonsGO, true);
    } else {
      reveal = true;
    }
  }
  const auto k = newContentType;
  SetActive(skinGO, k == NewContentType::Skin);
  SetActive(heroicGO, k == NewContentType::Heroic);
  SetActive(friendsGO, k == NewContentType::Friends);
  // Marathon and auto race share this part, so each of them needs two objects switched on: the
  // shared one and its own below.
  SetActive(smallContentGO, k == NewContentType::Marathon || k == NewContentType::AutoRace);
  SetActive(marathonGO, k == NewContentType::Marathon);
  SetActive(autoRaceGO, k == NewContentType::AutoRace);
  SetActive(event1, k == NewContentType::Event1);
  SetActive(event2, k == NewContentType::Event2);
  SetActive(tournamentGO, k == NewContentType::Tournament);
  // For the heroic kind continue is hidden, which leaves the open button as the way on.
  SetActive(continueBtn, k != NewContentType::Heroic);

  auto* dm = DataManager::Instance();
  auto* init = dm ? dm->GetDataModel<DataPlayerInit>() : nullptr;
  const bool migrated = init && init->IsMigrateUser();
  // The tutorial starts for a player who is not migrated and has no stored key. The last check
  // keeps a repeated Open without a Close from starting a second one. When the player data is not
  // there, migrated is false, so the tutorial can still start.
  if (!migrated && !engine::Prefs::HasKey(kTutorKey) && !heroOpenTutor.Get())
    heroOpenTutor = engine::Ref<engine::GameObject>(Menu::Interactive::StartPartTutorial(kTutorCanvas, kTutorKey));
  // Opened with no entry of its own (the campaign screen, the tutorial), it keeps the one given.
  BaseView::Open(std::move(info), oi->parentView ? oi->parentView : std::move(parent));
  // The reveal starts once the popup and its skin are shown, so that its animator runs from the start.
  if (reveal) {
    // The reveal can finish after the popup is gone; the Ref is then empty and the callback does
    // nothing.
    engine::Ref<PopupOpenNewContent> self(this);
    oncSkinAnimation.Get()->Open([self] {
      if (self) self->OnONCAnimationFinish();
    });
  }
}

void PopupOpenNewContent::OnONCAnimationFinish() { SetActive(buttonsGO, true); }

void PopupOpenNewContent::OnClickContinue() {
  if (isViewLock) return;
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), true);
}

void PopupOpenNewContent::OnClickOpen() {
  if (isViewLock) return;
  auto* ui = uiManager.Get();
  if (!ui) return;
  // Copied because the window calls below run while this popup is still on its way out and may
  // close it; the later steps must not depend on what the member holds by then.
  const NewContentType kind = newContentType;
  if (kind == NewContentType::PVP) {
    // Nothing of its own to open: the open button closes the popup as continue does.
    OnClickContinue();
    return;
  }
  // Tells after those calls whether the popup still exists. A bare this could not be tested for
  // that.
  engine::Ref<PopupOpenNewContent> self(this);
  const ParentViewPtr own = GetParentView();
  // The entry before the popup's own is the view it was opened over. If there is one, that window
  // closes and its entry becomes the parent of the new window, so the way back leads there. If
  // there is none, all windows close and a fresh lobby entry is the parent. The shared pointer
  // keeps the entry usable after its window has closed.
  const ParentViewPtr under = own ? own->previous : nullptr;
  const bool viewUnder = under != nullptr;
  ParentViewPtr parent;
  if (viewUnder) {
    ui->CloseWindow(under->viewType, false);
    parent = under;
  } else {
    parent = std::make_shared<const ParentView>(nullptr, Menu::ViewType::Lobby, nullptr);
  }
  if (!viewUnder) ui->CloseAllWindows();
  switch (kind) {
    case NewContentType::AutoRace:
      ui->OpenWindow(Menu::ViewType::AutoRace, nullptr, parent);
      break;
    case NewContentType::Marathon: {
      auto open = std::make_shared<Menu::Marathon::MarathonOpenInfo>();
      open->isFromRace = false;
      ui->OpenWindow(Menu::ViewType::Marathon, open, parent);
      break;
    }
    case NewContentType::Skin:
      // Without a GameCore just the tutorial step is left out; the workspace opens either way. The
      // car is the one found in Open, or -1 when the skin was not in the database.
      if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 6, -1);
      engine::Hook<Menu::Events::IEventGarageLinks>::Get().OpenWorkspace(*ui, carId, parent);
      break;
    case NewContentType::Friends:
      ui->OpenWindow(Menu::ViewType::Friends, nullptr, parent);
      break;
    case NewContentType::Event1:
    case NewContentType::Event2: {
      auto open = std::make_shared<Menu::Events::EventOpenInfo>();
      // Both event kinds open the same window; the location tells them apart, 1 for Event1 and 2
      // for Event2.
      open->locationId = kind == NewContentType::Event1 ? 1 : 2;
      ui->OpenWindow(Menu::ViewType::Events, open, parent);
      break;
    }
    case NewContentType::Heroic:
      // Here the lobby is itself the target, opened on its game tab, so it gets no parent.
      ui->OpenWindow(Menu::ViewType::Lobby, std::make_shared<Menu::Lobby::LobbyOpen>(Menu::Lobby::LobbyTabType::Game),
                     nullptr);
      break;
    case NewContentType::Tournament:
      ui->OpenWindow(Menu::ViewType::Tournament, nullptr, parent);
      break;
    // Already handled by the early return above; the case keeps the switch complete.
    case NewContentType::PVP:
      break;
  }
  // From here on members are used again, so a popup destroyed by the calls above has to stop.
  if (!self) return;
  if (viewUnder) ui->CloseWindow(under->viewType, false);
  OnNewContentClose.Invoke(kind);
  // The listeners just called may have closed or destroyed the popup, so both are checked anew.
  // The Ref comes first because IsOpened may be asked only of a living popup.
  if (self && IsOpened()) ui->CloseWindow(GetViewType(), false);
}

void PopupOpenNewContent::Close(bool isPreviousOpen) {
  if (auto* tutor = heroOpenTutor.Get()) engine::GameObject::Destroy(tutor);
  // An empty Ref lets the next Open start the tutorial again, as long as its key has not been
  // stored.
  heroOpenTutor = {};
  HideAllElements();
  BaseView::Close(isPreviousOpen);
}

void PopupOpenNewContent::HideAllElements() {
  // Open sets each of these parts anew from the kind, so what is hidden here does not carry over
  // to the next opening.
  for (auto* g : {&marathonGO, &skinGO, &autoRaceGO, &smallContentGO, &friendsGO, &buttonsGO}) SetActive(*g, false);
  if (auto* t = titleTxt.Get()) t->GetGameObject()->SetActive(false);
}

engine::Json PopupOpenNewContent::StateJson() const {
  // The list is read from the objects themselves and not worked out from the kind, so it reports
  // what is really switched on. With all parts bound, an opened marathon popup lists
  // smallContentGO, marathonGO, buttonsGO and continueBtn, in the order of the table below.
  engine::Json shown = engine::Json::array();
  const std::pair<const char*, const engine::Ref<engine::GameObject>*> parts[] = {{"smallContentGO", &smallContentGO},
                                                                                  {"marathonGO", &marathonGO},
                                                                                  {"autoRaceGO", &autoRaceGO},
                                                                                  {"heroicGO", &heroicGO},
                                                                                  {"skinGO", &skinGO},
                                                                                  {"friendsGO", &friendsGO},
                                                                                  {"event1", &event1},
                                                                                  {"event2", &event2},
                                                                                  {"tournamentGO", &tournamentGO},
                                                                                  {"buttonsGO", &buttonsGO},
                                                                                  {"continueBtn", &continueBtn}};
  for (const auto& [name, ref] : parts)
    if (IsActive(*ref)) shown.push_back(name);
  auto* t = titleTxt.Get();
  return {{"open", IsOpened()},
          {"kind", static_cast<int>(newContentType)},
          {"title", t && t->GetGameObject()->ActiveSelf() ? t->GetText() : std::string()},
          {"carId", carId},
          {"tutorial", heroOpenTutor.Get() != nullptr},
          {"shown", shown}};
}

}  // namespace Menu::NewContent
