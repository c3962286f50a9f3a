// CTimelineDoc's plain getters and setters of its state (TimelineDocPrivate.h).

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include <utility>

orvia::IFrameBufferManager* CTimelineDoc::GetFrameBufferMgr() const
{
    return m_state->m_frameBuffers.get();
}

CDocumentOutputLink* CTimelineDoc::GetOutputLink() const
{
    return m_state->m_outputLink.get();
}

CUndoList& CTimelineDoc::GetUndoList()
{
    return *m_state->m_undo;
}

int32_t CTimelineDoc::GetSerializationState() const
{
    return m_state->m_serialState;
}

bool CTimelineDoc::IsModified() const
{
    return m_state->m_modified;
}

int32_t CTimelineDoc::GetMessageNumber() const
{
    return m_state->m_messageNumber;
}

const QString& CTimelineDoc::GetSelectedSceneGUID() const
{
    return m_state->m_selectedSceneGuid;
}

void CTimelineDoc::SetSelectedSceneGUID(const QString& guid)
{
    m_state->m_selectedSceneGuid = guid;
}

bool CTimelineDoc::WasMessageNumberTyped() const
{
    return m_state->m_numberTyped;
}

void CTimelineDoc::ClearMessageNumberTyped()
{
    m_state->m_numberTyped = false;
}

void CTimelineDoc::SetMessageNumberTyped(bool typed)
{
    m_state->m_numberTyped = typed;
}

bool CTimelineDoc::IsNumberEntryRestart() const
{
    return m_state->m_numberEntryRestart;
}

void CTimelineDoc::SetNumberEntryRestart(bool restart)
{
    m_state->m_numberEntryRestart = restart;
}

void CTimelineDoc::SetTargetEntry(CSceneGraph* scene)
{
    m_state->m_targetScene = scene;
}

CCustomPrimitiveArray& CTimelineDoc::GetCustomPrimitives()
{
    return *m_state->m_customPrimitives;
}

int32_t CTimelineDoc::GetPreloadFrames() const
{
    return m_state->m_preloadFrames;
}

const QString& CTimelineDoc::GetWriterVersion() const
{
    return m_state->m_writerVersion;
}

void CTimelineDoc::SetWriterVersion(const QString& text)
{
    m_state->m_writerVersion = text;
}

bool CTimelineDoc::IsLoadingFlagSet() const
{
    return m_state->m_loadingFlag;
}

void CTimelineDoc::SetTimelineOnly(bool on)
{
    m_state->m_timelineOnly = on;
}

const QString& CTimelineDoc::GetRecordPath() const
{
    return m_state->m_recordPath;
}

void CTimelineDoc::SetRecordPath(const QString& path)
{
    m_state->m_recordPath = path;
}

const QString& CTimelineDoc::GetMessageFile() const
{
    return m_state->m_messageFile;
}

void CTimelineDoc::SetMessageFile(const QString& path)
{
    m_state->m_messageFile = path;
}

const QString& CTimelineDoc::GetDisplayName() const
{
    return m_state->m_displayName;
}

void CTimelineDoc::SetDisplayName(const QString& name)
{
    m_state->m_displayName = name;
}

bool CTimelineDoc::IsMessageNumberValid() const
{
    return m_state->m_messageNumberValid;
}

bool CTimelineDoc::IsSaving() const
{
    return m_state->m_saving;
}

CToggleFile* CTimelineDoc::GetToggleFile() const
{
    return m_state->m_toggleFile.get();
}

const orvia::CEraseSelection& CTimelineDoc::GetEraseSelection() const
{
    return m_state->m_eraseSelection;
}

const QString& CTimelineDoc::GetKeyframeFolder() const
{
    return m_state->m_keyframeFolder;
}

bool CTimelineDoc::GetReactivateToggle() const
{
    return m_state->m_reactivateToggle;
}

int32_t CTimelineDoc::GetCachedBackgroundKind() const
{
    return m_state->m_backgroundKind;
}

std::shared_ptr<C2DObjectPrimitive> CTimelineDoc::GetBackImage() const
{
    return m_state->m_backImage;
}

const QString& CTimelineDoc::GetMessageDescription() const
{
    return m_state->m_description;
}

const QString& CTimelineDoc::GetMessageGUID() const
{
    return m_state->m_messageGuid;
}

bool CTimelineDoc::IsNameWide() const
{
    return m_state->m_nameIsWide;
}

const QString& CTimelineDoc::GetSavingPath() const
{
    return m_state->m_savingPath;
}

bool CTimelineDoc::GetSelectionToggle() const
{
    return m_state->m_selectionToggle;
}

void CTimelineDoc::SetSelectionToggle(bool toggle)
{
    m_state->m_selectionToggle = toggle;
}

const LOGFONTA& CTimelineDoc::GetCurrentTextFont() const
{
    return m_state->m_textFont;
}

const EFFPAR& CTimelineDoc::GetCurrentTextEffects() const
{
    return m_state->m_textEffects;
}

int32_t CTimelineDoc::GetCurrentTextStyleNumber() const
{
    return m_state->m_textStyleNumber;
}

int32_t CTimelineDoc::GetStoredSpaceWidth() const
{
    return m_state->m_storedSpaceWidth;
}

bool CTimelineDoc::StoreSpaceWidth(int32_t width)
{
    if (width == m_state->m_storedSpaceWidth)
        return false;
    m_state->m_storedSpaceWidth = width;
    return true;
}

int32_t CTimelineDoc::GetColourTarget() const
{
    return m_state->m_colourTarget;
}

void CTimelineDoc::SetColourTarget(int32_t target)
{
    m_state->m_colourTarget = target;
}

int32_t CTimelineDoc::GetLastChangeSource() const
{
    return m_state->m_lastChangeSource;
}

void CTimelineDoc::SetLastChangeSource(int32_t source)
{
    m_state->m_lastChangeSource = source;
}

void CTimelineDoc::SetPendingBitmapFont(std::shared_ptr<BitmapFontRecord> font)
{
    m_state->m_pendingBitmapFont = std::move(font);
}

const std::shared_ptr<BitmapFontRecord>& CTimelineDoc::GetPendingBitmapFont() const
{
    return m_state->m_pendingBitmapFont;
}

void CTimelineDoc::SetStyleView(orvia::IStyleView* view)
{
    m_state->m_styleView = view;
}

orvia::IStyleView* CTimelineDoc::GetStyleView() const
{
    return m_state->m_styleView;
}

int32_t CTimelineDoc::GetFirstFrame() const
{
    return m_state->m_frameRange[0];
}

int32_t CTimelineDoc::GetLastFrame() const
{
    return m_state->m_frameRange[1];
}

int32_t CTimelineDoc::GetLastSavedFrame() const
{
    return m_state->m_frameRange[1] == -1 ? -1 : m_state->m_frameRange[1] - 1;
}

orvia::IGLResource* CTimelineDoc::GetGLResource() const
{
    return m_state->m_glResource;
}

bool CTimelineDoc::IsGlobalKeyframes() const
{
    return m_state->m_globalKeyframes;
}

void CTimelineDoc::SetGlobalKeyframes(bool on)
{
    m_state->m_globalKeyframes = on;
}

void CTimelineDoc::SetOptionFlag(bool on)
{
    m_state->m_optionFlag = on;
}

CITVElementList& CTimelineDoc::GetITVElementList()
{
    return *m_state->m_itvElements;
}

const std::vector<uint32_t>& CTimelineDoc::GetSelectedChannels() const
{
    return m_state->m_channels;
}

bool CTimelineDoc::IsUpdateSuspended() const
{
    return m_state->m_updatesSuspended.load() == 1;
}

void CTimelineDoc::SetNodeFileName(const QString& name)
{
    m_state->m_nodeFileName = name;
}

int32_t CTimelineDoc::GetDisplayOption() const
{
    return m_state->m_displayOption;
}

// Puts back a text style read before (a message emptied keeps the
// style the operator had chosen).
void CTimelineDoc::RestoreTextStyle(const LOGFONTA& font, const EFFPAR& effects, int32_t styleNumber)
{
    m_state->m_textFont = font;
    m_state->m_textEffects = effects;
    m_state->m_textStyleNumber = styleNumber;
}

const std::vector<orvia::IDocumentView*>& CTimelineDoc::Views() const
{
    return m_state->m_views;
}
