#pragma once
// Another player's finished run stored at the stand-in, which it then hands out as the ghost of
// that level's races: the content file "t<N>" of its N-th stored run.
#include <httplib.h>

#include <string>

#include "engine/core/Json.h"
#include "support/devserver/DevServerProcess.h"

namespace testsupport {

/// Logs a new player ("rival") in, starts and finishes level 1 of the campaign in first place
/// with a short track; false when the stand-in refused a step.
inline bool StoreARivalRun(const DevServerProcess& server, int campaign = 1) {
  httplib::Client c("127.0.0.1", server.Port());
  auto init = c.Post("/user/init?apk=123", httplib::MultipartFormDataItems{{"Gaid", "rival", "", ""}});
  if (!init || init->status != 200) return false;
  const engine::Json login = engine::Json::parse(init->body, nullptr, false);
  auto form = [&](httplib::MultipartFormDataItems f, const std::string& rid) {
    f.push_back({"Token", login.value("t", std::string()), "", ""});
    f.push_back({"Aid", std::to_string(login.value("aid", 0)), "", ""});
    f.push_back({"RequestID", rid, "", ""});
    return f;
  };
  const engine::Json result{{"MapID", 1},      {"CarID", 1},          {"Time", 30000},
                            {"Place", 1},      {"Track", "QUJDRA=="}, {"IsBoostUsed", 0},
                            {"FailStatus", 0}, {"PercCompleted", 0},  {"Bots", engine::Json::array()}};
  const std::string id = std::to_string(campaign);
  auto start = c.Post("/mission/init", form({{"CampaignID", id, "", ""}, {"Level", "1", "", ""}}, "r_0"));
  if (!start || start->status != 200) return false;
  auto finish = c.Post(
      "/mission/finish",
      form(
          {{"CampaignID", id, "", ""}, {"Level", "1", "", ""}, {"Data", result.dump(), "", ""}, {"Video", "0", "", ""}},
          "r_1"));
  return finish && finish->status == 200;
}

}  // namespace testsupport
