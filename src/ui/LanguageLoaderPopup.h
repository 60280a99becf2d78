#pragma once
// The first-run language chooser: one item per language; it cannot be closed until a language
// has been accepted.
#include <string>
#include <vector>

#include "core/Localizer.h"
#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Menu {

class LanguageLoaderPopup;

class LangLoaderItem : public engine::Component {
 public:
  void Configure(const engine::Json& values) override;
  void Init(LanguageLoaderPopup* popup);
  /// Sets the language's own name on the label, when the item has one.
  void SetNameLang(const std::string& text);
  /// The flag's rectangle (its transform), or this item's when it has none.
  engine::Transform* GetRectItem();
  Localizer::Lang GetLangType() const { return langType; }
  /// The flag picture's name ("" when none).
  const std::string& GetFlagSprite() const { return flag_; }
  /// Selects this item's language in the popup.
  void ItemClick();
  const std::string& NameText() const { return nameText_; }

 protected:
  void Awake() override;

 private:
  Localizer::Lang langType = Localizer::Lang::EN;
  std::string flag_;
  engine::Ref<engine::GameObject> rectFlag, nameLang;
  std::string nameText_;
  engine::Ref<LanguageLoaderPopup> languagePopup;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

class LanguageLoaderPopup : public engine::Component {
 public:
  void Configure(const engine::Json& values) override;

  /// Gives every item this popup as owner and preselects lang.
  void Init(Localizer::Lang lang);
  /// Shows the popup; onClose runs once, when it closes after a language was accepted.
  virtual void Open(engine::Action<> onCloseCallback);
  /// Closes only once a language has been accepted (while a close callback is set).
  void Close();
  void SelectLanguageClick(Localizer::Lang lang);
  /// Accepts the selected language: it becomes the game's language and is saved.
  virtual void ApplayChangedClick();
  /// The flag of the item of that language ("" when there is none).
  std::string GetLangSprite(Localizer::Lang lang) const;

  Localizer::Lang SelectedLang() const { return selectedLang; }
  bool IsLocked() const { return isLockBtns; }
  bool IsOpen() const;
  const std::vector<engine::Ref<LangLoaderItem>>& Items() const { return langItems; }
  /// Where the selection marker sits (world position).
  engine::Vector3 SelectPosition() const;

 protected:
  void Awake() override;
  /// Names every item in its own language.
  void NameItems();

  engine::Ref<engine::GameObject> select;
  std::vector<engine::Ref<LangLoaderItem>> langItems;
  Localizer::Lang selectedLang = Localizer::Lang::EN;
  bool isLockBtns = false;
  engine::Action<> onCloseCallback;

 private:
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu

/// Device-store marker that the first-run popup accepted a language.
inline constexpr const char* kLanguageChosenKey = "Language";
