#pragma once

// IGlobalGpis: the GPIO manager's global GPI settings and their dialog, as
// the main window's "&Global GPIs" command (ID_GLOBAL_GPIS) runs them: the generic
// GPI settings are read again from "Generic GPIs" of "ZarnLE Config", the
// Global GPI dialog runs modally, and on OK the canvas's current scene is
// checked against the global GPIs ("Use of GPI %d for pause at frame %d may
// yield unexpected results", "Global GPI Conflict!") before the settings are
// stored back.
//
// Installed by the application over its GPI manager; without it (a window
// made on its own, as in tests) the command answers 1, as a cancelled dialog
// does, and nothing is stored.
//
// Implemented by: orvia::CGlobalGpiSettings (src/app/GlobalGpiSettings.h)

class CSceneGraph;

namespace orvia::ui {

class IGlobalGpis
{
public:
    virtual ~IGlobalGpis() = default;
    // Reads the generic GPI settings from the settings store again.
    virtual void ReloadGenericGpis() = 0;
    // Runs the Global GPI dialog modally; true when it was closed with OK.
    virtual bool RunDialog() = 0;
    // Checks the scene's pause-at-frame GPIs against the global ones,
    // showing each conflict.
    virtual void CheckScenePauses(CSceneGraph& scene) = 0;
    // Stores the generic GPI settings back.
    virtual void StoreGenericGpis() = 0;
};

} // namespace orvia::ui
