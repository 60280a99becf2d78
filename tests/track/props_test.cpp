// The track's moving things: props put back at rest on a restart, pick-ups that hide and go
// once their effect has died out, decorations that fire once when the car passes, and the maps'
// authored zones, props, pick-ups and decorations found when a map is prepared.
#include "track/Props.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/car/CarTestWorld.h"
#include "support/io/LogCapture.h"
#include "track/InteractionItems.h"
#include "track/ItemsOnMap.h"
#include "track/MapsManager.h"
#include "track/SkinsCarSave.h"

namespace {

using engine::GameObject;
using engine::Json;

struct Props : ::testing::Test {
  cartest::World w{""};
  GameObject* Build(const Json& tree) { return engine::Templates::Build(tree); }
};

// Returned as data and not yet built, so a test can still add components or nest it under a
// parent.
Json Body(const std::string& name, engine::Vector2 at) {
  return {{"name", name},
          {"position", {at.x, at.y}},
          {"components", {{{"type", "Rigidbody2D"}, {"mass", 2}}, {{"type", "BoxCollider2D"}, {"size", {0.3, 0.3}}}}}};
}

// Init has to run while the bodies still stand where they belong, since Restart brings them back
// to that state. The crate is checked in world space and the stack's parts relative to their
// parent.
TEST_F(Props, RestartPutsEveryBodyBackAtRest) {
  Json crate = Body("Crate", {3, 4});
  crate["components"].push_back({{"type", "StaticProp"}});
  // The boxes are 0.3 high and their centres 0.4 apart, so they start 0.1 clear of each other.
  Json stack = {{"name", "Stack"},
                {"components", {{{"type", "BalancerProp"}}}},
                {"children", {Body("A", {0, 0}), Body("B", {0, 0.4f})}}};
  auto* a = Build(crate);
  auto* b = Build(stack);
  auto* staticProp = a->GetComponent<StaticProp>();
  auto* balancer = b->GetComponent<BalancerProp>();
  staticProp->Init();
  balancer->Init();
  // One record for each of the two child bodies; a body without one could not be put back.
  ASSERT_EQ(balancer->propsRidgedbodyParams.size(), 2u);
  w.Frames(2);
  for (auto* rb : {a->GetComponent<engine::Rigidbody2D>(),
                   b->GetTransform().Find("A")->GetGameObject()->GetComponent<engine::Rigidbody2D>(),
                   b->GetTransform().Find("B")->GetGameObject()->GetComponent<engine::Rigidbody2D>()}) {
    rb->SetVelocity({5, 3});
    rb->SetAngularVelocity(90);
  }
  w.Frames(30);  // they fly off and fall apart
  staticProp->Restart();
  balancer->Restart();
  // A frame is 1/60 s, so a body that kept its speed of 5 would move about 0.08 here and miss the
  // tolerance of 0.05. Restart must therefore clear the motion as well as the place.
  w.Frames(1);
  EXPECT_NEAR(a->GetTransform().Position().x, 3, 0.05);
  EXPECT_NEAR(a->GetTransform().Position().y, 4, 0.05);
  for (const char* part : {"A", "B"}) {
    auto* t = b->GetTransform().Find(part);
    EXPECT_NEAR(t->LocalPosition().x, 0, 0.05) << part;
    EXPECT_NEAR(t->LocalPosition().y, part[0] == 'A' ? 0 : 0.4f, 0.05) << part;
    EXPECT_NEAR(t->GetGameObject()->GetComponent<engine::Rigidbody2D>()->AngularVelocity(), 0, 1) << part;
  }
}

// The optional effect is a single burst of five particles that live 0.5 s, longer than the
// emitter's own 0.3 s. It is thus still alive after its duration has ended, which the tests of the
// waiting rely on. Without withFx there is no effect child.
Json PickUp(const std::string& name, const std::string& type, bool withFx) {
  Json children = Json::array({{{"name", "Visual"}}});
  if (withFx)
    children.push_back({{"name", "Fx"},
                        {"components",
                         {{{"type", "ParticleEmitter"},
                           {"playOnAwake", false},
                           {"looping", false},
                           {"duration", 0.3},
                           {"emissionRate", 0},
                           {"startLifetime", 0.5},
                           {"bursts", {{{"time", 0}, {"count", 5}}}}}}}});
  return {{"name", name},
          {"tag", "Loot"},
          {"components", {{{"type", type}, {"visualItem", "Visual"}, {"fx_take", withFx ? "Fx" : ""}}}},
          {"children", children}};
}

TEST_F(Props, APickUpHidesAndGoesOnceItsEffectHasDiedOut) {
  // The Ref turns false once its object is destroyed, so it can be asked after the item has gone;
  // a raw pointer could not.
  engine::Ref<GameObject> plain = Build(PickUp("Coin", "Gameplay::CoinOnMap", false));
  plain->GetComponent<Gameplay::ItemOnMapBase>()->Execute();
  w.Frames(1);
  EXPECT_FALSE(plain) << "without a take effect it goes at once";

  engine::Ref<GameObject> coin = Build(PickUp("Coin", "Gameplay::CoinOnMap", true));
  auto* item = coin->GetComponent<Gameplay::ItemOnMapBase>();
  item->Execute();
  EXPECT_FALSE(item->visualItem->ActiveSelf());
  EXPECT_TRUE(item->fx_take->IsAlive());
  w.Frames(18);  // 0.3 s: the burst's particles live on
  ASSERT_TRUE(coin);
  item->Execute();  // touched again: the effect plays again and the wait starts over
  // 24 frames are 0.4 s. The first burst would have ended by now, 0.7 s after its start, but the
  // second has 0.1 s left, so the item stands only if the wait was started anew.
  w.Frames(24);
  EXPECT_TRUE(coin) << "the second effect is still alive";
  // Waits for the end of the effect without fixing the frame on which the item goes.
  ASSERT_TRUE(w.Until([&] { return !coin; }, 2));
}

// The object's name says what is opened: Skin_car3_skin2 is skin 2 of car 3, once "(Clone)" is cut
// off. In Skin_carX_skin2 the car is no number, so a warning is logged and nothing is opened, yet
// the item still goes.
TEST_F(Props, ASkinPickUpWithABadNameIsStillTaken) {
  // The save and the preferences are shared by the whole process, so they are cleared before the
  // test and again after it.
  Gameplay::SkinsCarSave::Reset();
  engine::Prefs::DeleteAll();
  engine::Ref<GameObject> good = Build(PickUp("Skin_car3_skin2(Clone)", "Gameplay::SkinOnMap", false));
  engine::Ref<GameObject> bad = Build(PickUp("Skin_carX_skin2", "Gameplay::SkinOnMap", false));
  good->GetComponent<Gameplay::ItemOnMapBase>()->Execute();
  EXPECT_EQ(good->Name(), "Skin_car3_skin2");
  {
    // The capture covers just the bad item's pick-up, so a warning from the good one would not be
    // counted here.
    testio::LogCapture log;
    bad->GetComponent<Gameplay::ItemOnMapBase>()->Execute();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"item on map has invalid name"}), 1);
  }
  w.Frames(1);
  EXPECT_FALSE(good);
  EXPECT_FALSE(bad);
  EXPECT_TRUE(Gameplay::SkinsCarSave::GetSave().IsSkinOpened(3, 2));
  EXPECT_EQ(Gameplay::SkinsCarSave::GetSave().skins.size(), 1u) << "the bad name opened nothing";
  Gameplay::SkinsCarSave::Reset();
  engine::Prefs::DeleteAll();
}

// Positions add up from the parent at (100, 10): Fall stands at x 105 and Burst at (120, 11).
// Their limits are x 103 for Fall, and x 120 with a height of 14 for Burst.
TEST_F(Props, DecorationsFireOnceWhenTheCarHasPassed) {
  // Kinematic at first, so the fragment hangs in place until Execute lets it go.
  Json frag = {{"name", "F"}, {"position", {1, 0}}, {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}}}};
  Json parent = {{"name", "Decor"},
                 {"position", {100, 10}},
                 {"children",
                  {{{"name", "Fall"},
                    {"position", {5, 0}},
                    {"components", {{{"type", "XPosInteractionItem"}, {"xActivateOffset", 2}, {"rigidbodys", {"F"}}}}},
                    {"children", {frag}}},
                   {{"name", "Burst"},
                    {"position", {20, 1}},
                    {"components",
                     {{{"type", "XYosInteractionItem"},
                       {"xActivateOffset", 0},
                       {"yActivateOffset", 3},
                       {"fragments", {"F"}},
                       {"centerExplosion", "C"},
                       {"powerExplosion", 4}}}},
                    {"children", {frag, {{"name", "C"}}}}}}}};
  auto* root = Build(parent);
  auto* fall = root->GetTransform().Find("Fall")->GetGameObject()->GetComponent<XPosInteractionItem>();
  auto* burst = root->GetTransform().Find("Burst")->GetGameObject()->GetComponent<XYosInteractionItem>();
  struct Case {
    ItemInteractionBase* item;
    engine::Vector2 at;
    bool ready;
  } cases[] = {
      {fall, {103, 0}, false},     // the x limit is 105 - 2
      {fall, {103.1f, 50}, true},  // past it: fires, whatever the height
      {fall, {200, 0}, false},     // only once
      {burst, {121, 20}, false},   // past x but above 10 + 1 + 3
      {burst, {121, 13.9f}, true}, {burst, {121, 0}, false},
  };
  // The order of the rows matters, as a true answer uses the item up and later ones are false. A
  // refusal doesn't: Burst is turned down at height 20 and still fires at 13.9.
  for (auto& c : cases) EXPECT_EQ(c.item->IsReady(c.at), c.ready) << c.at.x << "," << c.at.y;
  // IsReady only answers; the release of the fragments happens here.
  fall->Execute();
  burst->Execute();
  EXPECT_FALSE(fall->rigidbodys[0]->IsKinematic());
  EXPECT_FALSE(burst->fragments[0]->IsKinematic());
  // The fragment stands 1 to the right of the centre, so the whole push of 4 goes along x.
  EXPECT_NEAR(burst->fragments[0]->Velocity().x, 4, 1e-3) << "pushed away from the centre with the explosion's power";
}

TEST_F(Props, TheMapsCarryEveryZoneKindAndTheirPropsPickUpsAndDecorations) {
  // Gathered over all three maps, so one map alone need not have every kind.
  std::set<std::string> kinds;
  for (const char* name : {"Map_Hills_01", "Map_Sand_01", "Map_Snow_01"}) {
    auto* maps = GameObject::Create("Maps")->AddComponent<Gameplay::MapsManager>();
    ASSERT_TRUE(maps->InitManager({name, 0, false})) << name;
    auto* map = maps->FirstMap();
    EXPECT_GE(map->listZones.size(), 4u) << name;
    EXPECT_GE(map->listProps.size(), 4u) << name;
    EXPECT_EQ(maps->GetInteractionItems().size(), 2u) << name;
    for (auto* zone : map->listZones) {
      // The list's type gives no way to the game object here, so the zone is cast to its component
      // side first.
      auto* c = dynamic_cast<engine::Component*>(zone);
      std::string n = c->GetGameObject()->Name();
      // The kind is the name up to its first underscore, so IceZone_2 would count as IceZone; a
      // name without one is taken whole.
      kinds.insert(n.substr(0, n.find('_')));
      EXPECT_FALSE(c->GetGameObject()->GetComponent<engine::Collider2D>() == nullptr) << n;
    }
    int loot = 0;
    for (auto* item : map->GetGameObject()->GetComponentsInChildren<Gameplay::ItemOnMapBase>()) {
      EXPECT_TRUE(item->GetGameObject()->CompareTag("Loot"));
      ++loot;
    }
    EXPECT_GT(loot, 10) << name;
    // Removes this map before the next one loads.
    engine::GameObject::DestroyImmediate(map->GetGameObject());
  }
  // The sets must be equal, so a new kind of zone on a map fails here until it is listed.
  EXPECT_EQ(kinds, (std::set<std::string>{"IceZone", "MarsheZone", "SandZone", "WaterZone", "WoodZone", "StoneZone",
                                          "RoofZone"}));
}

// Unlike the test of single props, this one calls no Init on them: loading the map prepares its
// props, and the manager's Restart has to reach them through the map.
TEST_F(Props, AMapRestartPutsItsPropsBack) {
  auto* maps = GameObject::Create("Maps")->AddComponent<Gameplay::MapsManager>();
  ASSERT_TRUE(maps->InitManager({"Map_Hills_01", 0, false}));
  auto* crate = maps->FirstMap()->GetTransform().Find("Props/Crate_Hills");
  ASSERT_NE(crate, nullptr);
  const engine::Vector3 start = crate->Position();
  crate->GetGameObject()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 8});
  w.Frames(30);
  // Makes sure the crate has really left its place; otherwise the checks after the restart would
  // prove nothing.
  ASSERT_GT(crate->Position().y, start.y + 1);
  maps->Restart();
  w.Frames(1);
  EXPECT_NEAR(crate->Position().x, start.x, 0.05);
  EXPECT_NEAR(crate->Position().y, start.y, 0.05);
}

}  // namespace
