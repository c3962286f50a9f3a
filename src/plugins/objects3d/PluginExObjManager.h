#pragma once

// CPluginExObjManager: every object library loaded from the "Plugins"
// folder, by id in load order. The application makes one at start-up,
// before the folder walk offers it each file, and keeps it for the run;
// plug-in objects find their library in it by GUID when a message is
// read, the canvas by object name. Ids count from 0 for each library that
// loads and are never reused.
//
// User-interface thread (loading and look-ups).

#include "views/ports/PluginObjects.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orvia::plugins {

class CPluginExInfoItem;

class CPluginExObjManager : public views::IPluginObjects
{
public:
    // Libraries load from `pluginsFolder` (and its sub-folders) only.
    explicit CPluginExObjManager(std::string pluginsFolder);
    ~CPluginExObjManager() override;
    CPluginExObjManager(const CPluginExObjManager&) = delete;
    CPluginExObjManager& operator=(const CPluginExObjManager&) = delete;

    // True when the file loaded as an object library (the folder walk's
    // first offer of every file).
    bool LoadObjectLibrary(const QString& path);

    // The first library in id order whose GUID (or object name) is exactly
    // the text; null when none.
    CPluginExInfoItem* FindByGUID(const QString& guid) const;
    CPluginExInfoItem* FindByName(const QString& name) const;
    CPluginExInfoItem* FindById(int32_t id) const;
    size_t GetCount() const { return m_items.size(); }

    // IPluginObjects
    CNode* MakePluginObject(CSceneGraph& scene, const QString& objectName) override;
    QString GetPluginObjectName(const CPrimitive& primitive) const override;

private:
    std::string m_folder;
    std::map<int32_t, std::unique_ptr<CPluginExInfoItem>> m_items;
    int32_t m_nextId = 0;
};

} // namespace orvia::plugins
