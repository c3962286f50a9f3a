#include "ui/CanvasBulletParts.h"

#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/window/Window2D.h"
#include "views/ports/PluginObjects.h"

CNode* CCanvasBulletParts::MakeTextTemplate(CSceneGraph& scene, const QString& name, CNode* styleFrom, double fitX,
                                            double fitY)
{
    // Text windows keep their text size: the fit factors of a template
    // have nothing to shrink here.
    (void)fitX;
    (void)fitY;
    int32_t width = kTextWidth;
    int32_t height = kTextHeight;
    if (const auto* first = styleFrom ? dynamic_cast<const CWindow2D*>(styleFrom->GetPrimitive()) : nullptr) {
        width = first->GetWidth();
        height = first->GetHeight();
    }
    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, &scene, true);
    window->SetSize(width, height);
    window->SetWindowRect({0, 0, width, height});
    window->LegacyWindow().Resize({0, 0, width, height});
    window->LegacyWindow().DLObject().AddWideText(name);
    return node;
}

CNode* CCanvasBulletParts::MakePluginObject(CSceneGraph& scene, const QString& objectName)
{
    orvia::views::IPluginObjects* objects = orvia::Service<orvia::views::IPluginObjects>();
    CNode* node = objects ? objects->MakePluginObject(scene, objectName) : nullptr;
    if (!node)
        CLogger::Instance().Log(3, "Main", "Bullet part \"%s\": no object plug-in offers it",
                                objectName.toUtf8().constData());
    return node;
}

QString CCanvasBulletParts::GetPluginObjectName(const CNode& node)
{
    const orvia::views::IPluginObjects* objects = orvia::Service<orvia::views::IPluginObjects>();
    return objects && node.GetPrimitive() ? objects->GetPluginObjectName(*node.GetPrimitive()) : QString();
}

bool CCanvasBulletParts::CopyTextStyle(const CNode& from, CNode& to)
{
    const auto* source = dynamic_cast<const CWindow2D*>(from.GetPrimitive());
    auto* target = dynamic_cast<CWindow2D*>(to.GetPrimitive());
    if (!source || !target)
        return false;
    const int32_t width = source->GetWidth();
    const int32_t height = source->GetHeight();
    target->SetSize(width, height);
    target->SetWindowRect({0, 0, width, height});
    target->LegacyWindow().Resize({0, 0, width, height});
    return true;
}

void CCanvasBulletParts::ResetTextFit(CNode& text)
{
    (void)text;
}
