#pragma once
// The terms-of-use view shown at the first start: start-up waits until the player accepts.
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"

namespace Menu {

class TermsPolicyView : public engine::Component {
 public:
  void Configure(const engine::Json& values) override;

  /// Shows the view; callback runs once, when the player accepts.
  void Open(engine::Action<> callback);
  void Close();
  /// Stores the consent, runs the callback and hides the view.
  void OnOkClick();
  void PrivacyPolicyClick();
  void TermsOfUseClick();

  bool IsOpen() const;

 protected:
  void Awake() override;

 private:
  engine::Action<> callback;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu

/// The device-store key of the player's consent to the terms.
inline constexpr const char* kTermsOfUseKey = "TermsOfUse";
