#pragma once

// The messages a model reader shows and the check that every model passes
// before it may be drawn.

#include <QString>

namespace orvia {

struct MeshModel;

// Shows `text` in a plain OK message box, with a second line naming the
// model file ("%s\nObject = %s"); the text alone without a model or path.
void ShowModelMessage(const MeshModel* model, const QString& text);

// Checks the model before it is drawn. Without triangles or vertices it
// shows "3D model doesn't have triangles" and answers false. A triangle
// corner whose vertex index lies outside the model's vertices, or whose
// normal index lies outside its normals (when it has any), is reported once
// each ("Wrong normal index", then "Wrong vertex index") and the model is
// kept (answer true); but no such index stays to be read outside an array:
// a triangle with a wrong vertex index becomes the empty triangle at the
// index base (drawn as nothing), a wrong normal or texture-coordinate index
// becomes the index base.
bool ValidateModel(MeshModel& model);

} // namespace orvia
