#pragma once

// FakeSceneDocument: the canvas document of every test suite. It answers the
// current scene and the serializing flag from public fields and notes every
// call the scene makes: the window-kind flags, each UpdateAllViews hint with
// its node, the node-added undo records, the node-file names, the refreshed
// scene entries and the scenes' applied play states.
//
// It has none of the document's optional roles (the canvas view owner, the
// background source): the scene looks for those with a dynamic_cast and
// takes another path when they are there. A test that needs one derives a
// small class from the fake and adds the role to it.

#include "scene/ports/SceneDocument.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia::test {

class FakeSceneDocument : public ISceneDocument
{
public:
    // One SetWindowKindFlags call.
    struct WindowKinds
    {
        bool clockWindows = false;
        bool timerWindows = false;
        bool operator==(const WindowKinds&) const = default;
    };
    // One UpdateAllViews call.
    struct ViewUpdate
    {
        uint32_t hint = 0;
        CNode* node = nullptr;
        bool operator==(const ViewUpdate&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const ViewUpdate& update)
        {
            return out << "{hint " << update.hint << ", node " << static_cast<const void*>(update.node) << "}";
        }
    };

    FakeSceneDocument() = default;
    // A scene keeps a pointer to its document: a copy would be a different one.
    FakeSceneDocument(const FakeSceneDocument&) = delete;
    FakeSceneDocument& operator=(const FakeSceneDocument&) = delete;

    CSceneGraph* GetCurrentScene() override { return currentScene; }
    bool IsSerializing() const override { return serializing; }
    void SetWindowKindFlags(bool clockWindows, bool timerWindows) override
    {
        windowKinds.push_back({clockWindows, timerWindows});
    }
    void UpdateAllViews(uint32_t hint, CNode* node) override { viewUpdates.push_back({hint, node}); }
    CNode* GetInternalPlayerNode() override { return internalPlayerNode; }
    void RecordNodeAdded(CNode* node) override { nodesAdded.push_back(node); }
    void SetNodeFileName(const QString& name) override { nodeFileNames.push_back(name); }
    void PostContinue(CSceneGraph& scene, int32_t frameBuffer) override { continues.push_back({&scene, frameBuffer}); }
    void RefreshSceneEntry(CSceneGraph& scene) override { refreshedEntries.push_back(&scene); }
    void PostPlayStateApplied(CSceneGraph& scene) override { playStatesApplied.push_back(&scene); }

    // The hints of the UpdateAllViews calls, in order, without their nodes.
    std::vector<uint32_t> Hints() const
    {
        std::vector<uint32_t> hints;
        hints.reserve(viewUpdates.size());
        for (const ViewUpdate& update : viewUpdates) {
            hints.push_back(update.hint);
        }
        return hints;
    }
    // How many UpdateAllViews calls had the hint.
    int HintCount(uint32_t hint) const
    {
        return static_cast<int>(std::count_if(viewUpdates.begin(), viewUpdates.end(),
                                              [hint](const ViewUpdate& update) { return update.hint == hint; }));
    }

    // ---- answers ----
    CSceneGraph* currentScene = nullptr;
    bool serializing = false;

    // ---- notes ----
    std::vector<WindowKinds> windowKinds;
    CNode* internalPlayerNode = nullptr;
    std::vector<ViewUpdate> viewUpdates;
    std::vector<CNode*> nodesAdded;
    std::vector<QString> nodeFileNames;
    // The continues posted: the scene and the output's number.
    std::vector<std::pair<CSceneGraph*, int32_t>> continues;
    // The scenes whose all-scenes entry was refreshed.
    std::vector<CSceneGraph*> refreshedEntries;
    std::vector<CSceneGraph*> playStatesApplied;
};

} // namespace orvia::test
