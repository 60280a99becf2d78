#pragma once
// The shape of each server answer: the keys its reader takes, with their types. A key the reader
// takes without asking must be there; one it takes only when present, or that may be null
// ("Options" of the player's profile), may be absent or null; one that must be there but may
// hold null (a gift code's "Loot") is there; a key that is there has the type the reader takes.
// What the transport does with an answer that fails is the request's own choice: most are asked
// for again as if lost, the car upgrades go to their model as a failure.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "net/RequestController.h"

namespace AnswerCheck {

/// The type a reader takes.
enum class Want {
  /// A whole number within 32 bits.
  Int,
  /// A whole number within 64 bits (times in seconds since 1970).
  Int64,
  Bool,
  String,
  Object,
  Array,
};

/// Whether a key must be there.
enum class Presence {
  /// Read without asking: there and not null.
  Required,
  /// Read when present, or allowed as null: absent or null is fine.
  Optional,
  /// Read without asking, but null stands for none: there, null or not.
  Nullable,
};

/// One key: a path of member names joined by '.', a member followed by "[]" stands for every
/// element of that array ("Cars[].ID"). A rule is looked at only where its parent is there.
struct Rule {
  const char* path;
  Want want;
  Presence presence = Presence::Required;
};

/// What the transport does with a successful answer that fails its check.
enum class OnFailure {
  /// As with a lost answer: the same request again (same RequestID) under the back-off.
  Resend,
  /// The answer goes to its model, which reads it as a failure.
  ToModel,
};

/// Which answers say nothing for a request whose model cannot tell from them whether the server
/// made the change.
enum class Blank {
  /// None: the rules alone judge the answer.
  NotJudged,
  /// No key the reader takes (a rule's own member; not the achievements every answer may carry)
  /// holds a value.
  NoKeyRead,
  /// No member at all holds a value: {} or every member null. An answer with anything in it
  /// (an empty list, 0, "") is read by the request's own rules.
  NoMember,
};

/// The rules of one request's answer.
struct Shape {
  std::vector<Rule> rules;
  OnFailure onFailure = OnFailure::Resend;
  /// The request's reader takes {"error": text} as the server's refusal, which is then handed
  /// on without its other keys.
  bool readsRefusal = false;
  /// What counts as blank (see IsBlank) for a request that pays or charges and cannot tell from
  /// such an answer whether the server did: the transport asks once more (a server that kept its
  /// answer sends it again), and hands a second blank one on, which the model takes as not
  /// confirmed.
  Blank blank = Blank::NotJudged;
};

/// The shape of a request's answer, or null when nothing is checked for it.
const Shape* ShapeOf(RequestController::Request request);
/// The shape of a content server's track file ({"ID", "MapID", "Track"}).
const Shape& TrackFile();

/// True when the answer has the shape; otherwise false, with the first key at fault in problem.
bool Passes(const Shape& shape, const engine::Json& answer, std::string& problem);
/// The same for a request (true for one without a shape).
bool Passes(RequestController::Request request, const engine::Json& answer, std::string& problem);
/// An answer that holds only the server's refusal ({"error": text}, for a request that reads it).
bool IsRefusal(const Shape& shape, const engine::Json& answer);
/// An object that says no more than {} by the shape's Blank rule, and that is no refusal; false
/// for a shape whose blank answers are not judged.
bool IsBlank(const Shape& shape, const engine::Json& answer);
/// The same for a request (false for one without a shape).
bool IsBlank(RequestController::Request request, const engine::Json& answer);

}  // namespace AnswerCheck
