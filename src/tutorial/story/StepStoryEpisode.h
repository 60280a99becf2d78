#pragma once
// A dialogue step of a part tutorial: its lines play in the part tutorial's own window, and the
// step is done once the window has closed after the last line.
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tutorial/story/Story.h"

namespace Menu::Story {

class StepStoryEpisode : public engine::Component, public Interactive::IReleaseble {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void Init(Interactive::InteractiveService* service) override;
  void Release() override;
  void Complete() override;
  void NextStep();

  std::vector<Dialog> dialogs;
  engine::Ref<EpisodeEventBase> episodeEvent;
  int step = 0;
  engine::Ref<Interactive::InteractiveService> interactiveService;

 protected:
  void OnDestroy() override;

 private:
  Dialogue* Window() const;
  void SetDialog();

  bool completed_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Story
