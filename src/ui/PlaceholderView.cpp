/*
 * Turns authored data into a view whose buttons open other views. Configure reads the view type
 * and keeps the usable links, Init ties them to their buttons, and a click goes through FollowLink
 * to the manager. Configure has to run before Init, which binds only what links_ holds at that
 * moment.
 */
#include "ui/PlaceholderView.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "ui/UIManager.h"

namespace Menu {

namespace {
// An integer is looked up by its decimal text, so 7 becomes "7"; a fraction, a boolean or any
// other kind gives nullopt.
std::optional<ViewType> ReadType(const engine::Json& v) {
  if (v.is_string()) return ViewTypeFromString(v.get<std::string>());
  if (v.is_number_integer()) return ViewTypeFromString(std::to_string(v.get<int>()));
  return std::nullopt;
}
}  // namespace

void PlaceholderView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  if (auto it = v.find("viewType"); it != v.end()) {
    if (auto t = ReadType(*it)) viewType_ = *t;
    else Logger::LogError("Placeholder view has an unknown view type ", it->dump());
  }
  links_.clear();
  if (auto it = v.find("links"); it != v.end() && it->is_array())
    for (auto& l : *it) {
      if (!l.is_object()) continue;
      Link link;
      if (auto b = l.find("button"); b != l.end() && b->is_string()) link.button = b->get<std::string>();
      auto o = l.find("open");
      std::optional<ViewType> target = o != l.end() ? ReadType(*o) : std::nullopt;
      // Dropping incomplete links here means that each stored one has a path and a known target,
      // which Init and FollowLink rely on.
      if (link.button.empty() || !target) {
        Logger::LogError("Placeholder view link without a button or a known view: ", l.dump());
        continue;
      }
      link.open = *target;
      if (auto c = l.find("closeSelf"); c != l.end() && c->is_boolean()) link.closeSelf = c->get<bool>();
      links_.push_back(std::move(link));
    }
}

void PlaceholderView::Init(UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  for (size_t i = 0; i < links_.size(); ++i) {
    Link& link = links_[i];
    engine::GameObject* g = engine::FindRelative(*GetGameObject(), link.button);
    auto* button = g ? g->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      Logger::LogError(GetGameObject()->Name(), " has no button at ", link.button);
      continue;
    }
    engine::Ref<PlaceholderView> self(this);
    // The handler carries an index and a Ref that is checked at each click, so links_ must keep
    // its order once Init has run.
    link.handler = engine::Action<>([self, i] {
      if (auto* v = self.Get()) v->FollowLink(i);
    });
    button->onClick.Add(link.handler);
    link.bound = button;
  }
}

void PlaceholderView::Destroy() {
  // A link whose button was not found has nothing in bound, so the cast gives null and the link is
  // skipped.
  for (auto& link : links_)
    if (auto* b = dynamic_cast<engine::Button*>(link.bound.Get())) b->onClick.Remove(link.handler);
  BaseView::Destroy();
}

void PlaceholderView::FollowLink(size_t index) {
  if (index >= links_.size() || isViewLock || !isOpened) return;
  auto* manager = uiManager.Get();
  if (!manager) return;
  const Link& link = links_[index];
  // Taken before the close, so the parent passed on does not depend on what closing does to this
  // view.
  ParentViewPtr own = GetParentView();
  if (link.closeSelf) manager->CloseWindow(GetViewType(), false);
  manager->OpenWindow(link.open, nullptr, own);
}

}  // namespace Menu
