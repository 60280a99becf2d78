/*
 * Shows dialogue lines in a window with two portraits and types each line letter by letter.
 * ShowDialogue places the bubble through DSideController, fills the DPerson slots, starts the
 * DialogueAnimation and then the Typing routine. A tap goes to OnNextEpisodeTap, which either
 * completes the text or runs the action given to Init; EpisodeComplete plays the closing animation
 * before its own action. The flags typingRunning_ and lineOpen_ decide what a tap means. Parts of
 * the window may still be asleep when first used, so their methods resolve widgets themselves and
 * do not count on Awake.
 */
#include "tutorial/story/Dialogue.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"

namespace Menu::Story {

namespace {
constexpr std::initializer_list<const char*> kSides = {"Left", "Right"};
// Names are turned into enum values by position, so the order here has to match the enum: "Tessa"
// stands at index 3 and Personage::Tessa is 3. The same holds for kSides and kEmotions; a name
// inserted in the middle of one list alone would shift those after it.
constexpr std::initializer_list<const char*> kPersonages = {"none", "Anna", "James", "Tessa", "Kris", "Lu"};
constexpr std::initializer_list<const char*> kEmotions = {"Default", "Serious",    "Smile", "Sad",    "Nervous",
                                                          "Doit",    "Displeased", "Shock", "Clever", "Think"};
}  // namespace

std::vector<Dialog> ReadDialogs(const engine::Json& v, const char* context) {
  std::vector<Dialog> out;
  const engine::Json* list = engine::json::GetArray(v, "dialogs", context);
  if (!list) return out;
  for (auto& d : *list) {
    if (!d.is_object()) {
      Logger::LogError(context, ": a dialogue line is not an object; left out");
      continue;
    }
    engine::json::Reader r(d, context);
    Dialog line;
    r.Read("editor", line.editor).Read("message", line.message);
    line.mainSide = static_cast<Side>(r.Enum("mainSide", kSides, 0));
    line.rightPerson = static_cast<Personage>(r.Enum("rightPerson", kPersonages, 0));
    line.leftPerson = static_cast<Personage>(r.Enum("leftPerson", kPersonages, 0));
    line.emotion = static_cast<Emotion>(r.Enum("emotion", kEmotions, 0));
    out.push_back(std::move(line));
  }
  return out;
}

// No match gives an empty string; the general sprite of the character is not substituted here.
std::string PersonageInfo::GetEmotionSprite(Emotion e) const {
  for (auto& s : emotionsSprite)
    if (s.emotion == e) return s.sprite;
  return {};
}

// ---------------------------------------------------------------- portrait slot

const Menu::WidgetTable DPerson::kWidgets{"Menu::Story::DPerson", {{"personageImage", &DPerson::personageImage, "."}}};

void DPerson::Configure(const engine::Json& v) { widgets_.Read(v); }
void DPerson::Awake() { widgets_.ResolveOnce(*this); }

void DPerson::SetPersonage(const PersonageInfo& info) {
  widgets_.ResolveOnce(*this);
  personage = info.personage;
  if (auto* img = personageImage.Get()) img->SetSprite(info.sprite);
}

// Changes the slot's visibility but not personage, which SetPersonage alone updates. If Anna
// leaves for a line and returns, the slot is hidden and shown again, personage is still Anna, and
// the result is false because her sprite is still in place.
bool DPerson::IsChanged(Personage p) {
  GetGameObject()->SetActive(p != Personage::none);
  return p != personage;
}

void DPerson::SetActive(bool isActive) {
  widgets_.ResolveOnce(*this);
  if (auto* img = personageImage.Get())
    img->SetColor(isActive ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1});
  // The test of ActiveSelf keeps an empty slot hidden: without it, a speaker of none would be
  // switched back on. It therefore relies on IsChanged having set the visibility first.
  if (isActive && GetGameObject()->ActiveSelf()) {
    // Off and on again restarts the slot's animations for the new speaker.
    GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(true);
  }
}

// ---------------------------------------------------------------- side controller

const Menu::WidgetTable DSideController::kWidgets{"Menu::Story::DSideController",
                                                  {{"dialogueRootRect", &DSideController::dialogueRootRect},
                                                   {"nameRootRect", &DSideController::nameRootRect},
                                                   {"dialogueTailRect", &DSideController::dialogueTailRect}}};

void DSideController::Configure(const engine::Json& v) {
  widgets_.Read(v);
  auto read = [&](const char* key, DialoguePositions& p) {
    // A side that is missing or not an object keeps its present positions; a side that is given
    // has all three replaced.
    if (!v.contains(key) || !v[key].is_object()) return;
    const engine::Json& o = v[key];
    const char* ctx = "Menu::Story::DSideController";
    p.dialogueRootPosition = engine::json::GetVec2(o, "dialogueRootPosition", {}, ctx);
    p.nameRootPosition = engine::json::GetVec2(o, "nameRootPosition", {}, ctx);
    p.dialogueTailPosition = engine::json::GetVec2(o, "dialogueTailPosition", {}, ctx);
  };
  read("leftDialoguesPositions", leftDialoguesPositions);
  read("rightDialoguesPositions", rightDialoguesPositions);
}
void DSideController::Awake() { widgets_.ResolveOnce(*this); }

void DSideController::SetSide(Side side) {
  // The window's body sleeps until its first line: its parts are found on first use.
  widgets_.ResolveOnce(*this);
  const DialoguePositions& p = side == Side::Right ? rightDialoguesPositions : leftDialoguesPositions;
  if (auto* r = dialogueRootRect.Get()) r->SetAnchoredPosition(p.dialogueRootPosition);
  if (auto* r = nameRootRect.Get()) r->SetAnchoredPosition(p.nameRootPosition);
  if (auto* r = dialogueTailRect.Get()) {
    r->SetAnchoredPosition(p.dialogueTailPosition);
    // A half turn about the vertical axis is a mirror in the plane: the tail points left.
    engine::Vector2 s = r->GetTransform().LocalScale();
    // The sign is dropped before it is chosen anew, so repeated calls do not flip the tail back
    // and forth. A scale of 1.5 becomes -1.5 for Left, stays -1.5 on a second Left, and returns to
    // 1.5 for Right.
    float x = s.x < 0 ? -s.x : s.x;
    r->GetTransform().SetLocalScale({side == Side::Left ? -x : x, s.y});
  }
}

// ---------------------------------------------------------------- animation

const Menu::WidgetTable DialogueAnimation::kWidgets{"Menu::Story::DialogueAnimation",
                                                    {{"animator", &DialogueAnimation::animator, "."},
                                                     {"leftPersonRect", &DialogueAnimation::leftPersonRect},
                                                     {"rightPersonRect", &DialogueAnimation::rightPersonRect},
                                                     {"dialogueRoot", &DialogueAnimation::dialogueRoot},
                                                     {"uiGradient", &DialogueAnimation::uiGradient}}};

void DialogueAnimation::Configure(const engine::Json& v) { widgets_.Read(v); }
void DialogueAnimation::Awake() { widgets_.ResolveOnce(*this); }

// Puts the animated parts into a fixed starting pose, whatever the previous clip left: portraits
// at x -635.3 and 635.3 with their own y kept, the bubble at full scale, and the gradient's second
// colour opaque black.
void DialogueAnimation::ResetAnimation() {
  widgets_.ResolveOnce(*this);
  if (auto* r = leftPersonRect.Get()) r->SetAnchoredPosition({-kPortraitOffset, r->AnchoredPosition().y});
  if (auto* r = rightPersonRect.Get()) r->SetAnchoredPosition({kPortraitOffset, r->AnchoredPosition().y});
  if (auto* r = dialogueRoot.Get()) r->GetTransform().SetLocalScale({1, 1});
  if (auto* g = uiGradient.Get()) g->SetColors(g->Color1(), engine::Color{0, 0, 0, 1});
}

void DialogueAnimation::SetSideAnimation(Side side) {
  widgets_.ResolveOnce(*this);
  if (auto* a = animator.Get()) a->SetTrigger(side == Side::Left ? "ChangeLeft" : "ChangeRight");
}

void DialogueAnimation::SetCloseAnimation(engine::Action<> action) {
  widgets_.ResolveOnce(*this);
  // Stored before anything can finish, since the branch without an animator runs it immediately. A
  // second call before the clip ends replaces the first action, which then never runs.
  onClosingFinish = std::move(action);
  if (auto* a = animator.Get()) {
    a->SetTrigger("Close");
  } else {
    // Without a controller no clip ends: the window closes at once rather than never.
    OnCloseAnimFinish();
  }
}

void DialogueAnimation::OnCloseAnimFinish() {
  // Once per closing: a clip heard again must not load a second episode.
  auto finish = std::move(onClosingFinish);
  // Cleared before the call, not after: the action may start another closing, and clearing
  // afterwards would throw away the action just stored.
  onClosingFinish = {};
  if (finish) finish();
}

// Expects the closing clip to carry an event with exactly this name; without it the action passed
// to SetCloseAnimation stays pending. Other event names are ignored.
void DialogueAnimation::OnAnimationEvent(const std::string& eventName) {
  if (eventName == "OnCloseAnimFinish") OnCloseAnimFinish();
}

// ---------------------------------------------------------------- window

const Menu::WidgetTable Dialogue::kWidgets{"Menu::Story::Dialogue",
                                           {{"sideController", &Dialogue::sideController},
                                            {"dialogueAnimation", &Dialogue::dialogueAnimation},
                                            {"clickZone", &Dialogue::clickZone},
                                            {"leftPerson", &Dialogue::leftPerson},
                                            {"rightPerson", &Dialogue::rightPerson},
                                            {"nameTxt", &Dialogue::nameTxt},
                                            {"messageTxt", &Dialogue::messageTxt},
                                            {"tapTxt", &Dialogue::tapTxt}}};

void Dialogue::Configure(const engine::Json& v) {
  const char* ctx = "Menu::Story::Dialogue";
  widgets_.Read(v);
  latterPrintTime = engine::json::GetFloat(v, "latterPrintTime", latterPrintTime, ctx);
  // Zero is accepted and means no deliberate delay between letters; a negative value such as -1
  // becomes 0.05.
  if (latterPrintTime < 0) {
    Logger::LogError(ctx, ": latterPrintTime below 0; 0.05 s a letter");
    latterPrintTime = 0.05f;
  }
  // Emptied first, so configuring again replaces the characters instead of adding duplicates, of
  // which Info would find just the first.
  personagesInfo.clear();
  if (const engine::Json* list = engine::json::GetArray(v, "personagesInfo", ctx)) {
    for (auto& p : *list) {
      if (!p.is_object()) continue;
      engine::json::Reader r(p, ctx);
      PersonageInfo info;
      r.Read("name", info.name).Read("sprite", info.sprite);
      info.personage = static_cast<Personage>(r.Enum("personage", kPersonages, 0));
      if (const engine::Json* em = engine::json::GetArray(p, "emotionsSprite", ctx)) {
        for (auto& e : *em) {
          if (!e.is_object()) continue;
          engine::json::Reader er(e, ctx);
          PersonageEmotionSprite s;
          s.emotion = static_cast<Emotion>(er.Enum("emotion", kEmotions, 0));
          er.Read("sprite", s.sprite);
          info.emotionsSprite.push_back(std::move(s));
        }
      }
      personagesInfo.push_back(std::move(info));
    }
  }
}

void Dialogue::Awake() {
  widgets_.Resolve(*this);
  if (auto* zone = clickZone.Get())
    if (auto* b = zone->GetComponent<engine::Button>())
      b->onClick.Add(engine::Action<>::Bind(this, &Dialogue::OnNextEpisodeTap));
}

void Dialogue::OnEnable() {
  // Shown again (a popup hid the window) while a line is set: type it again from its start.
  if (!msgText.empty() && typingRunning_) StartTyping();
}

void Dialogue::Init(engine::Action<> onNext) {
  onNextEpisodeCallback = std::move(onNext);
  if (auto* t = tapTxt.Get()) t->SetText(Localizer::GetTextLocalizeStory("str_tap"));
}

const PersonageInfo* Dialogue::Info(Personage p) const {
  for (auto& i : personagesInfo)
    if (i.personage == p) return &i;
  return nullptr;
}

// Updates one portrait and, for the speaking side, the name plate. A speaker without an entry in
// personagesInfo gets an empty name, so the previous speaker's name does not stay over the new
// line. The portrait is touched only when the character differs from the one last set.
void Dialogue::ShowSlot(DPerson* slot, Personage p, bool speaks) {
  if (!slot) return;
  const PersonageInfo* info = Info(p);
  if (slot->IsChanged(p)) {
    if (info) slot->SetPersonage(*info);
    else if (p != Personage::none) Logger::LogError("Dialogue: no portrait for character ", static_cast<int>(p));
  }
  if (speaks && nameTxt) nameTxt->SetText(info ? Localizer::GetTextLocalizeStory(info->name) : std::string());
}

void Dialogue::ShowDialogue(const Dialog& line) {
  if (auto* s = sideController.Get()) s->SetSide(line.mainSide);
  ShowSlot(rightPerson.Get(), line.rightPerson, line.mainSide == Side::Right);
  ShowSlot(leftPerson.Get(), line.leftPerson, line.mainSide == Side::Left);
  // Lighting comes after both ShowSlot calls, because SetActive restarts animations only on a slot
  // that is already visible.
  if (auto* r = rightPerson.Get()) r->SetActive(line.mainSide == Side::Right);
  if (auto* l = leftPerson.Get()) l->SetActive(line.mainSide == Side::Left);
  msgText = Localizer::GetTextLocalizeStory(line.message);
  if (auto* t = tapTxt.Get()) t->GetGameObject()->SetActive(false);
  // Arms one next-line tap for this line; OnNextEpisodeTap uses it up.
  lineOpen_ = true;
  if (auto* a = dialogueAnimation.Get()) {
    a->ResetAnimation();
    a->GetGameObject()->SetActive(true);
  }
  if (auto* z = clickZone.Get()) z->SetActive(true);
  StartTyping();
  // Triggered after the reset and the activation above, so the side change starts from the reset
  // pose with the body shown.
  if (auto* a = dialogueAnimation.Get()) a->SetSideAnimation(line.mainSide);
  previousDialog = line;
}

void Dialogue::StartTyping() {
  // Typing reads msgText afresh after each wait. A pass left running would carry its old index
  // into the new line and write to the same label.
  if (typingRunning_) StopRoutine(typing_);
  // Every pass starts from an empty label, so a window shown again never doubles the text.
  if (auto* m = messageTxt.Get()) m->SetText({});
  // Set before the return below, because OnEnable looks at it to know that a line is still to be
  // typed. It also precedes StartRoutine: an empty message has no wait, and setting the flag after
  // its FinishTyping would leave it stuck on.
  typingRunning_ = true;
  if (!IsActiveAndEnabled()) return;  // OnEnable starts it once the window is shown
  typing_ = StartRoutine(Typing());
}

engine::Routine Dialogue::Typing() {
  // A letter at a time, a letter being a whole UTF-8 sequence (Polish, Greek, Cyrillic).
  std::string shown;
  for (size_t i = 0; i < msgText.size();) {
    // The index moves by bytes but stops at letter boundaries. For "Łu", three bytes long, i goes
    // 0, 2, 3: two steps, and the label never receives half a letter.
    const size_t next = engine::NextCodePoint(msgText, i);
    shown.append(msgText, i, next - i);
    i = next;
    if (auto* m = messageTxt.Get()) m->SetText(shown);
    // The wait also follows the last letter, so 40 letters at 0.05 s bring the tap hint after
    // about 2 seconds.
    co_await engine::WaitSeconds{latterPrintTime};
  }
  FinishTyping();
}

void Dialogue::FinishTyping() {
  typingRunning_ = false;
  if (auto* t = tapTxt.Get()) t->GetGameObject()->SetActive(true);
}

// The first tap during typing shows the full text at once and goes no further. The next one runs
// the owner's action, and taps after that do nothing until ShowDialogue opens another line.
void Dialogue::OnNextEpisodeTap() {
  if (typingRunning_) {
    StopRoutine(typing_);
    if (auto* m = messageTxt.Get()) m->SetText(msgText);
    FinishTyping();
    return;
  }
  if (!lineOpen_) return;
  // Cleared before the callback, which may call ShowDialogue and set it again; clearing it
  // afterwards would swallow the tap meant for the new line.
  lineOpen_ = false;
  if (onNextEpisodeCallback) onNextEpisodeCallback();
}

// Takes the window away at once, with no closing clip, and leaves a pending closing action unrun.
void Dialogue::HideDialoge() {
  if (auto* a = dialogueAnimation.Get()) a->GetGameObject()->SetActive(false);
  if (auto* z = clickZone.Get()) z->SetActive(false);
}

// Looks at the whole hierarchy, so an active body under a hidden parent does not count as on
// screen.
bool Dialogue::IsOnScreen() const {
  auto* a = dialogueAnimation.Get();
  return a && a->GetGameObject()->ActiveInHierarchy();
}

// The action is either kept for the end of the clip or run before this returns, so a caller has to
// be ready for both. An empty action is accepted.
void Dialogue::EpisodeComplete(engine::Action<> action) {
  // A window that shows no line has no closing to play (an episode or a step without lines):
  // its owner goes on at once instead of waiting for a clip that never runs.
  if (auto* a = dialogueAnimation.Get(); a && IsOnScreen()) a->SetCloseAnimation(std::move(action));
  else if (action) action();
}

}  // namespace Menu::Story
