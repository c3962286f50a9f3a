#pragma once

// IKeyframeDialogs: the modal dialogs of the timeline's key commands:
// Modify Keyframe Attributes for one key, the four multiple-keyframe
// dialogs (copy, paste, move, delete over a frame range) and Paste
// Attributes, which asks for the options of a timeline paste. Each
// returns true on OK. The dialogs do the key work themselves
// (document/keyframes/MultiKeyframes.h) and tell the document's views.
//
// Implemented by: ui/keyframes/KeyframeDialogService, installed at start-up.

#include "document/keyframes/MultiKeyframes.h"

#include <QString>

#include <cstdint>

class CNode;
class CTimelineDoc;

namespace orvia::views {

class IKeyframeDialogs
{
public:
    virtual ~IKeyframeDialogs() = default;
    // The key's frame, kind, value and ease time; `attribute` -1 for a
    // node row (all attributes at the frame, no value).
    virtual bool ModifyKeyframeAttributes(CNode& node, int32_t attribute, const QString& name,
                                          keyframes::KeyEdit& edit) = 0;
    // Fills the list from the node; `copiedFrom` becomes the node when keys were copied.
    virtual bool CopyMultipleKeyframes(CNode& node, keyframes::CopiedKeyframeList& list, CNode*& copiedFrom) = 0;
    virtual bool PasteMultipleKeyframes(CTimelineDoc& document, CNode& target, CNode* source,
                                        const keyframes::CopiedKeyframeList& list) = 0;
    // `status`: what the status bar shows afterwards (may stay empty).
    virtual bool MoveMultipleKeyframes(CTimelineDoc& document, QString& status) = 0;
    virtual bool DeleteMultipleKeyframes(CTimelineDoc& document) = 0;
    // The options word of a timeline paste (PasteOptionsWord).
    virtual bool PasteTimelineOffset(uint32_t& word) = 0;
};

} // namespace orvia::views
