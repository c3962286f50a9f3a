// The main frame's selection line: the canvas document tells it every time
// the selected node changes.

#include "mainframe/MainFrame.h"

#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace orvia {

QString CMainFrame::SelectionText(const CNode* node)
{
    if (!node)
        return {};
    const CPrimitive* primitive = node->GetPrimitive();
    const QString type = primitive ? primitive->GetTypeName() : QString();
    return QStringLiteral("%1 '%2' selected").arg(type, QString::fromStdString(node->GetName()));
}

void CMainFrame::ShowSelectionStatus(const CNode* node)
{
    ShowStatusText(SelectionText(node));
}

} // namespace orvia
