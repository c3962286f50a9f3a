// The canvas view's right button: the plug-ins see the press first; then a
// selected object's context menu offers the custom-property namespaces of
// its class, and the entry chosen runs that namespace's editor.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "views/ports/ObjectPropertyMenu.h"
#include "views/ports/PluginMouseEvents.h"

#include <QAction>
#include <QMenu>

void CMfcglView::Data::OnRButtonDown(uint32_t flags, const QPoint& point, const QPoint& screenPoint)
{
    // The menu's commands act at the point the button went down.
    mouse.contextPoint = point;
    if (IsFrameBufferBusy())
        return;
    if (auto* plugins = orvia::Service<orvia::views::IPluginMouseEvents>();
        plugins && plugins->OnMouseDown(orvia::views::IPluginMouseEvents::kRightButton, flags, point.x(), point.y()))
        return;
    CSceneGraph* scene = owner.GetCurrentScene();
    CNode* node = document && scene ? document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (primitive)
        ShowObjectMenu(*primitive, screenPoint);
}

void CMfcglView::Data::ShowObjectMenu(CPrimitive& primitive, const QPoint& screenPoint)
{
    auto* properties = orvia::Service<orvia::views::IObjectPropertyMenu>();
    if (!properties)
        return;
    const int32_t classId = primitive.GetTypeId();
    QMenu menu(&owner);
    properties->BuildContextMenu(menu, classId, true);
    if (menu.isEmpty())
        return;
    const QAction* chosen = menu.exec(screenPoint);
    if (!chosen)
        return;
    bool isCommand = false;
    const int32_t commandId = chosen->data().toInt(&isCommand);
    if (isCommand)
        properties->RunEditorCommand(primitive, commandId, classId, &owner);
}
