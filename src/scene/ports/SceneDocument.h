#pragma once

// ISceneDocument: what a scene asks of the canvas document that edits or
// shows it. The canvas document implements it; the scene keeps a plain
// pointer and never owns it (the document owns its scenes and outlives them).
//
// The application's current canvas document is published as the
// ISceneDocument service (Service<ISceneDocument>(), platform/services);
// with none published (tests, headless tools before a document opens) scene
// code takes the document-free path. The application installs it when a
// document opens and withdraws it (null) before the document dies.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

class CNode;
class CSceneGraph;

namespace orvia {

class ISceneDocument
{
public:
    // Hints of UpdateAllViews that the scene sends.
    static constexpr uint32_t kHintNodeChanged = 4;     // a node was added or detached
    static constexpr uint32_t kHintNodeRemoved = 5;     // a node is about to be removed
    static constexpr uint32_t kHintTransformDeleted = 22; // a node lost a transformation
    static constexpr uint32_t kHintInternalPlayerNode = 13; // the internal clip player's node was renamed or moved

    virtual ~ISceneDocument() = default;

    // The scene shown on the document's current frame buffer, or null.
    virtual CSceneGraph* GetCurrentScene() = 0;
    // Set while a message is stored or read.
    virtual bool IsSerializing() const = 0;
    // The two window-kind flags a full clear resets and then sets again for
    // the clock windows (first) and the timer windows (second) it meets.
    virtual void SetWindowKindFlags(bool clockWindows, bool timerWindows) = 0;
    // The document's change notification. It counts only on the
    // user-interface thread: sent from another thread (or while the
    // document's updates are suspended) it is dropped, so a thread that must
    // be heard posts its change to the user-interface thread first.
    virtual void UpdateAllViews(uint32_t hint, CNode* node) = 0;
    // The node the document keeps for the internal clip player (it shows
    // the clip the internal player plays); null while it keeps none.
    virtual CNode* GetInternalPlayerNode() { return nullptr; }
    // A node was added to the scene in a way the user can undo: the document
    // appends an add-node event for it to its undo history (not run: the
    // node is in the scene already).
    virtual void RecordNodeAdded(CNode* node) = 0;
    // The name of the node file being read or written (empty: none, or the
    // clipboard); texture paths of the nodes resolve against it.
    virtual void SetNodeFileName(const QString& name) = 0;
    // A play item of the scene applied a new play state: the document's
    // window hears of it (posted, so any thread may call it).
    virtual void PostPlayStateApplied(CSceneGraph& scene) = 0;
    // The scene was asked to continue from an event: the document's window
    // carries the continue to the output `frameBuffer` (posted, so any
    // thread may call it).
    virtual void PostContinue(CSceneGraph& scene, int32_t frameBuffer) = 0;
    // The scene's name, priority or persistent flag changed while a scene
    // manager holds it: the document's all-scenes view, when it has one,
    // shows the scene's entry anew.
    virtual void RefreshSceneEntry(CSceneGraph& scene) = 0;
    // Hint of UpdateAllViews after nodes were imported.
    static constexpr uint32_t kHintNodesImported = 23;
};

} // namespace orvia
