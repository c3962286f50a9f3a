#pragma once

// The groups of the scene proxy's members, each added by its own file
// (SceneProxy<Group>.cpp) and laid out in member order by SceneProxyMap.cpp.
// A group not built yet adds neutral rows; building it replaces its file.

namespace orvia::automation {

class CMemberRows;

void AddSceneNodeRows(CMemberRows& rows);        // SceneProxyNodes.cpp
void AddScenePlayRows(CMemberRows& rows);        // SceneProxyPlay.cpp
void AddSceneIdentityRows(CMemberRows& rows);    // SceneProxyIdentity.cpp
void AddSceneCanvasRows(CMemberRows& rows);      // SceneProxyCanvas.cpp
void AddSceneCaptureRows(CMemberRows& rows);     // SceneProxyCapture.cpp
void AddSceneTemplateRows(CMemberRows& rows);    // SceneProxyTemplates.cpp
void AddScenePropertyRows(CMemberRows& rows);    // SceneProxyProperties.cpp
void AddSceneCreationRows(CMemberRows& rows);    // SceneProxyCreation.cpp
void AddSceneStaticRows(CMemberRows& rows);      // SceneProxyStatics.cpp
void AddSceneCommandRows(CMemberRows& rows);     // SceneProxyCommands.cpp
void AddSceneTimelineRows(CMemberRows& rows);    // SceneProxyTimeline.cpp
void AddSceneStreamRows(CMemberRows& rows);      // SceneProxyStreams.cpp
void AddSceneBackgroundRows(CMemberRows& rows);  // SceneProxyBackground.cpp
void AddSceneTransitionRows(CMemberRows& rows);  // SceneProxyTransitions.cpp
void AddSceneHolderRows(CMemberRows& rows);      // SceneProxyHolders.cpp
void AddSceneEffectRows(CMemberRows& rows);      // SceneProxyEffects.cpp

} // namespace orvia::automation
