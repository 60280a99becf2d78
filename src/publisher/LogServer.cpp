#include "publisher/LogServer.h"

#include "core/GameConfig.h"
#include "core/Logger.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "net/RequestController.h"
#include "publisher/ExtraClients.h"

namespace {

// The player's account id while the transport exists ("" before it does).
std::string AccountId() {
  auto* rc = RequestController::Instance();
  return rc ? std::to_string(rc->Aid()) : std::string();
}

std::string OrEmptyWord(const std::string& text) { return text.empty() ? "empty" : text; }

// A run that sends every host to a stand-in on a clear-text address reaches the report service
// there too, so the endpoint takes that scheme.
std::string WithRunScheme(std::string url) {
  const std::string& server = engine::LaunchOptions::Current().server;
  if (server.rfind("http://", 0) == 0 && url.rfind("https://", 0) == 0) url.replace(0, 5, "http");
  return url;
}

// One report: posted in the background, its answer code logged and nothing else.
void Post(const std::string& endpointSetting, std::vector<engine::HttpFormField> form, const char* logPrefix) {
  std::string url = LogServer::ReportAddress(endpointSetting);
  if (url.empty()) return;
  engine::Http::Current().Send(engine::Http::Post(std::move(url), std::move(form), LogServer::kTimeoutSeconds),
                               [logPrefix](const engine::HttpResponse& r) {
                                 if (r.IsNetworkError())
                                   Logger::Log(logPrefix, 0, " (", engine::ToString(r.error), ")");
                                 else Logger::Log(logPrefix, r.status);
                               });
}

}  // namespace

std::string LogServer::ReportAddress(const std::string& endpointSetting) {
  std::string base = GameConfig::Get(endpointSetting);
  if (base.empty()) {
    Logger::LogWarning("No ", endpointSetting, " is configured; the report is not sent");
    return {};
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The token is a setting like the address; it is never logged.
  return WithRunScheme(base) + "/report?id=51&token=" + GameConfig::Get("reportAccessToken");
}

std::vector<engine::HttpFormField> LogServer::GetLogParams() {
  using Extra = Darv::Extra::Platforms::Desktop::ClientDesktop;
  return {
      {"Bundle", engine::Application::Identifier()},
      {"SDKVerC", engine::Application::Version()},
      {"OS", Extra::OperatingSystemText()},
      {"OSV", " "},
      {"Make", Extra::DeviceMake()},
      {"Model", Extra::DeviceModel()},
      {"GAID", AccountId()},
  };
}

void LogServer::Message(const std::string& title, const std::string& details) {
  auto form = GetLogParams();
  form.push_back({"Report", title});
  form.push_back({"Details", OrEmptyWord(details)});
  Post("crashReportUrl", std::move(form), "server log responce: ");
}

void RateServer::Message(int stars, const std::string& title) {
  Logger::Log("<color=Fuchsia>Rate message: </color>", title, " - ", stars);
  auto form = GetLogParams();
  form.push_back({"Report", OrEmptyWord(title)});
  form.push_back({"Stars", std::to_string(stars)});
  Post("usageReportUrl", std::move(form), "responce code: ");
}
