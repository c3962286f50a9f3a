#pragma once

// What a template data record (scene/primitive/TemplateData.h) and the
// template data list ask of the objects that hold template fields, in roles
// the owning subsystems implement. The list finds a role with a
// dynamic_cast; an object without the role is treated as the comments say.
//
// Implemented by: the 2D text field (ITemplateFieldRole, CLegacyRowBased),
// the 3D template, the movie and the image object (ITemplateValueRole);
// ITemplateSubFieldsRole by objects that report fields of their own (the 3D
// model: its linked layers); without it an object is one field.

#include <cstdint>

#include <QString>

class CLegacyRowBased;
class CPrimitive;

namespace orvia {

// A numbered 2D text field inside a text window.
class ITemplateFieldRole
{
public:
    virtual ~ITemplateFieldRole() = default;

    virtual int32_t GetTemplateFieldNumber() const = 0;
    virtual bool TakesRemoteFieldUpdates() const = 0;
    virtual bool TakesExternalFieldUpdates() const = 0;
    // The field moves with the fields it follows (its auto-follow flag).
    virtual bool FollowsOtherFields() const = 0;
    virtual QString GetTemplateFieldName() const = 0;
    // The field's identity as "{...}" text: what fields are matched by.
    virtual QString GetTemplateFieldIdentity() const = 0;
    // The field's current text (all its rows).
    virtual QString GetTemplateFieldText() const = 0;
    // The field as the 2D text library keeps it.
    virtual CLegacyRowBased* GetRowBasedField() = 0;
};

// An object whose value a template data message carries (a 3D template's
// text, a movie's or picture's file), and how a field collection walks it.
class ITemplateValueRole
{
public:
    struct Value
    {
        QString value;
        QString name;
        // The value is a file name: it is checked and written with forward slashes.
        bool isFileName = false;
    };

    virtual ~ITemplateValueRole() = default;

    // The object's value and name; false when it gives none now (a movie
    // whose picture takes no remote updates).
    virtual bool GetTemplateValue(Value& out) = 0;
    // The object a field collection looks at in this one's place (a
    // movie's picture); null: the object itself.
    virtual CPrimitive* GetTemplateTarget() const { return nullptr; }
    // Whether a walk for auto-follow entries may look at the node's
    // descendants (a 3D template only while it animates its elements).
    virtual bool AllowsTemplateDescent() const { return true; }
};

// An object that reports several template fields of its own.
class ITemplateSubFieldsRole
{
public:
    // Which fields an iteration returns.
    enum Kind : int32_t { kExternalFields = 1, kRemoteFields = 2 };
    // The per-field flags GetSubFieldFlag answers.
    enum Flag : int32_t { kExternalFlag = 1, kRemoteFlag = 2 };

    virtual ~ITemplateSubFieldsRole() = default;

    // The handle of the first field of the kind after `after` (0: from the
    // start) with its name; 0 when there is none.
    virtual int32_t NextTemplateSubField(int32_t kind, int32_t after, QString* name) = 0;
    virtual bool GetSubFieldFlag(int32_t handle, int32_t flag) const = 0;
    // The file the field names (empty for none).
    virtual QString GetSubFieldFileName(int32_t handle) const = 0;
};

} // namespace orvia
