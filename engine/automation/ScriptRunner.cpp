/*
 * Runs an automation script against the live game. Load turns the whole text into commands and
 * rejects unknown verbs, wrong argument counts, bad numbers and bad keys up front; Render then
 * works through them frame by frame. Step is asked about the current command until it returns
 * true, so a waiting command returns false and is asked again next frame, with startTime_ and
 * startFrame_ marking when it began. Taps, drags and keys go through Input, and pointer actions
 * check Unreachable first. Fail ends the script by moving next_ past the last command.
 */
#include "engine/automation/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/StateReport.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits a line at white space. A # ends the line only where a word would begin, so a#b stays one
// word. Inside quotes a backslash keeps the next character as it is, and "" gives an empty
// argument. Words are appended to out, so the caller passes it empty.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          tok += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          tok += c;
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
    }
    out.push_back(std::move(tok));
  }
  return true;
}

// Takes the whole text or nothing: strtod must stop at the end of the string, so "5s" fails. The
// range test also turns away nan, as comparisons with it are false. out is written even when the
// result is false.
bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == 0 && out >= 0 && out < 1e9;
}

// A distance that may point either way (a drag's).
bool ParseOffset(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // Nan and infinity fail this comparison too.
  return !s.empty() && end && *end == 0 && std::fabs(out) < 1e6;
}

// Several names may give one key. out is left untouched for an unknown name, so Step, which
// ignores the result, relies on Load having checked it.
bool ParseKey(const std::string& name, KeyCode& out) {
  static const std::pair<const char*, KeyCode> kKeys[] = {
      {"escape", KeyCode::Escape}, {"back", KeyCode::Escape},
      {"left", KeyCode::Left},     {"right", KeyCode::Right},
      {"up", KeyCode::Up},         {"down", KeyCode::Down},
      {"a", KeyCode::A},           {"d", KeyCode::D},
      {"w", KeyCode::W},           {"s", KeyCode::S},
      {"space", KeyCode::Space},   {"return", KeyCode::Return},
      {"enter", KeyCode::Return},  {"backspace", KeyCode::Backspace},
      {"tab", KeyCode::Tab},       {"gas", KeyCode::Right},
      {"brake", KeyCode::Left},    {"f1", KeyCode::F1},
      {"f2", KeyCode::F2},         {"f3", KeyCode::F3},
      {"f4", KeyCode::F4},         {"f5", KeyCode::F5},
      {"f6", KeyCode::F6},         {"f7", KeyCode::F7},
      {"f8", KeyCode::F8},         {"f9", KeyCode::F9},
      {"f10", KeyCode::F10},       {"f11", KeyCode::F11},
      {"f12", KeyCode::F12},
  };
  std::string l = Lower(name);
  for (auto& [n, k] : kKeys)
    if (l == n) {
      out = k;
      return true;
    }
  return false;
}

struct Shape {
  const char* verb;
  size_t minArgs, maxArgs;
};
// Load looks verbs up here, so a new command needs a row as well as a branch in Step. The counts
// leave out the verb. expect goes up to 1000 because the unquoted words of a text are separate
// arguments until Load joins them.
constexpr Shape kShapes[] = {
    {"wait", 1, 1},       {"waitframes", 1, 1}, {"waitactive", 1, 2}, {"waittappable", 1, 2}, {"tap", 1, 1},
    {"tapif", 1, 2},      {"press", 1, 1},      {"release", 1, 1},    {"key", 1, 1},          {"hold", 2, 2},
    {"screenshot", 1, 1}, {"state", 1, 1},      {"expect", 2, 1000},  {"quit", 0, 1},         {"type", 2, 2},
    {"waitstate", 2, 3},  {"autotap", 1, 1},    {"follow", 2, 3},     {"keyboard", 1, 1},     {"drag", 3, 4},
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A value of the state report as a script compares it: "provider.key.key" names it; a text reads
// as it is, anything else as JSON, and a value that is not there as "(none)".
std::string StateValue(const std::string& name) {
  std::vector<std::string> keys;
  for (size_t start = 0;;) {
    const size_t dot = name.find('.', start);
    keys.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  Json value = StateReport::Get(keys.front());
  // For "tutorial.step" the report of tutorial is fetched first and step looked up inside it. A
  // missing key, or a value that is no object, makes value discarded and ends the loop. The child
  // is copied before value is overwritten, since it lives inside value.
  for (size_t i = 1; i < keys.size() && !value.is_discarded(); ++i)
    value = value.is_object() && value.contains(keys[i]) ? Json(value[keys[i]]) : Json(Json::value_t::discarded);
  if (value.is_discarded()) return "(none)";
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Why a tap at a UI object's centre would not reach it (something drawn over it takes the touch,
// or nothing there takes touches); empty when it would, or when the object is not a UI object.
std::string Unreachable(GameObject& g) {
  auto* rect = g.GetComponent<RectTransform>();
  UiSystem* ui = UiSystem::Find();
  if (!rect || !ui) return {};
  ui->Layout();  // the rectangles of this frame, whether or not it is drawn
  GameObject* top = ui->RaycastTop(rect->ScreenCenter());
  // The hit may be a child, such as a label on a button, so walk up from it: meeting g means that
  // g or something below it took the touch. A hit on a parent of g does not count.
  for (GameObject* a = top; a; a = a->GetTransform().Parent() ? a->GetTransform().Parent()->GetGameObject() : nullptr)
    if (a == &g) return {};
  return top ? "covered by " + PathOf(*top) : "nothing there takes touches";
}

}  // namespace

ScriptRunner& ScriptRunner::Install(Runtime& runtime) {
  auto r = std::make_unique<ScriptRunner>();
  // Taken before the move: the runtime then owns the runner, and the reference holds as long as
  // the runtime keeps it.
  ScriptRunner& ref = *r;
  runtime.AddSubsystem(std::move(r));
  return ref;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Load(ss.str(), error);
}

// Replaces any earlier script and its standing taps, and starts from the first command. Parsing
// stops at the first bad line; the commands before it are in commands_ by then, so a caller should
// not run the script after false.
bool ScriptRunner::Load(const std::string& text, std::string& error) {
  commands_.clear();
  autoTaps_.clear();
  next_ = 0;
  started_ = failed_ = done_ = false;
  failure_.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> tok;
    std::string err;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (!Tokenize(line, tok, err)) return fail(err);
    if (tok.empty()) continue;
    Command c;
    c.line = number;
    // The frame prefix is taken off so that tok[0] is the verb again. "@2.7" holds until frame 2,
    // as the cast drops the fraction; a lone "@" is left to fail as an unknown command.
    if (tok[0].size() > 1 && tok[0][0] == '@') {
      double f = 0;
      if (!ParseNumber(tok[0].substr(1), f)) return fail("'" + tok[0] + "' is not a frame number");
      c.atFrame = static_cast<long>(f);
      tok.erase(tok.begin());
      if (tok.empty()) return fail("a frame without a command");
    }
    c.verb = Lower(tok[0]);
    c.args.assign(tok.begin() + 1, tok.end());
    const Shape* shape = nullptr;
    for (auto& s : kShapes)
      if (c.verb == s.verb) shape = &s;
    if (!shape) return fail("unknown command '" + tok[0] + "'");
    if (c.args.size() < shape->minArgs || c.args.size() > shape->maxArgs)
      return fail("wrong number of arguments to " + c.verb);
    double num = 0;
    KeyCode key;
    // The parsed values are thrown away here; these checks let Step parse the same arguments again
    // without testing the result.
    if ((c.verb == "wait" || c.verb == "waitframes") && !ParseNumber(c.args[0], num))
      return fail("'" + c.args[0] + "' is not a number");
    if ((c.verb == "waitactive" || c.verb == "waittappable" || c.verb == "tapif") && c.args.size() == 2 &&
        !ParseNumber(c.args[1], num))
      return fail("'" + c.args[1] + "' is not a number");
    if ((c.verb == "waitstate" || c.verb == "follow") && c.args.size() == 3 && !ParseNumber(c.args[2], num))
      return fail("'" + c.args[2] + "' is not a number");
    if (c.verb == "hold" && !ParseNumber(c.args[1], num)) return fail("'" + c.args[1] + "' is not a number");
    // Arguments 1 and 2 are the offsets and may be negative; argument 3 is the seconds and may
    // not.
    if (c.verb == "drag")
      for (size_t i = 1; i < c.args.size(); ++i)
        if (i < 3 ? !ParseOffset(c.args[i], num) : !ParseNumber(c.args[i], num))
          return fail("'" + c.args[i] + "' is not a number");
    if ((c.verb == "press" || c.verb == "release" || c.verb == "key" || c.verb == "hold") && !ParseKey(c.args[0], key))
      return fail("unknown key '" + c.args[0] + "'");
    if (c.verb == "quit" && c.args.size() == 1 && !ParseNumber(c.args[0], num))
      return fail("'" + c.args[0] + "' is not an exit code");
    if (c.verb == "expect") {
      std::string what = Lower(c.args[0]);
      if (what == "active" || what == "inactive" || what == "fits") {
        if (c.args.size() != 2) return fail("expect " + what + " takes one path");
      } else if (what == "text") {
        if (c.args.size() < 3) return fail("expect text takes a path and a value");
        // Unquoted words make one value.
        std::string value = c.args[2];
        // The words Best and lap become "Best lap"; several spaces between unquoted words shrink
        // to one, so a text that has them must be quoted.
        for (size_t k = 3; k < c.args.size(); ++k) value += " " + c.args[k];
        c.args.resize(2);
        c.args.push_back(value);
      } else {
        return fail("expect what? (active, inactive, text or fits)");
      }
      // Step compares the check's name in lower case; paths and values keep the case they were
      // written in.
      c.args[0] = what;
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

void ScriptRunner::Print(const std::string& s) {
  if (output) output(s);
  else std::fprintf(stderr, "%s\n", s.c_str());
}

// Moving next_ to the end makes Finished true and keeps Render from running another command. The
// exit code 1 is asked for here, and Render leaves it alone because failed_ is set.
void ScriptRunner::Fail(const Command& c, const std::string& message) {
  failed_ = true;
  failure_ = "script line " + std::to_string(c.line) + ": " + message;
  Print(failure_);
  next_ = commands_.size();
  if (quitWhenDone)
    if (Runtime* rt = Runtime::Current()) rt->Quit(1);
}

void ScriptRunner::RunAutoTaps() {
  constexpr double kPause = 0.25;  // between two taps of one object: a line has time to change
  const double now = Time::RealtimeSinceStartup();
  for (AutoTap& a : autoTaps_) {
    // lastTap is -1 until the first tap, which is therefore never held back. Only a tap that went
    // through sets it, so an object that is not tappable yet is tried again on the next frame.
    if (a.lastTap >= 0 && now - a.lastTap < kPause) continue;
    GameObject* g = FindByPath(a.path);
    if (!g || !g->ActiveInHierarchy() || !Unreachable(*g).empty()) continue;
    if (TapObject(*g).empty()) a.lastTap = now;
  }
}

void ScriptRunner::Render() {
  if (done_) return;
  RunAutoTaps();
  // Several commands may finish in one frame; waits hold the rest back.
  int budget = 1000;
  // At most 1000 commands finish in one frame; the rest go on in the next. started_ is cleared
  // after each, so the next command starts its own clock at its first Step.
  while (next_ < commands_.size() && budget-- > 0) {
    Command& c = commands_[next_];
    if (!Step(c)) break;
    ++next_;
    started_ = false;
  }
  if (next_ >= commands_.size() && !done_) {
    done_ = true;
    // The runtime's own exit code is handed back rather than 0, so that the code of a quit command
    // is not replaced.
    if (quitWhenDone && !failed_)
      if (Runtime* rt = Runtime::Current()) rt->Quit(rt->ExitCode());
  }
}

// An object with a RectTransform is tapped at its screen centre; another one where the main camera
// shows its x and y position. Neither activity nor cover is tested here: the callers do that
// first.
std::string ScriptRunner::TapObject(GameObject& g) {
  Vector2 p;
  if (auto* rect = g.GetComponent<RectTransform>()) {
    p = rect->ScreenCenter();
  } else if (Camera* cam = Camera::Main()) {
    p = cam->WorldToScreenPoint(g.GetTransform().Position().XY());
  } else {
    return "neither a UI object nor seen by a camera";
  }
  // Ids run from 900 to 999 and then start over, shared with drag, so that taps close together are
  // different pointers.
  int id = nextPointer_++;
  if (nextPointer_ > 999) nextPointer_ = 900;
  Input::PointerDown(id, p);
  Input::PointerUp(id, p);
  return {};
}

// False means either still waiting or failed. Render need not tell them apart, because Fail has
// already moved next_ to the end.
bool ScriptRunner::Step(Command& c) {
  Runtime* rt = Runtime::Current();
  // Tested before the clock starts, so "@600 waitactive X 5" gives the object 5 s from frame 600,
  // not from when the command came up.
  if (c.atFrame >= 0 && Time::FrameCount() < c.atFrame) return false;
  if (!started_) {
    started_ = true;
    startTime_ = Time::RealtimeSinceStartup();
    startFrame_ = Time::FrameCount();
  }
  double num = 0;
  const std::string& verb = c.verb;
  if (verb == "wait") {
    ParseNumber(c.args[0], num);
    // The 1e-9 forgives rounding: a difference a hair under the wanted time would otherwise cost
    // one more frame.
    return Time::RealtimeSinceStartup() - startTime_ >= num - 1e-9;
  }
  if (verb == "waitframes") {
    ParseNumber(c.args[0], num);
    // "waitframes 10" begun at frame 100 ends at frame 110; 0 ends at once and a fraction is
    // dropped.
    return Time::FrameCount() - startFrame_ >= static_cast<int64_t>(num);
  }
  // A command's time limit: its argument at that place, or the default.
  auto limitAt = [&c](size_t index, double fallback) {
    double limit = fallback;
    if (c.args.size() > index) ParseNumber(c.args[index], limit);
    return limit;
  };
  if (verb == "waitactive" || verb == "waittappable") {
    const double limit = limitAt(1, 10);
    GameObject* g = FindByPath(c.args[0]);
    std::string why = !g ? "not found" : !g->ActiveInHierarchy() ? "still inactive" : "";
    // why is empty only when g was found and is active, which makes *g valid here.
    if (why.empty() && verb == "waittappable") why = Unreachable(*g);
    if (why.empty()) return true;
    if (Time::RealtimeSinceStartup() - startTime_ >= limit) {
      Fail(c, verb + " " + c.args[0] + ": " + why + " after " + std::to_string(limit) + " s");
      return false;
    }
    return false;
  }
  if (verb == "waitstate") {
    const double limit = limitAt(2, 10);
    const std::string found = StateValue(c.args[0]);
    // Tested before the limit, so a value that arrives in the very frame the time runs out still
    // passes, and a limit of 0 is a single check.
    if (found == c.args[1]) return true;
    if (Time::RealtimeSinceStartup() - startTime_ >= limit)
      Fail(c, "waitstate " + c.args[0] + ": expected " + Quote(c.args[1]) + ", found " + Quote(found) + " after " +
                  std::to_string(limit) + " s");
    return false;
  }
  if (verb == "follow") {
    const double limit = limitAt(2, 30);
    const std::string found = StateValue(c.args[0]);
    if (found == c.args[1]) return true;
    const double now = Time::RealtimeSinceStartup();
    if (now - startTime_ >= limit) {
      Fail(c, "follow " + c.args[0] + ": never read " + Quote(c.args[1]) + ", the last was " + Quote(found) +
                  " after " + std::to_string(limit) + " s");
      return false;
    }
    // A pause after each tap gives the next screen time to open and its pointer to move.
    constexpr double kPause = 0.5;
    // lastFollowTap_ lives on from one follow command to the next, so a second follow right after
    // the first keeps the pause too.
    if (lastFollowTap_ >= 0 && now - lastFollowTap_ < kPause) return false;
    GameObject* g = found.empty() ? nullptr : FindByPath(found);
    // The order matters: g is tested before it is used, and TapObject comes last because it really
    // sends the tap. A tap does not end the command; only the awaited value does.
    if (g && g->ActiveInHierarchy() && Unreachable(*g).empty() && TapObject(*g).empty()) lastFollowTap_ = now;
    return false;
  }
  if (verb == "tapif") {
    // A screen that only some runs reach (a result that depends on the race): tapped when it
    // comes within the limit, passed over otherwise.
    const double limit = limitAt(1, 5);
    GameObject* g = FindByPath(c.args[0]);
    const bool ready = g && g->ActiveInHierarchy() && Unreachable(*g).empty();
    // A ready object falls through to the tap branch below, which looks it up again. At the limit
    // this returns true without Fail, so the script goes on.
    if (!ready) return Time::RealtimeSinceStartup() - startTime_ >= limit;
  }
  if (verb == "type") {
    // What a player's typing into the field leaves there: the whole new value at once.
    GameObject* g = FindByPath(c.args[0]);
    auto* field = g ? g->GetComponent<InputField>() : nullptr;
    // Each test guards the ones after it: field is null whenever g is, and Unreachable needs a g.
    std::string why = !g                         ? "no such object"
                      : !g->ActiveInHierarchy()  ? "the object is inactive"
                      : !field                   ? "no input field there"
                      : !field->IsInteractable() ? "the input field is not interactable"
                                                 : Unreachable(*g);
    if (!why.empty()) {
      Fail(c, "type " + c.args[0] + ": " + why);
      return false;
    }
    field->Focus(true);
    field->SetText(c.args[1]);
    return true;
  }
  if (verb == "keyboard") {
    // Typed as a player types: whichever field has the focus takes it, none when none has.
    Input::TypeText(c.args[0]);
    return true;
  }
  if (verb == "tap" || verb == "tapif") {
    GameObject* g = FindByPath(c.args[0]);
    if (!g || !g->ActiveInHierarchy()) {
      Fail(c, "tap " + c.args[0] + ": " + (g ? "the object is inactive" : "no such object"));
      return false;
    }
    // A tap that something else would take is a script that does not see what a player sees.
    if (std::string why = Unreachable(*g); !why.empty()) {
      Fail(c, verb + " " + c.args[0] + ": " + why);
      return false;
    }
    if (std::string why = TapObject(*g); !why.empty()) {
      Fail(c, "tap " + c.args[0] + ": " + why);
      return false;
    }
    return true;
  }
  if (verb == "autotap") {
    // The command itself is done at once. RunAutoTaps has already run in this frame, so a new
    // standing tap first acts in the next Render.
    if (Lower(c.args[0]) == "off") autoTaps_.clear();
    else autoTaps_.push_back({c.args[0]});
    return true;
  }
  if (verb == "press" || verb == "release" || verb == "key") {
    KeyCode k;
    ParseKey(c.args[0], k);
    // Two tests serve three verbs: press skips the second, release the first, and key passes both,
    // so it goes down and up in one Step.
    if (verb != "release") Input::Press(k);
    if (verb != "press") Input::Release(k);
    return true;
  }
  if (verb == "hold") {
    KeyCode k;
    ParseKey(c.args[0], k);
    ParseNumber(c.args[1], num);
    // Presses once, in the command's first frame; a negative holdKey_ means that no key is held.
    // With 0 seconds the release below follows in the same Step.
    if (Time::FrameCount() == startFrame_ && holdKey_ < 0) {
      Input::Press(k);
      holdKey_ = static_cast<int>(k);
    }
    if (Time::RealtimeSinceStartup() - startTime_ >= num - 1e-9) {
      Input::Release(k);
      holdKey_ = -1;
      return true;
    }
    return false;
  }
  if (verb == "drag") {
    // A finger down at the object's centre, moved by (dx, dy) pixels over the seconds given, then
    // lifted: what a player does to scroll a list.
    double dx = 0, dy = 0, seconds = 0.5;
    ParseOffset(c.args[1], dx);
    ParseOffset(c.args[2], dy);
    if (c.args.size() > 3) ParseNumber(c.args[3], seconds);
    // The first frame only puts the finger down. It returns false even for 0 seconds, so the move
    // and the lift come in a later frame. Those use dragFrom_ and dragPointer_ and do not look the
    // object up again, so it may move or vanish meanwhile.
    if (Time::FrameCount() == startFrame_) {
      GameObject* g = FindByPath(c.args[0]);
      auto* rect = g && g->ActiveInHierarchy() ? g->GetComponent<RectTransform>() : nullptr;
      if (!rect) {
        Fail(c, "drag " + c.args[0] + ": " + (g ? "not an active UI object" : "no such object"));
        return false;
      }
      if (std::string why = Unreachable(*g); !why.empty()) {
        Fail(c, "drag " + c.args[0] + ": " + why);
        return false;
      }
      dragFrom_ = rect->ScreenCenter();
      dragPointer_ = nextPointer_++;
      if (nextPointer_ > 999) nextPointer_ = 900;
      Input::PointerDown(dragPointer_, dragFrom_);
      return false;
    }
    // The share of the way covered, capped at 1 so that a late frame does not overshoot: with dx
    // -600 over 0.5 s, the finger is at -300 after 0.25 s. Zero seconds counts as the whole way
    // and avoids the division.
    const double t = seconds > 0 ? std::min(1.0, (Time::RealtimeSinceStartup() - startTime_) / seconds) : 1.0;
    const Vector2 at{dragFrom_.x + static_cast<float>(dx * t), dragFrom_.y + static_cast<float>(dy * t)};
    Input::PointerMove(dragPointer_, at);
    if (t < 1.0) return false;
    Input::PointerUp(dragPointer_, at);
    return true;
  }
  if (verb == "screenshot") {
    Renderer* r = Renderer::Find();
    if (!r || !r->SaveScreenshot(c.args[0])) {
      Fail(c, "screenshot " + c.args[0] + ": " + (r ? "cannot be written" : "nothing draws in this run"));
      return false;
    }
    return true;
  }
  if (verb == "state") {
    // writeState is tested first because calling an empty std::function throws.
    if (!writeState || !writeState(c.args[0])) {
      Fail(c, "state " + c.args[0] + ": " + (writeState ? "cannot be written" : "this run keeps no state report"));
      return false;
    }
    return true;
  }
  if (verb == "expect") {
    const std::string& what = c.args[0];
    GameObject* g = FindByPath(c.args[1]);
    if (what == "active") {
      if (!g) Fail(c, "expect active " + c.args[1] + ": no such object");
      else if (!g->ActiveInHierarchy()) Fail(c, "expect active " + c.args[1] + ": found it inactive");
      // Reads as "this check passed": after an earlier failure no command runs, so failed_ can
      // only have been set just above.
      return !failed_;
    }
    if (what == "inactive") {
      if (g && g->ActiveInHierarchy()) Fail(c, "expect inactive " + c.args[1] + ": found it active");
      return !failed_;
    }
    if (what == "fits") {
      if (!g) {
        Fail(c, "expect fits " + c.args[1] + ": no such object");
        return false;
      }
      // Laid out first, so that the labels are measured against this frame's boxes.
      if (UiSystem* ui = UiSystem::Find()) ui->Layout();
      // Every label that can show is checked, a transparent one too (it may be about to fade
      // in); only one on an inactive object or with its component off is not. Each that does
      // not fit is named, so that one check shows all of a screen's.
      std::string misfits;
      int count = 0;
      for (Text* t : g->GetComponentsInChildren<Text>()) {
        if (!t->IsActiveAndEnabled() || t->GetText().empty() || t->Fits()) continue;
        // Every misfit is counted but only the first 8 are named: 11 of them give eight lines and
        // "and 3 more".
        if (++count <= 8) misfits += "\n  " + PathOf(*t->GetGameObject()) + " " + Quote(t->DisplayedText());
      }
      if (count > 8) misfits += "\n  and " + std::to_string(count - 8) + " more";
      if (count > 0)
        Fail(c, "expect fits " + c.args[1] + ": " + std::to_string(count) +
                    (count == 1 ? " label does not fit its box:" : " labels do not fit their boxes:") + misfits);
      return !failed_;
    }
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    // The path may name a button whose label is a child, so the object's own Text is preferred and
    // one below it comes second.
    if (g && !t) t = g->GetComponentInChildren<Text>(true);
    // g is tested before t, since t is null in both cases and the message should name the right
    // one.
    if (!g) Fail(c, "expect text " + c.args[1] + ": no such object");
    else if (!t) Fail(c, "expect text " + c.args[1] + ": no label there");
    else if (t->GetText() != c.args[2])
      Fail(c, "expect text " + c.args[1] + ": expected " + Quote(c.args[2]) + ", found " + Quote(t->GetText()));
    return !failed_;
  }
  if (verb == "quit") {
    if (c.args.size() == 1) ParseNumber(c.args[0], num);
    if (rt) rt->Quit(static_cast<int>(num));
    // Drops the commands that follow. Render still adds one, which leaves next_ past the size;
    // that is why the end is tested with >=.
    next_ = commands_.size();
    return true;
  }
  // Each verb in kShapes returns from its own branch above; one added there without a branch would
  // count as done.
  return true;
}

}  // namespace engine
