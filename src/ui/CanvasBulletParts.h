#pragma once

// CCanvasBulletParts: the parts the bullet entries of an auto-spacing group
// ask of the editor (orvia::IBulletPartMaker), published by the application
// while the canvas view exists.
//
// A bullet text is a text window showing its name: 3D text templates are
// not part of this system yet, and a text window is the text object the
// canvas has. A later bullet text takes the first one's window size; a new
// first one gets a box for one line of its text. Object plug-ins are not
// part of the system either: no plug-in object is made (the entry keeps
// its other parts), and no node is a plug-in object.
//
// User-interface thread only.

#include "objects2d/ports/BulletPartMaker.h"

#include <cstdint>

class CCanvasBulletParts : public orvia::IBulletPartMaker
{
public:
    // The box of a first bullet text, in canvas pixels.
    static constexpr int32_t kTextWidth = 480;
    static constexpr int32_t kTextHeight = 64;

    CNode* MakeTextTemplate(CSceneGraph& scene, const QString& name, CNode* styleFrom, double fitX,
                            double fitY) override;
    CNode* MakePluginObject(CSceneGraph& scene, const QString& objectName) override;
    QString GetPluginObjectName(const CNode& node) override;
    // A text window's style here is its window size.
    bool CopyTextStyle(const CNode& from, CNode& to) override;
    // Text windows keep their text size: there is no fit factor to reset.
    void ResetTextFit(CNode& text) override;
};
