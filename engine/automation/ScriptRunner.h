#pragma once
// The automation runner behind --script: a list of commands, one a line, run in order at the
// end of frames, after the UI is laid out. Each command starts when the previous one is done;
// "@N" before a command holds it until frame N.
//
//   # a comment (also after a command, when preceded by a space)
//   wait 1.5                        seconds of real time
//   waitframes 10                   frames
//   waitactive Canvas/Lobby 20      until the object is active; fails after the limit (10 s if none)
//   waittappable Canvas/Play 20     until the object is active and a tap at its centre would
//                                   reach it (nothing drawn over it takes the touch)
//   tap Canvas/Panel/OkButton       a press now and a release on the next frame, at the
//                                   object's centre, through the event system; fails when
//                                   something drawn over the object would take the tap
//   press Right / release Right     hold or let go a key (names of engine::KeyCode, any case;
//                                   also back = Escape, gas = Right, brake = Left, enter = Return)
//   key Escape                      press and release
//   type Canvas/Field "Zed"         focuses the text field and sets its whole value at once
//   keyboard "Zed"                  types the text on the keyboard, into whichever field has
//                                   the focus (none when none has)
//   tapif Canvas/Win/Take 5         a tap as soon as the object is tappable; passed over when
//                                   it is not within the limit (5 s if none)
//   hold gas 2                      press, wait seconds, release
//   drag Canvas/List -600 0 0.5     a finger down at the object's centre, moved by (dx, dy)
//                                   pixels (y down) over the seconds given (0.5 if none), lifted
//   screenshot shots/lobby.png      a PNG of the current frame
//   state shots/race.json           the --state report as it is now
//   expect active Canvas/Lobby      fails unless the object is active in the hierarchy
//   expect inactive Canvas/Popup    fails unless it is missing or inactive
//   expect text Canvas/Title "Garage"   fails unless the label (on the object or below it) reads so
//   expect fits Canvas/Panel        fails unless every shown label on or below it fits its box
//   autotap Story/Window/Next       from now on, whenever that object is tappable, tap it (at
//                                   most every 0.25 s), as a player taps through what pops up;
//                                   "autotap off" ends every such standing tap
//   follow tutorial.arrow Lobby/Go 30  taps the object whose path that value of the --state
//                                   report names, whenever it names one that is tappable (at
//                                   most every 0.5 s), until the value reads as given; fails
//                                   after the limit (a player following a guide's pointer)
//   waitstate tutorial.step 3 20    until that value of the --state report (a provider's key, then
//                                   keys inside it, joined by ".") reads so; a text is compared
//                                   as it is, anything else as JSON; fails after the limit
//   quit 3                          ends the run with this exit code (0 if none)
//   @600 tap Canvas/Play            waits for frame 600, then taps
//
// Paths are object names from a scene root, separated by "/"; an argument with spaces is put in
// double quotes (\" and \\ inside). A failed check prints what it found and ends the run with
// exit code 1; the run ends with 0 after the last command.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class ScriptRunner : public Subsystem {
 public:
  /// Adds a runner to the runtime (after the renderer, so that taps see this frame's layout).
  static ScriptRunner& Install(Runtime& runtime);

  /// Reads a script; false with error "line N: ..." when a line cannot be understood.
  bool Load(const std::string& text, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);

  bool Finished() const { return next_ >= commands_.size(); }
  bool Failed() const { return failed_; }
  /// The message of the first failed command (empty while none failed).
  const std::string& Failure() const { return failure_; }
  /// Where failures and notes are printed (stderr when empty).
  std::function<void(const std::string&)> output;
  /// End the run when the script is done or fails (tests may keep running instead).
  bool quitWhenDone = true;
  /// Writes the state report to a file for the state command; false when it cannot.
  std::function<bool(const std::string&)> writeState;

  void Render() override;

  struct Command {
    int line = 0;
    long atFrame = -1;
    std::string verb;
    std::vector<std::string> args;
  };

 private:
  bool Step(Command& c);  // true when the command is done
  /// The standing taps of autotap, before the commands of the frame.
  void RunAutoTaps();
  /// Presses and releases at the object's centre; the reason when it cannot.
  std::string TapObject(GameObject& g);
  void Fail(const Command& c, const std::string& message);
  void Print(const std::string& s);

  std::vector<Command> commands_;
  size_t next_ = 0;
  bool started_ = false;  // the current command has begun waiting
  double startTime_ = 0;
  int64_t startFrame_ = 0;
  int holdKey_ = -1;
  Vector2 dragFrom_{};
  int dragPointer_ = 0;
  bool failed_ = false;
  bool done_ = false;
  std::string failure_;
  int nextPointer_ = 900;
  double lastFollowTap_ = -1;
  struct AutoTap {
    std::string path;
    double lastTap = -1;
  };
  std::vector<AutoTap> autoTaps_;
};

}  // namespace engine
