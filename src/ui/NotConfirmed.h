#pragma once
// The screens' one reaction to a paying answer that leaves its change not confirmed (a purchase,
// a quest's or a letter's reward, the friends' gifts): the player is told so, and the money and
// stock the server holds are loaded again, with what else the change may have touched (after a
// purchase the market list, so that the shop shows the server's offers); the screen that waited
// then shows them and is usable again.
#include <functional>
#include <string>
#include <vector>

class IData;

namespace Menu::NotConfirmed {

/// For an answer of a paying request whose change is not confirmed: shows the message (a
/// purchase's title for a market purchase, a reward's for the rest), loads the money and stock
/// with the more sections of the user data, after a purchase the market list too, and runs then
/// once all of it is in (also when a load failed). True then; false for any other answer, which
/// the caller reads. then runs once, later; it holds what it needs through engine::Ref.
bool Handled(IData* answer, std::function<void()> then, std::vector<std::string> moreSections = {});

}  // namespace Menu::NotConfirmed
