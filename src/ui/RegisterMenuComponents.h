#pragma once
// Registers the menu framework's component types with the templates, so that the menu scene
// and its templates can name them.
void RegisterMenuComponents();
