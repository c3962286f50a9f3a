#pragma once

// IBulletPartMaker: what the bullet entries of an auto-spacing group ask of
// the canvas view: a new 3D text template for an entry's text, and a new
// object of an object plug-in for a point or bar part. Published as a
// service by the canvas view; without it (headless, or no view yet) text
// and plug-in parts are not made, and entries keep their image parts.
//
// The nodes handed back belong to the scene and are not linked yet: the
// entries link them under their entry.

#include <QString>

class CNode;
class CSceneGraph;

namespace orvia {

class IBulletPartMaker
{
public:
    virtual ~IBulletPartMaker() = default;
    // A new text template named `name` showing `name`; with `styleFrom` (the
    // first entry's text) it takes that template's style, else it fits its
    // text to its box. The fit factors shrink its text when below 1.0. Null
    // when no template can be made.
    virtual CNode* MakeTextTemplate(CSceneGraph& scene, const QString& name, CNode* styleFrom, double fitX,
                                    double fitY) = 0;
    // A new object of the object plug-in object named `objectName`; null
    // for a name no plug-in offers.
    virtual CNode* MakePluginObject(CSceneGraph& scene, const QString& objectName) = 0;
    // The plug-in object name a node shows; empty for a node that is no
    // plug-in object.
    virtual QString GetPluginObjectName(const CNode& node) = 0;
    // Gives the text template of `to` the style of the one of `from`;
    // false when either node is no text template.
    virtual bool CopyTextStyle(const CNode& from, CNode& to) = 0;
    // The text template shows its text at full size again (fit factors
    // 1.0, 1.0).
    virtual void ResetTextFit(CNode& text) = 0;
};

} // namespace orvia
