#pragma once

// CCustomProperties: the one registry of custom properties. Plug-ins
// register, through their root object, typed properties with defaults in
// namespaces ("Plugin::Name") for object classes, and editor components for
// a namespace. Registering a property reaches the current scene's objects
// of the classes named at once, and the canvas document's custom objects
// of those classes (they keep their properties with the current scene);
// the canvas's context menu gets one entry per namespace that applies to
// the chosen object's class; a namespace's editor component is a loaded
// plug-in of the registered ProgID, whose "Execute" gets a root object and
// the object's properties (CEditorProperties). Scripts read the
// registrations through the root object's "Namespace" (the namespaces
// themselves) and "CustomProperties" (a class's namespaces,
// CCustomPropertiesProxy). The application
// owns the registry from start-up to shutdown and installs it as the
// automation's IPluginRegistrations and the canvas view's
// IObjectPropertyMenu; nothing of it is stored.

#include "automation/ports/PluginRegistrations.h"
#include "document/commands/CommandIds.h"
#include "plugins/properties/ClassIdList.h"
#include "views/ports/ObjectPropertyMenu.h"

#include <QString>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CCustProps;
class CMasterCustProps;
class CPrimitive;
class QWidget;
class CPropertyContainer;
class CSceneGraph;
class QMenu;

namespace orvia::plugins {

class CCustomProperties : public automation::IPluginRegistrations, public views::IObjectPropertyMenu
{
public:
    // The menu command of the first namespace; each new one takes the next.
    static constexpr int32_t kFirstCommandId = static_cast<int32_t>(cmd::ID_PLUGIN_OBJECT_FIRST);
    // The text window's class: it takes any editor of a namespace, and its
    // missing namespaces come with the template field's registrations.
    static constexpr int32_t kTextWindowClass = 11;
    static constexpr int32_t kTemplateFieldClass = 30;
    // Namespace names carry their plug-in's context before this separator.
    static constexpr const char* kContextSeparator = "::";

    // An editor component for a namespace and the classes it serves; an
    // empty ProgID stands for no editor.
    struct EditorRegistration
    {
        QString nameSpace;
        QString progId;
        ClassIdList classIds;
    };

    CCustomProperties();
    ~CCustomProperties() override;
    CCustomProperties(const CCustomProperties&) = delete;
    CCustomProperties& operator=(const CCustomProperties&) = delete;

    // ---- IPluginRegistrations (the root object's registrations) ----
    void RegisterProperty(const QString& qualifiedNamespace, const QString& property, int32_t type,
                          const Variant& defaultValue, const std::vector<int32_t>& kinds,
                          const QString& valueSpecifics) override;
    void AddPropertyEditor(const QString& qualifiedNamespace, const QString& progId,
                           const std::vector<int32_t>& kinds) override;
    void UnregisterAll() override { Clear(); }
    int32_t NamespaceCount() const override { return static_cast<int32_t>(m_namespaces.size()); }
    // The namespace at that place of the registry's order, with a new
    // reference; null outside 0 .. count - 1.
    CDispatchObject* NamespaceAt(int32_t index) override;
    // A new CCustomPropertiesProxy of the registered class of that name;
    // null when no class has the name.
    CDispatchObject* CustomPropertiesOf(const QString& objectClass) override;
    // The registered namespaces whose class list applies to the class, in
    // the registry's order.
    std::vector<CMasterCustProps*> NamespacesFor(int32_t classId) const;
    // The object's namespace of that name; a missing one is first given
    // from the registrations of its class (a text window's from the
    // template field's). Null when it is still missing.
    CCustProps* GetObjectNamespace(CPrimitive& primitive, int32_t classId, const QString& nameSpace) const;

    // The property in its namespace (made with the next command id when
    // missing); a property registered again gains the new classes and keeps
    // its type, default and options. The objects of those classes in
    // `scene` (null: the canvas document's current scene) get it at once;
    // with the current scene the canvas document's custom objects do too.
    void RegisterProperty(const QString& nameSpace, const QString& name, uint32_t type, const Variant& defaultValue,
                          const ClassIdList& classIds, const QString& options, CSceneGraph* scene);
    // Adds an editor registration ahead of the others.
    void RegisterEditor(const QString& nameSpace, const QString& progId, const ClassIdList& classIds);
    // Deletes every namespace, command and editor; command ids start again.
    void Clear();

    // Gives an object of the class every registered namespace and property
    // that applies to the class and it lacks, with its default; values it
    // has stay.
    void ApplyDefaults(int32_t classId, CPropertyContainer& container) const;
    // Adds to a namespace read from a stream the properties that its
    // registered namespace of that name lists for the class itself (-1:
    // those listed for every class) and it lacks, with their defaults.
    void AddMissingProperties(const QString& nameSpace, int32_t classId, CCustProps& props) const;
    // The same for an object by its class (its type id): nothing, and no
    // container made, when no namespace applies to the class.
    void ApplyObjectDefaults(CPrimitive& object) const;

    // The newest editor registration of the namespace whose classes list
    // the class (for a text window any of the namespace); null when none.
    const EditorRegistration* FindEditor(int32_t classId, const QString& nameSpace) const;
    // The object's context-menu entries: one per namespace that applies to
    // the class, shown by the name after its last "::", with its command id
    // as the item's data; a namespace whose editor has an empty ProgID gets
    // none. With `add` false the entries are taken out again.
    void BuildContextMenu(QMenu& menu, int32_t classId, bool add) const override;

    // The editor of the namespace a context-menu command names, for the
    // object: the editor component registered for the class when the
    // object has the namespace, else the built-in dialog, modal on
    // `parent`. False when the command names no namespace or no editor ran;
    // an exception is shown with the namespace's name.
    bool RunEditorCommand(CPrimitive& primitive, int32_t commandId, int32_t classId, QWidget* parent) override;
    // Runs the editor component `progId` (a loaded plug-in of that ProgID)
    // on the object's namespace: its "Execute" gets a new root object whose
    // context is the namespace name's part before its first "::" and a new
    // CEditorProperties. A ProgID no loaded plug-in has shows "Run Custom
    // Editor Failed: 0x%x". True when "Execute" was called.
    bool RunCustomEditor(const QString& progId, const QString& nameSpace, CCustProps* props, CPrimitive* primitive,
                         int32_t classId);
    // The namespace name of a context-menu command, or null.
    const QString* GetNamespaceNameForCommand(int32_t commandId) const;

    // The namespace of the name, or null.
    CMasterCustProps* FindNamespace(const QString& nameSpace) const;

private:
    CMasterCustProps& FindOrAddNamespace(const QString& nameSpace);
    void ApplyToScene(CSceneGraph* scene, const ClassIdList& classIds) const;
    void ApplyToCustomObjects(const ClassIdList& classIds) const;
    bool AppliesToAnyNamespace(int32_t classId) const;

    // The registry holds one reference of each namespace; clients hold theirs.
    struct NamespaceRelease
    {
        void operator()(CMasterCustProps* nameSpace) const;
    };
    std::map<QString, std::unique_ptr<CMasterCustProps, NamespaceRelease>> m_namespaces;
    std::map<int32_t, QString> m_commands;
    std::list<EditorRegistration> m_editors;
    int32_t m_nextCommandId = kFirstCommandId;
};

} // namespace orvia::plugins
