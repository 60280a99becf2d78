#pragma once
// A label whose authored text is a localisation key: it shows the key's text when enabled.
#include <string>

#include "engine/ui/Text.h"

class LocalUIText : public engine::Text {
 public:
  const std::string& Textlocalize() const { return GetText(); }
  /// Stores the text of the key in the current language.
  void SetTextlocalize(const std::string& key);

 protected:
  void OnEnable() override;
};
