/*
 * Answers for builds without the publisher plugin: device data, shared links and a client id. In
 * both clients GetData fills a DeviceData and hands it to mi_onPlatform before returning, so the
 * answer is reported on the caller's thread. The desktop client takes its id from InstallClientId,
 * which reads engine::Prefs and turns to NewUuid when no id of the right length is stored.
 */
#include "publisher/ExtraClients.h"

#include <sys/utsname.h>

#include <random>

#include "core/SystemLanguage.h"
#include "engine/core/Hook.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "publisher/DarvAds.h"

namespace Darv::Extra::Platforms {

void OffDeviceClient::SharedLink(const std::string& title, const std::string& link) {
  engine::Log::Info("Shared link (no share sheet here): ", title, " | ", link);
}

namespace Dummy {
void ClientDummy::GetData() {
  DeviceData d;
  d.packageName = "packageDUMMY";
  d.clientId = "clien id DUMMY";
  d.isClientIdRnd = false;
  d.sdkVersionFull = "_DUMMY_1.0.1";
  auto* ads = DarvAds::get();
  d.storeType = ads ? static_cast<int>(ads->GetStoreType()) : 0;
  d.operatingSystemVersion = "_DUMMY_999";
  d.deviceType = 0;
  d.brand = "KadroDeviceDUMMY";
  d.model = "DUMMY";
  d.language = static_cast<int>(CurrentSystemLanguage());
  d.installRefferer = "Dummy test installRefferer";
  mi_onPlatform.OnData(d);
}
}  // namespace Dummy

namespace Desktop {

void IShareNotice::LinkCopied(const std::string& link) {
  engine::Log::Info("Shared link copied to the clipboard (", link.size(), " chars); no toast to tell it");
}

void ClientDesktop::SharedLink(const std::string& title, const std::string& link) {
  if (link.empty()) {
    engine::Log::Warning("Nothing to share for ", title, ": the link is empty");
    return;
  }
  // A failed copy ends here, so the player is not told of a link that never reached the clipboard.
  if (!engine::Application::CopyToClipboard(link)) return;
  engine::Hook<IShareNotice>::Get().LinkCopied(link);
}

std::string ClientDesktop::GetRndUUID() { return NewUuid(); }

// Draws 32 hex digits with dashes before digits 8, 12, 16 and 20: the 8-4-4-4-12 layout, whose 36
// characters are the length InstallClientId tests for.
std::string ClientDesktop::NewUuid() {
  std::random_device rd;
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
    int n = nibble(rd);
    if (i == 12) n = 4;                // version 4
    // Keeps the two low random bits under a fixed binary 10, so the digit is 8, 9, a or b: a draw
    // of 14 becomes 2 | 8 = 10, written 'a'.
    if (i == 16) n = (n & 0x3) | 0x8;  // RFC 4122 variant
    out += kHex[n];
  }
  return out;
}

std::string ClientDesktop::InstallClientId() {
  std::string id = engine::Prefs::GetString(kClientIdKey);
  if (id.size() != 36 && !engine::Prefs::IsReadable()) {
    // The stored id may be there, unreadable under another program's lock: a new one would log
    // this install in as a second player.
    engine::Log::Error("The device store cannot be read; no client id is made until it can");
    return {};
  }
  if (id.size() != 36) {
    // Each install logs in as its own player; a fixed id would put every desktop in one account.
    id = NewUuid();
    engine::Prefs::SetString(kClientIdKey, id);
    engine::Prefs::Save();
  }
  return id;
}

std::string ClientDesktop::OperatingSystemText() {
  utsname u{};
  // uname gives 0 on success; after a failure there is no release to add.
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

std::string ClientDesktop::DeviceMake() { return "Desktop"; }

std::string ClientDesktop::DeviceModel() {
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) : "unknown";
}

void ClientDesktop::GetData() {
  DeviceData d;
  d.packageName = engine::Application::Identifier();
  d.clientId = InstallClientId();
  // Fixed, because the desktop id is drawn by NewUuid and not read from the device.
  d.isClientIdRnd = true;
  d.sdkVersionFull = "desktop_" + engine::Application::Version();
  auto* ads = DarvAds::get();
  d.storeType = ads ? static_cast<int>(ads->GetStoreType()) : 0;
  d.operatingSystemVersion = OperatingSystemText();
  d.deviceType = 0;
  d.brand = DeviceMake();
  d.model = DeviceModel();
  d.language = static_cast<int>(CurrentSystemLanguage());
  d.installRefferer = "";
  mi_onPlatform.OnData(d);
}

}  // namespace Desktop
}  // namespace Darv::Extra::Platforms
