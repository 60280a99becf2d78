/*
 * Hands the track's component types to GameFeatures, each paired with a text name.
 */
#include "track/TrackModule.h"

#include "core/GameFeatures.h"
#include "track/GroundDrawable.h"
#include "track/InteractionItems.h"
#include "track/ItemsOnMap.h"
#include "track/MapsManager.h"
#include "track/Parallax.h"
#include "track/Props.h"

void RegisterTrackFeature(GameFeatures& f) {
  f.Component<Gameplay::MapController>("MapController");
  f.Component<Gameplay::ClearMarker>("ClearMarker");
  f.Component<Gameplay::MapsManager>("MapsManager");
  f.Component<Gameplay::GroundDrawable>("GroundDrawable");
  f.Component<ParallaxController>("ParallaxController");
  f.Component<ParallaxLayer>("ParallaxLayer");
  f.Component<StaticProp>("StaticProp");
  f.Component<BalancerProp>("BalancerProp");
  // The name here carries the namespace, while Gameplay::MapController above is registered without
  // it. A name therefore can't be derived from its C++ type, and renaming the type leaves the text
  // unchanged.
  f.Component<Gameplay::CoinOnMap>("Gameplay::CoinOnMap");
  f.Component<Gameplay::SkinOnMap>("Gameplay::SkinOnMap");
  f.Component<XPosInteractionItem>("XPosInteractionItem");
  f.Component<XYosInteractionItem>("XYosInteractionItem");
}
