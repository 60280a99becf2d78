#include "ui/LocalUIText.h"

#include "core/Localizer.h"

void LocalUIText::SetTextlocalize(const std::string& key) { SetText(Localizer::GetTextLocalize(key)); }

void LocalUIText::OnEnable() {
  engine::Text::OnEnable();
  // Translates the authored key once; later enables look up the translated text, which is not
  // a key, and so keep it.
  SetText(Localizer::GetTextLocalize(GetText()));
}
