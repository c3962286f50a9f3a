#pragma once

// CTimelineDoc::Data: the canvas document's state, reached through the
// document's one pointer (m_state), made with the document and kept for its
// whole life. Only the files of src/document/ include this header.
//
// Fields go in reverse order of declaration when the document is destroyed,
// after its destructor has let the custom objects, the output link, the undo
// history, the interactive-TV elements and the frame-buffer manager go: a new
// field goes where its life fits. The notice receiver is declared last, so
// that it goes first.
//
// User-interface thread only, except the suspension count (an atomic).

#include "document/TimelineDoc.h"

#include "document/EraseSelection.h"
#include "document/SceneRecords.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct CTimelineDoc::Data
{
    // Makes the undo history, the frame defaults, the custom-object array,
    // the interactive-TV elements and the recent-file list; takes the
    // frame-buffer manager (null: the document makes one later).
    Data(CTimelineDoc& document, std::unique_ptr<orvia::IFrameBufferManager> frameBuffers);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // A scene's current node, checked against the scene on every read.
    struct CurrentNode
    {
        CNode* node = nullptr;
        int32_t id = 0;
    };

    std::unique_ptr<CUndoList> m_undo;
    std::unique_ptr<orvia::MessageFrameDefaults> m_frameDefaults;
    std::unique_ptr<CCustomPrimitiveArray> m_customPrimitives;
    std::unique_ptr<CITVElementList> m_itvElements;
    std::unique_ptr<CToggleFile> m_toggleFile;
    std::unique_ptr<CRecentFileList> m_recentFiles;
    QString m_description;
    QString m_messageGuid;
    // Each scene's message record.
    orvia::SceneRecords<std::unique_ptr<orvia::MessageEntry>> m_entries;
    CSceneGraph* m_targetScene = nullptr;
    QString m_writerVersion;
    QString m_messageFile;
    QString m_recordPath;
    QString m_displayName;
    // The display name has no ANSI form.
    bool m_nameIsWide = false;
    // The file a save is writing (empty between saves).
    QString m_savingPath;
    bool m_reactivateToggle = false;
    int32_t m_backgroundKind = 0;
    std::shared_ptr<C2DObjectPrimitive> m_backImage;
    int32_t m_displayOption = 0;
    int32_t m_preloadFrames = 0;
    bool m_loadingFlag = false;
    // A message was read: the first canvas view shown prepares its nodes.
    bool m_prepareOnFirstShow = false;
    bool m_timelineOnly = false;
    bool m_messageNumberValid = false;
    bool m_saving = false;
    // A failed open is putting the previous canvas back: that read is no
    // new message (no read event, no embedded macro).
    bool m_restoringCanvas = false;
    std::unique_ptr<orvia::IFrameBufferManager> m_frameBuffers;
    // Takes the manager when the document goes, instead of it going with
    // the document (a canvas closed while the program runs).
    std::function<void(std::unique_ptr<orvia::IFrameBufferManager>)> m_frameBuffersHeir;
    std::unique_ptr<CDocumentOutputLink> m_outputLink; // goes before the manager
    std::vector<orvia::IDocumentView*> m_views;
    orvia::IDocumentView* m_canvasView = nullptr;
    orvia::SceneRecords<CurrentNode> m_currentNodes;
    std::vector<uint32_t> m_channels;
    // Each scene's modified flag.
    orvia::SceneRecords<bool> m_sceneModified;
    LOGFONTA m_textFont;
    EFFPAR m_textEffects;
    int32_t m_textStyleNumber = 0;
    int32_t m_storedSpaceWidth = 0;
    int32_t m_colourTarget = 0;
    int32_t m_lastChangeSource = 0;
    std::shared_ptr<BitmapFontRecord> m_pendingBitmapFont;
    orvia::IStyleView* m_styleView = nullptr;
    orvia::IGLResource* m_glResource = nullptr;
    int32_t m_frameRange[2] = {-1, -1};
    bool m_globalKeyframes = false;
    orvia::CEraseSelection m_eraseSelection{orvia::CEraseSelection::kInitialMode,
                                            orvia::CEraseSelection::kInitialParts};
    bool m_optionFlag = false;
    QString m_nodeFileName;
    // The folder of the keyframe file used last (empty: the effects folder).
    QString m_keyframeFolder;
    std::atomic<int32_t> m_updatesSuspended{0};
    int32_t m_serialState = kSerialIdle;
    // Set while a remote read-update reads into the canvas: it evaluates the
    // transition rules itself once the field data is in.
    bool m_readRulesHeld = false;
    int32_t m_messageNumber = 0;
    QString m_selectedSceneGuid;
    // A number was typed into the bar since the last record.
    bool m_numberTyped = false;
    bool m_numberEntryRestart = false;
    bool m_selectionToggle = false;
    bool m_structureEdit = false;
    bool m_modified = false;
    bool m_clockWindows = false;
    bool m_timerWindows = false;
    // The receiver of the notices posted to the document from other threads
    // (TimelineDocContinue.cpp). Declared last: it goes first, so that no
    // notice reaches a half-destroyed document.
    std::unique_ptr<orvia::MessageReceiver> m_notices;
};

// The payload of UWM_SCENE_CONTINUED. The scene is only compared with
// the ones the document shows: it may be gone when the notice arrives.
struct CTimelineDoc::SceneContinuedNotice
{
    const CSceneGraph* scene = nullptr;
    int32_t frameBuffer = 0;
};
