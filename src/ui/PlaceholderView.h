#pragma once
// A plain view that stands in for a screen whose own view is not built yet: its type is
// authored, and its authored buttons open other views with this view's link as parent.
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "ui/BaseView.h"

namespace Menu {

class PlaceholderView : public BaseView {
 public:
  /// Authored values, besides the base's: "viewType" (name or number) and "links":
  /// [{"button": path, "open": view type, "closeSelf": bool}].
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return viewType_; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Destroy() override;

  /// What a link's button does: unless locked, closes this view first when asked, then opens
  /// the target with this view's link as parent.
  void FollowLink(size_t index);

 private:
  struct Link {
    std::string button;
    ViewType open = ViewType::Lobby;
    bool closeSelf = false;
    engine::Action<> handler;
    engine::Ref<engine::Component> bound;
  };
  ViewType viewType_ = ViewType::Lobby;
  std::vector<Link> links_;
};

}  // namespace Menu
