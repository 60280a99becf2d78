#pragma once
// The extras kit's facade on the persistent "_DarvExtra" object; DarvExtra gives the game its
// static instance.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "publisher/ExtraPlatform.h"

namespace Darv::Extra {

class Extra : public engine::Component, public Platforms::IDarvExtra {
 public:
  void Configure(const engine::Json& values) override;
  /// Takes the platform singleton (which builds the client).
  void InitLocal();

  int GetRateValue() override;
  void ShowRate(dg_onRateDialog callback) override;
  void ShowSite() override;
  void ShowMoreGames() override;
  void SharedLink(const std::string& title, const std::string& link) override;
  void SharedImage(const std::string& titleOrUrl, const std::string& imageName, const std::string& imageType) override;
  void ShowToastShort(const std::string& message) override;
  void ShowToastLong(const std::string& message) override;
  void PopupsShow(dg_OnPopups callback, const std::string& title, const std::string& mess,
                  const std::string& butYes) override;
  void PopupsShow(dg_OnPopups callback, const std::string& title, const std::string& mess, const std::string& butYes,
                  const std::string& butNo) override;
  void PopupsShow(dg_OnPopups callback, const std::string& title, const std::string& mess, const std::string& butYes,
                  const std::string& butNo, const std::string& butLaiter) override;
  void CheckPermissionCamera(dg_OnCheckPermissionCamera callback) override;
  void ShowRequestPermissionCamera() override;
  void ShowRequestPermissionMicrophone() override;
  std::string GetRndUUID() override;
  void GetData(dg_OnData callback) override;
  /// When the prompt cannot be asked for, it is answered yes: the player asked to leave.
  void AppTryQuit() override;

 protected:
  Platforms::Platform* mi_platform = nullptr;
  std::string m_urlYourSite, m_developerName;
};

}  // namespace Darv::Extra

class DarvExtra : public Darv::Extra::Extra {
 public:
  /// Creates the kit once; false when it exists already.
  static bool Init();
  /// The extras interface; null until Init.
  static Darv::Extra::Platforms::IDarvExtra* get();
  /// The quit prompt's answer: yes quits the game, anything else goes on.
  static void OnAppTryQuit(Darv::Extra::EButtonResponse button);

  static constexpr const char* kTemplate = "publisher/_DarvExtra";

 private:
  static engine::Ref<Darv::Extra::Extra> mi_darvExtra;
};
