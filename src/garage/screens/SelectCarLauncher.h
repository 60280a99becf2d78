#pragma once
// A lobby button that opens the select-car screen for the main campaign's open level, standing
// in for the campaign screen's level path until it exists. It keeps its open-info, so the
// carousel opens where the player left it.
#include <memory>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/ui/Selectable.h"

namespace Menu::SelectCar {

class SCOpenInfo;

class SelectCarLauncher : public engine::Component {
 public:
  struct Settings {
    int32_t campaignId = 8;
    bool heroic = false;
  };
  /// {"campaignId", "heroic", "button" (path of the button below this object, "." for this
  ///  object)}
  void Configure(const engine::Json& values) override;

  /// Builds the campaign mission of the open level and opens the select-car screen over the view
  /// this button belongs to.
  void OpenSelectCar();
  const std::shared_ptr<SCOpenInfo>& OpenInfo() const { return openInfo_; }

 protected:
  void Awake() override;

 private:
  Settings settings_;
  engine::Ref<engine::Button> button_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::shared_ptr<SCOpenInfo> openInfo_;
  int32_t level_ = 0;
};

}  // namespace Menu::SelectCar
