/*
 * Keeps a name and flag over a car by turning a world position into a canvas position. Init ties
 * the title to its car and manager and leaves it transparent; after that either SetAlpha or the
 * fade begun by StartWatchedTarget makes it visible. LateUpdate first moves the title's own object
 * to the car, then updates the fade, then places the label from that object's position.
 */
#include "race/hud/CarTitle.h"

#include <cmath>

#include "car/CarController.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/hud/RaceText.h"

namespace Gameplay {

namespace {
// The title stands a little behind the car's origin and above its body.
constexpr float kBackOffset = 0.3f;
constexpr float kAboveBody = 1.6f;
}  // namespace

void CarTitle::Configure(const engine::Json& v) {
  engine::json::Reader r(v, "CarTitle");
  // Without an authored curve the default constant 1 stays, which keeps a watched title fully
  // opaque at any distance.
  if (const auto* curve = r.Find("faderCurve")) settings_.faderCurve = CarCurve::FromJson(*curve);
  widgets_.Read(v);
}

const Menu::WidgetTable CarTitle::kWidgets{
    "CarTitle",
    {
        {"nameUser", &CarTitle::nameUser, "Canvas/Title/Name", Menu::WidgetFlags::Required},
        {"flag", &CarTitle::flag, "Canvas/Title/Flag", Menu::WidgetFlags::Required},
        {"label", &CarTitle::label_, "Canvas/Title", Menu::WidgetFlags::Required},
    }};

void CarTitle::Awake() {
  widgets_.Resolve(*this);
  if (nameUser) nameColorDef = nameUser->GetColor();
  if (flag) flagColorDef = flag->GetColor();
}

std::string CarTitle::TruncateUserName(const std::string& name) { return RaceText::TruncateUserName(name); }

void CarTitle::Init(CarController& car, ICarRaceManager& manager, const std::string& name, const std::string& country) {
  carTransform = car.GetGameObject();
  // Another kind of manager gives null here; the title still follows its car, but
  // StartWatchedTarget then refuses to fade.
  gameplayManager = dynamic_cast<GameplayManagerBase*>(&manager);
  // The colours are taken again in case they changed since Awake. SetAlpha uses only their red,
  // green and blue, so an alpha it wrote earlier does no harm.
  if (nameUser) nameColorDef = nameUser->GetColor();
  if (flag) flagColorDef = flag->GetColor();
  bodyCarMaxHeight = car.GetSettings().rectBodycar.yMax + kAboveBody;
  // The name is shortened before it is escaped, so the cut cannot split an escape sequence, and
  // markup typed into a name shows as plain text.
  if (nameUser) nameUser->SetText(engine::Text::EscapeMarkup(TruncateUserName(name)));
  carId = car.idCar;
  if (flag) {
    flag->SetSprite(country);
    flag->GetGameObject()->SetActive(!country.empty());
  }
  SetAlpha(0);
}

std::string CarTitle::ShownName() const { return nameUser ? nameUser->GetText() : std::string(); }

void CarTitle::SetAlpha(float a) {
  alpha_ = a;
  if (nameUser) nameUser->SetColor({nameColorDef.r, nameColorDef.g, nameColorDef.b, a});
  if (flag) flag->SetColor({flagColorDef.r, flagColorDef.g, flagColorDef.b, a});
}

void CarTitle::SetPosition(float x, float y) {
  GetTransform().SetPosition({x, y, 0});
  PlaceLabel();
}

void CarTitle::StartWatchedTarget(int target) {
  targetCarId_ = target;
  auto* m = gameplayManager.Get();
  // Both entries must exist before watching starts, since the fade needs the two positions on the
  // track.
  if (!m || !m->Entry(target) || !m->Entry(carId)) {
    Logger::LogWarning("The car title of ", carId, " finds no leaderboard entry to fade against");
    return;
  }
  isChack = true;
}

void CarTitle::LateUpdate() {
  if (auto* car = carTransform.Get()) {
    const engine::Vector3 p = car->GetTransform().Position();
    // With a body top of 0.9 the height is 0.9 + 1.6 = 2.5, so a car at (10, 2) puts the title at
    // (9.7, 4.5).
    GetTransform().SetPosition({p.x - kBackOffset, p.y + bodyCarMaxHeight, 0});
  }
  if (isChack) {
    auto* m = gameplayManager.Get();
    const CarStatus* target = m ? m->Entry(targetCarId_) : nullptr;
    const CarStatus* own = m ? m->Entry(carId) : nullptr;
    // The distance is absolute, so a rival ahead fades like one behind. If either entry is
    // missing, the last opacity stays.
    if (target && own) SetAlpha(settings_.faderCurve.Evaluate(std::fabs(target->currPosOnLine - own->currPosOnLine)));
  }
  PlaceLabel();
}

void CarTitle::PlaceLabel() {
  // The title is drawn by the screen's UI, over the point of the world where it stands.
  auto* label = label_.Get();
  auto* cam = engine::Camera::Main();
  if (!label || !cam) return;
  const engine::Vector3 p = GetTransform().Position();
  const engine::Vector2 screen = cam->WorldToScreenPoint({p.x, p.y}, p.z);
  auto* canvas = label->GetGameObject()->GetComponentInParent<engine::Canvas>();
  const float scale = canvas && canvas->RootCanvas() ? canvas->RootCanvas()->ScaleFactor() : 1.f;
  // Screen pixels are divided by the canvas scale to get canvas units: pixel 960 at scale 1.5
  // becomes 640. A scale of zero or less counts as 1.
  label->SetAnchoredPosition({screen.x / (scale > 0 ? scale : 1.f), screen.y / (scale > 0 ? scale : 1.f)});
}

}  // namespace Gameplay
