#include "document/EraseSelection.h"

namespace orvia {

void CEraseSelection::Open(bool textWindowSelected)
{
    if (!textWindowSelected && m_mode == kThisWindow)
        m_mode = kScene;
    m_textGroup = {(m_parts & kPartText) != 0, (m_parts & kPartBackground) != 0, (m_parts & kPartTemplates) != 0};
    m_sceneGroup = {(m_parts & kPartObjects) != 0, (m_parts & kPartTimers) != 0, (m_parts & kPartBackground) != 0};
}

void CEraseSelection::ChooseMode(int32_t mode)
{
    switch (mode) {
    case kThisWindow:
    case kAllWindows:
        m_mode = mode;
        m_parts = TextGroupFlags();
        return;
    case kScene:
        m_mode = mode;
        m_parts = SceneGroupFlags();
        return;
    case kSceneAndBackground:
    case kFrameBuffers:
        m_mode = mode;
        return;
    default:
        return;
    }
}

void CEraseSelection::SetText(bool checked)
{
    if (!IsTextGroupActive())
        return;
    m_textGroup.text = checked;
    SetFlag(kPartText, checked);
    if (checked) {
        m_textGroup.templates = false;
        SetFlag(kPartTemplates, false);
    }
}

void CEraseSelection::SetTemplates(bool checked)
{
    if (!IsTextGroupActive())
        return;
    m_textGroup.templates = checked;
    SetFlag(kPartTemplates, checked);
    if (checked) {
        m_textGroup.text = false;
        SetFlag(kPartText, false);
    }
}

void CEraseSelection::SetTextBackground(bool checked)
{
    if (!IsTextGroupActive())
        return;
    m_textGroup.background = checked;
    SetFlag(kPartBackground, checked);
}

void CEraseSelection::SetObjects(bool checked)
{
    if (!IsSceneGroupActive())
        return;
    m_sceneGroup.objects = checked;
    SetFlag(kPartObjects, checked);
}

void CEraseSelection::SetSceneBackground(bool checked)
{
    if (!IsSceneGroupActive())
        return;
    m_sceneGroup.background = checked;
    SetFlag(kPartBackground, checked);
}

void CEraseSelection::SetFlag(uint32_t flag, bool on)
{
    m_parts = on ? (m_parts | flag) : (m_parts & ~flag);
}

uint32_t CEraseSelection::TextGroupFlags() const
{
    return (m_textGroup.text ? kPartText : 0u) | (m_textGroup.background ? kPartBackground : 0u) |
           (m_textGroup.templates ? kPartTemplates : 0u);
}

uint32_t CEraseSelection::SceneGroupFlags() const
{
    return (m_sceneGroup.objects ? kPartObjects : 0u) | (m_sceneGroup.timers ? kPartTimers : 0u) |
           (m_sceneGroup.background ? kPartBackground : 0u);
}

} // namespace orvia
