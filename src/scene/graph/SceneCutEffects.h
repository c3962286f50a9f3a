#pragma once

// A scene's own cut effects: the scene settings "_CutEffectIn" and
// "_CutEffectOut" (internal properties of its global light, stored with the
// scene's stream), each an array of bytes holding a named cut-effect record
// (docs/formats/cut-effects.md) that a take of the scene runs instead of
// its output's effect in, or that the scene leaves by.

#include <QString>

#include <cstdint>
#include <vector>

class CSceneGraph;

namespace orvia {

QString SceneCutEffectKey(bool out);
// The record's bytes; false when the scene has none, or the setting holds
// no array of bytes.
bool GetSceneCutEffectRecord(const CSceneGraph& scene, bool out, std::vector<uint8_t>* record);

} // namespace orvia
