#pragma once

// Small helpers the edge effect's files share (private to
// src/templates3d/edge/).

#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <vector>

namespace orvia::edge {

// How much farther each earlier hard edge of a list draws.
inline constexpr float kEdgeDepthStep = -0.0005f;

// Every transformation of the node, in name order.
inline std::vector<CTransformation*> TransformationsOf(const CNode& node)
{
    std::vector<CTransformation*> found;
    QString name;
    while (node.GetNextTransformation(name)) {
        if (CTransformation* transformation = node.FindTransformation(name))
            found.push_back(transformation);
    }
    return found;
}

// The primitive's scene plays (its effects run in reverse order, a soft
// edge draws after the template and a hard edge before its glyphs).
inline bool ScenePlays(const CPrimitive* primitive)
{
    CSceneGraph* scene = primitive ? primitive->GetSceneGraph() : nullptr;
    return scene && scene->UpdatePlayableFlag(false);
}

// A picking pass is drawing (the render mode is GL_SELECT): an edge is
// nothing to pick, so neither the soft nor the hard edge draws in one.
inline bool PickingPass()
{
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode == GL_SELECT;
}

// glDeleteBuffers of the current context; nothing without the entry.
inline void DeleteGLBuffers(GLsizei count, const GLuint* names)
{
    if (const auto entry = ProcessGL().DeleteBuffers)
        entry(count, names);
}

} // namespace orvia::edge
