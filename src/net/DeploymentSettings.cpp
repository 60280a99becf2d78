#include "net/DeploymentSettings.h"

#include "engine/platform/LaunchOptions.h"

namespace {
DeploymentSettings::Values& Overrides() {
  static DeploymentSettings::Values v;
  return v;
}
std::string Configured(const char* key, const char* def) {
  (void)key;
  return def;
}
}  // namespace

void DeploymentSettings::Override(Values values) { Overrides() = std::move(values); }

std::string DeploymentSettings::Scheme() {
  if (Overrides().scheme) return *Overrides().scheme;
  const std::string& server = engine::LaunchOptions::Current().server;
  if (server.rfind("http://", 0) == 0) return "http";
  if (server.rfind("https://", 0) == 0) return "https";
  std::string s = Configured("serverScheme", "https");
  return s == "http" ? "http" : "https";
}

std::string DeploymentSettings::Domain() {
  if (Overrides().domain) return *Overrides().domain;
  return Configured("serverDomain", "game.racing.example");
}

std::string DeploymentSettings::InitHost() {
  if (Overrides().initHost) return *Overrides().initHost;
  return Configured("serverInitHost", "init.racing.example");
}
