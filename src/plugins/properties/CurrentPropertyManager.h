#pragma once

// The application's current property manager: the alternate one while the
// plug-in host holds it (SetPropertyManager), else the manager of the play
// item on the canvas document's current frame buffer. Null without either.

namespace orvia::plugins {

class CPropertyManager;

CPropertyManager* CurrentPropertyManager();
// The alternate alone, or null.
CPropertyManager* AlternatePropertyManager();

} // namespace orvia::plugins
