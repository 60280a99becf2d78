#pragma once
// The menu root's view of a race that has just ended: the pending cross-scene record.
#include "flow/MenuManager.h"

namespace Menu::Race {

class MenuRaceReturn : public Racing::IRaceReturn {
 public:
  bool HasCrossGameplayData() override;
  void FinishRequestToServer(std::function<void(bool isSuccess)> done) override;
  ParentViewPtr GetParentViewToOpen() override;
  void DeleteCrossGameplayData() override;
};

}  // namespace Menu::Race
