#pragma once
// Registers the race scene's component types by name and the race's line of the automation
// state ("lastRace").
void RegisterRaceComponents();
