/*
 * Builds menu objects from JSON trees instead of loading the shipped scene. SetUp enters an empty
 * "Menu" scene, AddView places views in it, and MakeManager comes after them because the manager
 * initialises the views it finds as it wakes. Orders and Layers then read back how the manager
 * sorted a view's canvases.
 */
#include "support/menu/MenuFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "ui/UIManager.h"

namespace menutest {

void MenuFixture::SetUp() {
  StartupFixture::SetUp();
  // The empty builder lets the scene load without content, leaving tests to add only what they
  // need.
  runtime->Scenes().RegisterBuilder("Menu", [] {});
  runtime->Scenes().LoadSceneImmediate(1);
}

void MenuFixture::TearDown() { StartupFixture::TearDown(); }

BaseView* MenuFixture::AddView(const ViewSpec& spec) {
  using engine::Json;
  // The object name and the component's viewType both come from this string, so they always agree.
  std::string name = Menu::ToString(spec.type);
  Json tree = {{"name", name}, {"active", false}};
  Json comps = Json::array();
  comps.push_back({{"type", "RectTransform"}});
  Json canvasPaths = Json::array();
  Json children = Json::array();
  comps.push_back({{"type", "Canvas"}, {"sortingLayer", "UIDown"}});
  canvasPaths.push_back(".");
  // The view's own object holds the first canvas, listed as ".", and each further one sits on a
  // child. canvases = 3 gives the paths ".", "Layer1" and "Layer2".
  for (int i = 1; i < spec.canvases; ++i) {
    std::string child = "Layer" + std::to_string(i);
    children.push_back(
        {{"name", child},
         {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"overrideSorting", true}}})}});
    canvasPaths.push_back(child);
  }
  // Zero canvases takes back the Canvas and the path added above. This must stay ahead of the
  // group and fader lines, because comps is replaced as a whole.
  if (spec.canvases == 0) {
    comps = Json::array({{{"type", "RectTransform"}}});
    canvasPaths = Json::array();
  }
  if (spec.group) comps.push_back({{"type", "CanvasGroup"}});
  if (spec.fader) comps.push_back({{"type", "OpenCloseFaderAnimation"}});
  Json view = {
      {"type", spec.component}, {"viewType", name}, {"isWaterfall", spec.waterfall}, {"canvases", canvasPaths}};
  if (spec.backItem || spec.otherItem) {
    view["topLeftPanel"] = "TopLeftPanel";
    // backItem wins when both flags are set. Either way the panel has a single inactive item, and
    // only its name differs.
    std::string item = spec.backItem ? "BackItem" : "GoldItem";
    children.push_back(
        {{"name", "TopLeftPanel"},
         {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Menu::TopPanel"}}})},
         {"children", Json::array({{{"name", item},
                                    {"active", false},
                                    {"components", Json::array({{{"type", "RectTransform"}},
                                                                {{"type", "Image"}},
                                                                {{"type", "Button"}},
                                                                {{"type", "Menu::BackPanelItem"}}})}}})}});
  }
  // The view component is added after the canvas, group and fader it works with.
  comps.push_back(view);
  tree["components"] = comps;
  tree["children"] = children;
  engine::GameObject* g = engine::Templates::Build(tree);
  // Returns null if the tree could not be built or spec.component does not yield a BaseView.
  return g ? g->GetComponent<BaseView>() : nullptr;
}

Menu::UIManager* MenuFixture::MakeManager(const engine::Json& values) {
  engine::Json c = values;
  // Set after the copy, so a "type" in values cannot replace the manager's own.
  c["type"] = "Menu::UIManager";
  engine::Json tree = {{"name", "UIManager"}, {"components", engine::Json::array({c})}};
  engine::GameObject* g = engine::Templates::Build(tree);
  // ui is overwritten on each call and becomes null when the build fails, so check the result
  // before using it.
  ui = g ? g->GetComponent<Menu::UIManager>() : nullptr;
  return ui;
}

void MenuFixture::PressBack() {
  // One frame runs with the key down and one after its release. Without the second frame, two
  // calls in a row could look like one long press.
  engine::Input::Press(engine::KeyCode::Escape);
  runtime->RunFrames(1);
  engine::Input::Release(engine::KeyCode::Escape);
  runtime->RunFrames(1);
}

// One number per canvas, in the order the view lists them, so a view built with canvases = 0 gives
// an empty result. Layers follows the same order, which lets the two be compared index by index.
std::vector<int> MenuFixture::Orders(BaseView* view) const {
  std::vector<int> out;
  for (auto* c : view->Canvases()) out.push_back(c->SortingOrder());
  return out;
}

std::vector<std::string> MenuFixture::Layers(BaseView* view) const {
  std::vector<std::string> out;
  for (auto* c : view->Canvases()) out.push_back(c->SortingLayerName());
  return out;
}

}  // namespace menutest
