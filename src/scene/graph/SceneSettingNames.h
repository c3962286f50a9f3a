#pragma once

// The scene's settings as the application registers them, and the texts
// that name the settings' values: rendering modes, two-pass blend modes and
// the masking modes' compatibility names; the time codes of the preload
// setting and the writer's version-and-build text. Names and texts are the
// ones stored in messages: they are used exactly.

#include <QString>

#include <cstdint>
#include <span>

namespace orvia {

class ISceneSettingRegistry;

struct SceneSettingSpec
{
    const char* key;
    int32_t kind;        // ISceneSettingRegistry::kInteger, kText or kChoice
    const char* choices; // a choice's values separated by "."
    const char* text;    // the default of a text or a choice
    int32_t number;      // the default of an integer
};

// Every registered scene setting, in registration order.
std::span<const SceneSettingSpec> SceneSettingSpecs();
// Registers the scene's settings (scope 7) and the transform-event
// manager's "_TransformEventMgrBlob"; the number that succeeded.
int32_t RegisterSceneSettings(ISceneSettingRegistry& registry);
// "Pelmar.Orvia::Internal Properties".
QString GetInternalPropertiesNamespace();
// The version text this program stamps on its scenes and keeps as its own
// "_VersionAndBuild" ("<version> <build>").
QString GetProgramVersionAndBuild();
// The application's own "_VersionAndBuild" (its internal properties, scope
// 7, in the published SceneSettingCatalogue); false without a catalogue,
// without the value, or when the value does not convert to text.
bool ReadAppVersionAndBuild(QString* text);

// -1 "Default", 0 and 3 "Normal", 1 "Fast", 2 "Depth (2 Pass)", 4
// "Fast/Fix Key", any other value "".
QString GetRenderingModeName(int32_t mode);
// Empty or "Default" -1; the four names 0, 1, 2, 4; anything else -1.
int32_t ParseRenderingMode(const QString& name);
// 1 "Legacy", 2 "Standard", others "".
QString GetTwoPassBlendModeName(int32_t mode);
// "Legacy" 1, everything else 2.
int32_t ParseTwoPassBlendMode(const QString& name);
// 1 "Orvia 5", 2 "Orvia 6", 3 "Orvia 8", others "Orvia 8.1".
QString GetMaskingModeName(int32_t mode);
// Empty, "Orvia 5" and "Enabled" 1; "Orvia 6" and "Disabled" 2; "Orvia 8"
// 3; "Orvia 8.1" 4; any other text 1.
int32_t ParseMaskingMode(const QString& name);
// "Enabled" for 1, "Disabled" otherwise.
QString GetEnabledName(int32_t mode);

// A time code "h:m:s:f" (up to four fields, the last counting frames) in
// frames at `framesPerSecond`; 0 when no field reads. "1:00" at 25 is 25,
// "1:00:00:00" is 90000 at 25. Saturates at the 32-bit range.
int32_t ParseTimeCode(const QString& text, int32_t framesPerSecond);

// The writer's version text "<product> <version> (<word> a.b.c" or
// "... (Build n" / "(Build a b c": with three numbers build 1000 and date
// (c x 100 + a) x 100 + b; with one number build n (date untouched). The
// version goes out whenever it was read. False when neither form parses.
bool ParseStoredBuild(const QString& text, float* version, int32_t* build, int32_t* date);

} // namespace orvia
