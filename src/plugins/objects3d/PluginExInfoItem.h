#pragma once

// CPluginExInfoItem: one object library of the "Plugins" folder and its
// bound exports (plugins/abi/OrviaObjectPluginAbi.h). LoadObjectPlugin opens
// the file through the checked loader (regular files inside the folder
// only, by absolute path, nothing writable by everyone) and binds the seven
// required exports and the three optional ones. A refused library stays
// open until the item goes.

#include "plugins/abi/OrviaObjectPluginAbi.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {
class CCheckedLibrary;
}

namespace orvia::plugins {

class CPluginExInfoItem
{
public:
    // The type LoadObjectPlugin accepts without asking (0) or requires (1).
    static constexpr int32_t kAnyType = 0;
    static constexpr int32_t kObjectLibraryType = ORVIA_OBJECT_LIBRARY_TYPE;

    CPluginExInfoItem(QString path, std::string folder);
    virtual ~CPluginExInfoItem();
    CPluginExInfoItem(const CPluginExInfoItem&) = delete;
    CPluginExInfoItem& operator=(const CPluginExInfoItem&) = delete;

    // True when the file is an object library of the expected type with
    // every required export; *why says what failed otherwise.
    bool LoadObjectPlugin(int32_t expectedType, std::string* why = nullptr);

    const QString& GetPath() const { return m_path; }
    const QString& GetObjectName() const { return m_objectName; }
    const QString& GetGuid() const { return m_guid; }
    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }

    // ---- calls into the library (each safe without the export) ----
    int32_t RecreateObject(OrviaObjectInterface* object, OrviaParameterMap* parameters) const;
    bool HasRecreateObject() const { return m_recreateObject != nullptr; }
    void InitializeParamMap(OrviaObjectInterface* object) const;
    // The parameter's name, or false when the index names none.
    bool GetParamName(int32_t index, QString* name) const;
    // The attribute the parameter mirrors, or false.
    bool GetParamMirror(int32_t index, int32_t* attributeId) const;
    bool HasAutoFollow() const { return m_setAutoFollowParam != nullptr; }
    bool SetAutoFollowParam(OrviaObjectInterface* object, int32_t attributeId, double* value) const;
    void* GetParamDialog(OrviaDialogInterface* dialog) const;
    // The picker's icon; false when the library gives none.
    bool GetThumbnail(OrviaThumbnail* thumbnail) const;

private:
    QString m_path;
    std::string m_folder;
    std::unique_ptr<CCheckedLibrary> m_module;
    QString m_objectName;
    int32_t m_id = -1;
    QString m_guid;
    OrviaGetLibraryTypeFn m_getLibraryType = nullptr;
    OrviaGetObjectNameFn m_getObjectName = nullptr;
    OrviaGetParamDialogFn m_getParamDialog = nullptr;
    OrviaRecreateObjectFn m_recreateObject = nullptr;
    OrviaGetThumbnailFn m_getThumbnail = nullptr;
    OrviaInitializeParamMapFn m_initializeParamMap = nullptr;
    OrviaGetParamNameFn m_getParamName = nullptr;
    OrviaGetParamMirrorFn m_getParamMirror = nullptr;
    OrviaGetObjectGuidFn m_getObjectGuid = nullptr;
    OrviaSetAutoFollowParamFn m_setAutoFollowParam = nullptr;
};

} // namespace orvia::plugins
