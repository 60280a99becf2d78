#pragma once
// Hooks the transport, the overlay and the data models into the game: component types for the
// templates, the data-model registry on the game core, and the login that start-up calls.

/// Registers the component types of the transport, the overlay and the data-model registry.
void RegisterTransportComponents();
/// Puts the data-model registry on the game core and serves start-up's login through the
/// transport; called once at boot, after the component types are registered.
void InstallTransport();
