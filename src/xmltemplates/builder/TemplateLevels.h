#pragma once

// The levels of one XML template description as the scene builder reads it:
// the frame buffer, its scenes, their transitions, their nodes and the
// nodes' key frames. Each object remembers whether an element of the
// document made it or a missing level implied it, and its owner, so that a
// failure anywhere names its path from the frame buffer down. Each level
// owns the level below; the resolved pointers name running objects the
// second pass found and own nothing.

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CNode;
class CTransformEvent;

namespace orvia {
class CFrameBuffer;
class CPlayItem;
}

namespace orvia::xmltemplates {

struct CTempNode;
struct CTempPrimitive;
struct CTempScene;
struct CTempTransition;

struct CTempFrameBuffer
{
    bool m_bFromXML = false;
    std::vector<std::unique_ptr<CTempScene>> m_Scenes;
    int32_t m_nNumber = 0;
    bool m_bAutoCreate = false;
    CFrameBuffer* m_pResolved = nullptr;

    CTempFrameBuffer();
    ~CTempFrameBuffer();
};

struct CTempScene
{
    bool m_bFromXML = false;
    QString m_strName;
    // The play item's id.
    int32_t m_nNumber = -1;
    bool m_bAutoCreate = false;
    CTempFrameBuffer* m_pFrameBuffer = nullptr;
    CPlayItem* m_pResolved = nullptr;
    // The resolved scene's "Global Light" node, null without one.
    CNode* m_pGlobalLight = nullptr;
    std::vector<std::unique_ptr<CTempTransition>> m_Transitions;

    explicit CTempScene(CTempFrameBuffer* frameBuffer);
    ~CTempScene();
};

struct CTempTransition
{
    bool m_bFromXML = false;
    QString m_strName = QStringLiteral("Default");
    bool m_bAutoCreate = false;
    CTempScene* m_pScene = nullptr;
    std::vector<std::unique_ptr<CTempNode>> m_Nodes;
    CTransformEvent* m_pResolved = nullptr;

    explicit CTempTransition(CTempScene* scene);
    ~CTempTransition();
};

// Position keys of a node at one frame: animatable attribute id to value.
struct CTempKeyFrame
{
    std::map<int32_t, double> m_Values;
    CTempNode* m_pNode = nullptr;
    int32_t m_nFrame = 0;
};

struct CTempNode
{
    bool m_bFromXML = false;
    // Null for a plain node element.
    std::unique_ptr<CTempPrimitive> m_pContent;
    CTempTransition* m_pTransition = nullptr;
    QString m_strName;
    std::map<int32_t, std::unique_ptr<CTempKeyFrame>> m_KeyFrames;
    CNode* m_pResolved = nullptr;
    int32_t m_nInPoint = -1;
    int32_t m_nOutPoint = -1;
    bool m_bProportional = true;

    explicit CTempNode(CTempTransition* transition);
    ~CTempNode();
    // The key frame at `frame` (made on first use) takes `value` for the
    // attribute, replacing an earlier value of it.
    void SetKey(int32_t frame, int32_t attribute, double value);
};

} // namespace orvia::xmltemplates
