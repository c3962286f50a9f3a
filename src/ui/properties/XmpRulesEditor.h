#pragma once

// EditXmpRules: the metadata library's rules dialog for one image of a
// node (a texture of a surface, a 2D image object): the library is told
// the image file and its rules under `key` ("Logo-{1,0}") and the scene's
// update destinations (the view lists them); after the dialog the scene
// runs the rules and the destinations are taken back. Without the library
// the operator is told that rules cannot be edited. User-interface thread
// only.

#include <QString>

#include <optional>

class CMfcglView;
class CNode;

namespace orvia::ui {

// The rules the library holds after the dialog; none without the library
// (the image keeps its rules).
std::optional<QString> EditXmpRules(CNode& node, CMfcglView& view, const QString& file, const QString& key,
                                    const QString& rules);

} // namespace orvia::ui
