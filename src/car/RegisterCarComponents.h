#pragma once
// Registers the car's and the track's component types for templates (call once at start-up).
void RegisterCarComponents();
