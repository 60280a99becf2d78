/*
 * Shows one car that is ready to be opened and sends the request that opens it. Open takes the car
 * from the open-info and the catalogue, and Activate writes it into the panel. Both buttons lock
 * the view and go through SendStarsUp, whose answer comes back to a callback that ends in
 * ClosePopup; when nothing could be sent, the click handler closes the popup itself. The car and
 * its open-info are shared by these steps, so Open replaces both before anything else runs.
 */
#include "garage/screens/NewcarOpenView.h"

#include <algorithm>
#include <string>

#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "data/CarType.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/DataStarsUp.h"
#include "garage/screens/WorkspaceView.h"
#include "ui/ParentView.h"
#include "ui/UIManager.h"

using Menu::SoundClipType;
using Menu::SoundController;

namespace Menu::NewCar {

const WidgetTable Stars::kWidgets{"Menu::NewCar::Stars",
                                  {
                                      {"starsGO", &Stars::starsGO},
                                      {"listStars", &Stars::listStars},
                                      {"cntTxt", &Stars::cntTxt, "Count"},
                                  }};

void Stars::Configure(const engine::Json& v) { widgets_.Read(v); }

void Stars::SetStars(int count, int maxStars) {
  widgets_.ResolveOnce(*this);
  // With maxStars 5 and six authored frames, frames 0 to 4 show and frame 5 is hidden.
  for (size_t i = 0; i < starsGO.size(); ++i)
    if (auto* g = starsGO[i].Get()) g->SetActive(static_cast<int>(i) < maxStars);
  // A car opens with at least one star, whatever its row says.
  const int shown = std::max(count, 1);
  for (size_t i = 0; i < listStars.size(); ++i)
    if (auto* g = listStars[i].Get()) g->SetActive(static_cast<int>(i) < shown);
  // A count of 0 with 5 possible stars reads "1/5", in step with the filled stars above.
  if (auto* t = cntTxt.Get()) t->SetText(std::to_string(shown) + "/" + std::to_string(maxStars));
}

}  // namespace Menu::NewCar

// ---------------------------------------------------------------- the popup

const Menu::WidgetTable NewcarOpenView::kWidgets{
    "NewcarOpenView",
    {
        {"carName", &NewcarOpenView::carName, "Panel/Name"},
        {"carType", &NewcarOpenView::carType, "Panel/Class"},
        {"carImage", &NewcarOpenView::carImage, "Panel/Car"},
        {"rewardStars", &NewcarOpenView::rewardStars, "Panel/Stars"},
        {"workspaceBtn", &NewcarOpenView::workspaceBtn, "Panel/WorkspaceButton"},
        Menu::OnClick("takeBtn", &NewcarOpenView::TakeClick, "Panel/TakeButton"),
        Menu::OnClick("workspaceBtn", &NewcarOpenView::ClickGoToWorkspace, "Panel/WorkspaceButton",
                      Menu::WidgetFlags::IfPresent),
    }};

void NewcarOpenView::Configure(const engine::Json& values) {
  BaseView::Configure(values);
  widgets_.Read(values);
}

void NewcarOpenView::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  BaseView::Init(manager, data);
}

void NewcarOpenView::Open(OpenInfoPtr openInfo, ParentViewPtr parent) {
  // The cast gives null for an empty open-info as well as for one of another kind, so the info of
  // an earlier opening is dropped in either case.
  newCarOpenInfo = std::dynamic_pointer_cast<Menu::NewCar::NewCarOpenInfo>(openInfo);
  // Cleared first, so a failed lookup cannot leave the previous car behind for the buttons to
  // open.
  carInfo = nullptr;
  if (newCarOpenInfo) {
    auto* db = CarDatabase::Current();
    carInfo = db ? db->GetCarInfoAtId(newCarOpenInfo->carId) : nullptr;
    if (carInfo) {
      Activate();
      SoundController::PlaySingle(SoundClipType::OpenNewCar);
    } else {
      Logger::LogError("New-car popup: car ", newCarOpenInfo->carId, " is not in the catalogue; nothing to take");
    }
  } else {
    Logger::LogWarning("New-car popup opened without a new car's open-info; it offers nothing");
  }
  // The click handlers lock the buttons and do not unlock them again, so a popup that is shown a
  // second time depends on this call.
  UnlockButtons();
  BaseView::Open(std::move(openInfo), std::move(parent));
}

void NewcarOpenView::Activate() {
  // Stands before the guard, so the button is hidden even when there is no car to draw.
  if (auto* g = workspaceBtn.Get()) g->SetActive(false);
  if (!carInfo || !newCarOpenInfo) return;
  if (auto* t = carName.Get()) t->SetText(carInfo->DisplayName());
  if (auto* t = carType.Get()) t->SetText(Menu::CarTypeDisplayName(carInfo->carType));
  if (auto* img = carImage.Get()) img->SetSprite(carInfo->DefaultIcon());
  if (auto* s = rewardStars.Get()) s->SetStars(newCarOpenInfo->starsToOpen, carInfo->MaxStars());
}

// True means that the callback now has the duty of closing the popup; on false nothing was sent
// and the caller must close it.
bool NewcarOpenView::SendStarsUp(void (NewcarOpenView::*callback)(IData*)) {
  auto* dm = GetDataManager();
  auto* model = dm ? dm->GetDataModel<DataStarsUp>() : nullptr;
  if (!carInfo || !model) {
    Logger::LogError("New-car popup: no car or no star-up request; the popup closes without opening a car");
    return false;
  }
  // The answer can arrive after the popup is gone; the reference is then empty and the answer is
  // dropped.
  engine::Ref<NewcarOpenView> self(this);
  model->LoadData(
      [self, callback](IData* d) {
        if (auto* v = self.Get()) (v->*callback)(d);
      },
      {carInfo->Id()});
  return true;
}

void NewcarOpenView::TakeClick() {
  if (isViewLock) return;
  // Locking before the request goes out makes a second tap return at the check above while the
  // first is still waiting.
  LockButtons();
  if (auto* core = GameCore::Instance()) {
    core->NextStepTutorial(TutorialBase::TutorType::Radudera, 7, -1);
    core->NextStepTutorial(TutorialBase::TutorType::Radudera, 8, -1);
  }
  SoundController::PlaySingle(SoundClipType::ClickButton);
  if (!SendStarsUp(&NewcarOpenView::TakeCallback)) ClosePopup();
}

void NewcarOpenView::TakeCallback(IData* data) {
  // Taken or refused, the popup goes; a refused car is offered again at the next check.
  if (!data || !data->IsSuccess())
    Logger::LogWarning("New-car popup: the server did not open car ", carInfo ? carInfo->Id() : -1);
  // Runs for a null answer too, which counts as a refusal.
  ClosePopup();
}

void NewcarOpenView::ClickGoToWorkspace() {
  if (isViewLock) return;
  LockButtons();
  // The chain is closed before the request is sent, so those views are gone even if sending fails.
  CloseAllParents(newCarOpenInfo ? newCarOpenInfo->parentView : nullptr);
  SoundController::PlaySingle(SoundClipType::ClickButton);
  if (!SendStarsUp(&NewcarOpenView::StarsUpCallback)) ClosePopup();
}

void NewcarOpenView::StarsUpCallback(IData*) {
  auto* ui = GetUIManager();
  if (ui && carInfo) {
    auto open = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
    open->clickCarId = carInfo->Id();
    // The popup's own back chain was closed on the click, so a new one is built by hand: the
    // workspace leads back to the garage, and the garage to the lobby.
    auto lobby = std::make_shared<const ParentView>(nullptr, Menu::ViewType::Lobby, nullptr);
    auto garage = std::make_shared<const ParentView>(lobby, Menu::ViewType::Garage, nullptr);
    ui->OpenWindow(Menu::ViewType::Workspace, open, garage);
  }
  ClosePopup();
}

void NewcarOpenView::CloseAllParents(ParentViewPtr link) {
  auto* ui = GetUIManager();
  // Closes from the nearest view outwards; a null chain or a null manager closes nothing.
  for (; link && ui; link = link->previous) ui->CloseWindow(link->viewType, false);
}

void NewcarOpenView::ClosePopup() {
  // Without a manager the popup has to close itself.
  if (auto* ui = GetUIManager()) ui->CloseWindow(GetViewType(), false);
  else Close(false);
}

engine::Json NewcarOpenView::StateJson() const {
  // Without a car or an open-info the report holds -1 and 0; name and class are read back from the
  // labels, so they give what the panel displays.
  return engine::Json{{"open", IsOpened()},
                      {"car", carInfo ? carInfo->Id() : -1},
                      {"stars", newCarOpenInfo ? newCarOpenInfo->starsToOpen : 0},
                      {"name", carName.Get() ? carName.Get()->GetText() : ""},
                      {"class", carType.Get() ? carType.Get()->GetText() : ""}};
}
