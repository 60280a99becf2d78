/*
 * Hands each core component type to GameFeatures together with a name, in one call that covers the
 * persistent managers first and the shared widgets after them. It creates no component itself and
 * keeps no state.
 */
#include "core/CoreModule.h"

#include "core/Analytics.h"
#include "core/CSVReader.h"
#include "core/FPSDisplay.h"
#include "core/FaderScreen.h"
#include "core/GameCore.h"
#include "core/GameFeatures.h"
#include "core/ScreenLoader.h"
#include "core/SoundController.h"
#include "core/SplashScreen.h"
#include "core/Timer.h"
#include "core/TutorialBase.h"
#include "core/UIWidgets.h"

// A component added here needs its header included above, since the type is a template argument.
void RegisterCoreFeature(GameFeatures& f) {
  // start-up's persistent managers and the loading screen
  f.Component<GameCore>("GameCore");
  f.Component<ScreenLoader>("ScreenLoader");
  f.Component<SplashScreen>("SplashScreen");
  f.Component<SplashScreenFromGameplay>("SplashScreenFromGameplay");
  f.Component<FaderScreen>("FaderScreen");
  f.Component<Fader>("Fader");
  f.Component<CSVReader>("CSVReader");
  // The name is spelled with its namespace, as for Menu::SoundController below; types outside a
  // namespace use the bare class name.
  f.Component<Menu::Analytics>("Menu::Analytics");
  f.Component<Timer>("Timer");
  f.Component<RaduderaTutorial>("RaduderaTutorial");
  f.Component<Menu::SoundController>("Menu::SoundController");
  // widgets and the frame counter
  f.Component<RedAlert>("RedAlert");
  f.Component<TakeAnimationEffect>("TakeAnimationEffect");
  f.Component<ActionController>("ActionController");
  f.Component<AnchorScaler>("AnchorScaler");
  f.Component<UISlider>("UISlider");
  f.Component<UIWaitServerMidnightBtn>("UIWaitServerMidnightBtn");
  f.Component<ScrollRectMultiTouchBlocker>("ScrollRectMultiTouchBlocker");
  f.Component<FPSDisplay>("FPSDisplay");
}
