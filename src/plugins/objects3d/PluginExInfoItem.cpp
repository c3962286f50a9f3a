#include "plugins/objects3d/PluginExInfoItem.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"

#include <cstring>

namespace orvia::plugins {

namespace {

constexpr const char* kObjectLibraryChannel = "SplashScreen";
constexpr const char* kObjectLibraryFolderName = "plug-in folder";

template <class Fn>
Fn BindExport(const CCheckedLibrary& library, const char* name)
{
    return reinterpret_cast<Fn>(library.Symbol(name));
}

// A library's text, copied at once; null gives the empty text.
QString CopyLibraryText(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

bool RefuseLibrary(std::string* why, const char* text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

CPluginExInfoItem::CPluginExInfoItem(QString path, std::string folder)
    : m_path(std::move(path)), m_folder(std::move(folder))
{
}

CPluginExInfoItem::~CPluginExInfoItem() = default;

bool CPluginExInfoItem::LoadObjectPlugin(int32_t expectedType, std::string* why)
{
    if (m_path.isEmpty() || (expectedType != kAnyType && expectedType != kObjectLibraryType))
        return RefuseLibrary(why, "no path or an unknown library type");
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    m_module = CCheckedLibrary::Open(m_path.toStdString(), m_folder, kObjectLibraryFolderName, &failure, &error);
    if (!m_module) {
        if (why)
            *why = error;
        return false;
    }
    const CCheckedLibrary& library = *m_module;
    m_getLibraryType = BindExport<OrviaGetLibraryTypeFn>(library, "GetLibraryType");
    if (!m_getLibraryType)
        return RefuseLibrary(why, "no GetLibraryType");
    if (expectedType == kObjectLibraryType && m_getLibraryType() != kObjectLibraryType)
        return RefuseLibrary(why, "another library type");
    m_recreateObject = BindExport<OrviaRecreateObjectFn>(library, "RecreateObject");
    if (!m_recreateObject)
        return RefuseLibrary(why, "no RecreateObject");
    m_getObjectName = BindExport<OrviaGetObjectNameFn>(library, "GetObjectName");
    if (!m_getObjectName)
        return RefuseLibrary(why, "no GetObjectName");
    m_objectName = CopyLibraryText(m_getObjectName());
    m_getParamDialog = BindExport<OrviaGetParamDialogFn>(library, "GetParamDialog");
    m_getThumbnail = BindExport<OrviaGetThumbnailFn>(library, "GetThumbnail");
    m_initializeParamMap = BindExport<OrviaInitializeParamMapFn>(library, "InitializeParamMap");
    m_getParamName = BindExport<OrviaGetParamNameFn>(library, "GetParamName");
    if (!m_getParamDialog || !m_getThumbnail || !m_initializeParamMap || !m_getParamName)
        return RefuseLibrary(why, "a required export is missing");
    m_getObjectGuid = BindExport<OrviaGetObjectGuidFn>(library, "GetObjectGUID");
    if (m_getObjectGuid)
        m_guid = CopyLibraryText(m_getObjectGuid());
    m_getParamMirror = BindExport<OrviaGetParamMirrorFn>(library, "GetParamMirror");
    m_setAutoFollowParam = BindExport<OrviaSetAutoFollowParamFn>(library, "SetAutoFollowParam");
    CLogger::Instance().Log(1, kObjectLibraryChannel, "Plugin DLL loaded for %s (%s)",
                            m_objectName.toUtf8().constData(), m_guid.toUtf8().constData());
    return true;
}

int32_t CPluginExInfoItem::RecreateObject(OrviaObjectInterface* object, OrviaParameterMap* parameters) const
{
    return m_recreateObject ? m_recreateObject(object, parameters) : -1;
}

void CPluginExInfoItem::InitializeParamMap(OrviaObjectInterface* object) const
{
    if (m_initializeParamMap)
        m_initializeParamMap(object);
}

bool CPluginExInfoItem::GetParamName(int32_t index, QString* name) const
{
    if (!m_getParamName)
        return false;
    char buffer[ORVIA_PARAM_NAME_BYTES] = {};
    if (m_getParamName(index, buffer) == 0)
        return false;
    // A library that fills the whole buffer still gives a bounded text.
    buffer[ORVIA_PARAM_NAME_BYTES - 1] = '\0';
    *name = QString::fromUtf8(buffer, static_cast<qsizetype>(std::strlen(buffer)));
    return true;
}

bool CPluginExInfoItem::GetParamMirror(int32_t index, int32_t* attributeId) const
{
    if (!m_getParamMirror)
        return false;
    int32_t id = 0;
    if (m_getParamMirror(index, &id) == 0)
        return false;
    *attributeId = id;
    return true;
}

bool CPluginExInfoItem::SetAutoFollowParam(OrviaObjectInterface* object, int32_t attributeId, double* value) const
{
    return m_setAutoFollowParam && m_setAutoFollowParam(object, attributeId, value) != 0;
}

void* CPluginExInfoItem::GetParamDialog(OrviaDialogInterface* dialog) const
{
    return m_getParamDialog ? m_getParamDialog(dialog) : nullptr;
}

bool CPluginExInfoItem::GetThumbnail(OrviaThumbnail* thumbnail) const
{
    if (!m_getThumbnail)
        return false;
    thumbnail->width = ORVIA_THUMBNAIL_SIDE;
    thumbnail->height = ORVIA_THUMBNAIL_SIDE;
    return m_getThumbnail(thumbnail) != 0;
}

} // namespace orvia::plugins
