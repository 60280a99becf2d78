#include "net/DeploymentSettings.h"

#include "core/GameConfig.h"
#include "engine/core/Statics.h"
#include "engine/io/Http.h"
#include "engine/platform/LaunchOptions.h"

namespace {
DeploymentSettings::Values& Overrides() {
  static DeploymentSettings::Values v;
  return v;
}
std::string Configured(const char* key, const char* def) {
  std::string v = GameConfig::Get(key, def);
  return v.empty() ? std::string(def) : v;
}
}  // namespace

void DeploymentSettings::Override(Values values) { Overrides() = std::move(values); }

std::string DeploymentSettings::Scheme() {
  if (Overrides().scheme) return *Overrides().scheme;
  // Only a server address that routing accepts may choose the scheme: a malformed one must not
  // turn real hosts to clear text.
  if (const std::string& server = engine::LaunchOptions::Current().server; !server.empty())
    if (auto address = engine::Http::ParseServerAddress(server); address && !address->scheme.empty())
      return address->scheme;
  // Anything but an explicit "http" keeps the token off clear-text connections.
  std::string s = Configured("scheme", "https");
  return s == "http" ? "http" : "https";
}

std::string DeploymentSettings::Domain() {
  if (Overrides().domain) return *Overrides().domain;
  return Configured("serverDomain", "game.example.net");
}

std::string DeploymentSettings::InitHost() {
  if (Overrides().initHost) return *Overrides().initHost;
  // A bare label names a host of the same deployment domain.
  std::string init = Configured("initHost", "init");
  return init.find('.') == std::string::npos ? init + "." + Domain() : init;
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { DeploymentSettings::Override({}); });
}  // namespace
