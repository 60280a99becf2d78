/*
 * Holds a list of fault switches and hands out the one that applies to a request path. FromJson
 * and FromText build a Fault and pass it through the same Check, but do not store it; the caller
 * has to Add it. Take then searches in the order of adding, so an early wide pattern hides later,
 * narrower ones until its count is used up. A mutex guards the list in each method that touches
 * it.
 */
#include "Faults.h"

#include <fnmatch.h>

namespace devserver {

// These names are also the ones KindFromName accepts, so a new kind needs a case here and an entry
// in that list.
static const char* KindName(FaultKind k) {
  switch (k) {
    case FaultKind::Drop:
      return "drop";
    case FaultKind::Delay:
      return "delay";
    case FaultKind::Status:
      return "status";
    case FaultKind::Truncate:
      return "truncate";
    case FaultKind::Malformed:
      return "malformed";
    case FaultKind::Deep:
      return "deep";
    case FaultKind::Huge:
      return "huge";
    case FaultKind::Body:
      return "body";
    case FaultKind::Nulls:
      return "nulls";
  }
  return "?";
}

static bool KindFromName(const std::string& s, FaultKind& k) {
  for (FaultKind c : {FaultKind::Drop, FaultKind::Delay, FaultKind::Status, FaultKind::Truncate, FaultKind::Malformed,
                      FaultKind::Deep, FaultKind::Huge, FaultKind::Body, FaultKind::Nulls})
    if (s == KindName(c)) {
      k = c;
      return true;
    }
  return false;
}

// The error must come in empty, since the result is judged by whether it still is. Status, ms and
// size are checked only for the kinds that name them here, while path and count matter for each
// kind: -1 passes, 0 and -2 do not.
static bool Check(Fault& f, std::string& error) {
  if (f.path.empty()) error = "fault without path";
  else if (f.kind == FaultKind::Status && (f.status < 100 || f.status > 599)) error = "status out of range";
  else if (f.kind == FaultKind::Delay && (f.ms < 0 || f.ms > 60000)) error = "delay must be 0 to 60000 ms";
  else if (f.kind == FaultKind::Deep && (f.size < 1 || f.size > 1000000)) error = "deep needs 1 to 1000000 levels";
  else if (f.kind == FaultKind::Huge && (f.size < 1 || f.size > (256 << 20))) error = "huge needs 1 byte to 256 MiB";
  else if (f.kind == FaultKind::Body && (f.status < 100 || f.status > 599)) error = "status out of range";
  else if (f.count == 0 || f.count < -1) error = "count must be positive or -1";
  return error.empty();
}

std::optional<Fault> Faults::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "a fault is an object";
    return std::nullopt;
  }
  Fault f;
  // A field of the wrong type is treated as absent: "ms" given as the text "50" becomes 0.
  auto str = [&](const char* k) { return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string(); };
  auto num = [&](const char* k, int d) { return j.contains(k) && j[k].is_number_integer() ? j[k].get<int>() : d; };
  f.path = str("path");
  if (!KindFromName(str("kind"), f.kind)) {
    error = "unknown fault kind '" + str("kind") + "'";
    return std::nullopt;
  }
  f.status = num("status", f.kind == FaultKind::Body ? 200 : 500);
  f.ms = num("ms", 0);
  f.size = num("size", 0);
  f.body = str("body");
  f.count = num("count", -1);
  auto flag = [&](const char* k) { return j.contains(k) && j[k].is_boolean() && j[k].get<bool>(); };
  f.after = flag("after");
  f.plain = flag("plain");
  if (!Check(f, error)) return std::nullopt;
  return f;
}

std::optional<Fault> Faults::FromText(const std::string& text, std::string& error) {
  size_t eq = text.find('=');
  if (eq == std::string::npos) {
    error = "expected PATH=KIND";
    return std::nullopt;
  }
  Fault f;
  f.path = text.substr(0, eq);
  std::string rest = text.substr(eq + 1);
  std::vector<std::string> parts;
  size_t pos = 0;
  // At least one part is pushed even for empty text, so parts[0] below exists.
  while (true) {
    size_t c = rest.find(',', pos);
    parts.push_back(rest.substr(pos, c == std::string::npos ? std::string::npos : c - pos));
    if (c == std::string::npos) break;
    pos = c + 1;
  }
  std::string head = parts[0], arg;
  if (size_t colon = head.find(':'); colon != std::string::npos) {
    arg = head.substr(colon + 1);
    head = head.substr(0, colon);
  }
  if (!KindFromName(head, f.kind)) {
    error = "unknown fault kind '" + head + "'";
    return std::nullopt;
  }
  // Set before the options are read, so that a status= option can still override it.
  if (f.kind == FaultKind::Body) f.status = 200;
  // stoi throws on empty text, so delay, deep and huge need an argument, while a bare status keeps
  // its default.
  try {
    if (f.kind == FaultKind::Status && !arg.empty()) f.status = std::stoi(arg);
    if (f.kind == FaultKind::Delay) f.ms = std::stoi(arg);
    if (f.kind == FaultKind::Deep || f.kind == FaultKind::Huge) f.size = std::stoi(arg);
    if (f.kind == FaultKind::Body) f.body = arg;
    for (size_t i = 1; i < parts.size(); ++i) {
      if (parts[i] == "after") f.after = true;
      else if (parts[i] == "plain") f.plain = true;
      else if (parts[i].rfind("count=", 0) == 0) f.count = std::stoi(parts[i].substr(6));
      else if (parts[i].rfind("status=", 0) == 0) f.status = std::stoi(parts[i].substr(7));
      else {
        error = "unknown fault option '" + parts[i] + "'";
        return std::nullopt;
      }
    }
  } catch (const std::exception&) {
    error = "bad number in fault '" + text + "'";
    return std::nullopt;
  }
  if (!Check(f, error)) return std::nullopt;
  return f;
}

nlohmann::json Faults::ToJson(const Fault& f) {
  return {{"path", f.path}, {"kind", KindName(f.kind)}, {"status", f.status}, {"ms", f.ms},      {"size", f.size},
          {"body", f.body}, {"count", f.count},         {"after", f.after},   {"plain", f.plain}};
}

void Faults::Add(Fault f) {
  std::lock_guard lock(m);
  faults.push_back(std::move(f));
}

void Faults::Clear() {
  std::lock_guard lock(m);
  faults.clear();
}

std::optional<Fault> Faults::Take(const std::string& path) {
  std::lock_guard lock(m);
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (fnmatch(it->path.c_str(), path.c_str(), 0) != 0) continue;
    // Copied first, because erase destroys the entry. A count of 2 serves two calls: the first
    // leaves 1, the second reaches 0 and removes the switch. -1 is not counted down and stays
    // until Clear.
    Fault f = *it;
    if (it->count > 0 && --it->count == 0) faults.erase(it);
    return f;
  }
  return std::nullopt;
}

// Shows the counts still left, not those first given; used-up switches are gone.
nlohmann::json Faults::List() const {
  std::lock_guard lock(m);
  nlohmann::json a = nlohmann::json::array();
  for (auto& f : faults) a.push_back(ToJson(f));
  return a;
}

}  // namespace devserver
