#pragma once

// IXmpTargetRole: a primitive whose elements the scene's XMP rules read and
// write, by the element's GUID text. A text window answers for its legacy
// row-based text elements, a 3D text template for its text. The scene finds
// the role with a dynamic_cast on the primitive that holds the GUID; a
// primitive without it is an element that rules can neither push to nor
// compare with.
//
// Implemented by: the 3D text templates (src/templates3d/template/Template3D.h)

#include <QString>

namespace orvia {

class IXmpTargetRole
{
public:
    enum class Kind { kNone, kRowBased, kTemplate };

    virtual ~IXmpTargetRole() = default;

    // What the GUID names here: a row-based text element, the template's
    // text, or nothing the rules can use.
    virtual Kind GetXmpTargetKind(const QString& guid) const = 0;
    // The element's text (a row-based element's Unicode text; a template's
    // first line).
    virtual QString GetXmpText(const QString& guid) const = 0;
    // Puts the value in: a row-based element takes it as its text and marks
    // itself updated; a template replaces its text and lays it out again.
    virtual void SetXmpText(const QString& guid, const QString& value) = 0;
    // The element's name, for the log.
    virtual QString GetXmpElementName(const QString& guid) const = 0;
};

} // namespace orvia
