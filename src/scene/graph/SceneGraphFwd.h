#pragma once

// The scene by name, with the types its interface names by pointer or
// reference, for files that only hold or hand on a scene pointer;
// SceneGraph.h is what callers of its members use (it declares the same
// names).

class IImportedScene;
class CArchive;
class CKeyTrack;
class CNode;
class CNodeList;
class CNodeReleaseQueue;
class CPendingRecord;
struct AnimationClipboardEntry;
class CPrimitive;
class CTriggerMap;

class CSceneGraph;

namespace orvia {
class IAutomationProxy;
class IOverlayPainter;
class IPropertyManager;
class ISceneElementsCanvas;
class IScenePlayEntry;
class ISceneManager;
class ISceneDocument;
class ISceneOutput;
class ITransformEvents;
class ITransitionRules;
class IParameterList;
class LivenessToken;
class SceneLock;
class Variant;
} // namespace orvia
