#pragma once

// A scene for the condition and rule tests: "Lower third", a text window
// with the template fields "Headline" and "Ticker", and "Logo", an image.

#include "objects2d/2DObjectPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

namespace orvia::test {

class ConditionScene
{
public:
    ConditionScene(const QString& headline, const QString& ticker)
    {
        window = new CWindow2D(CWindow2D::kText);
        headlineField = AddField(1, QStringLiteral("Headline"), headline, 0);
        tickerField = AddField(2, QStringLiteral("Ticker"), ticker, 40);
        window->RecordAllTemplateTexts();
        Add(window, QStringLiteral("Lower third"));
        image = new C2DObjectPrimitive();
        image->SetPathAndFile(QStringLiteral("C:/clips/logo.png"));
        Add(image, QStringLiteral("Logo"));
    }
    ~ConditionScene() { scene.Clear(CSceneGraph::kClearAll | CSceneGraph::kClearFlagged); }

    CSceneGraph scene{false};
    CWindow2D* window = nullptr;
    C2DObjectPrimitive* image = nullptr;
    CLegacyRowBased* headlineField = nullptr;
    CLegacyRowBased* tickerField = nullptr;

private:
    CLegacyRowBased* AddField(int32_t number, const QString& name, const QString& text, int32_t top)
    {
        tagTemplate0 settings;
        settings.placement = orvia::engine2d::Rect32{0, top, 180, top + 30};
        settings.number = number;
        settings.name = name;
        settings.text = text;
        CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        return element ? element->RowBased() : nullptr;
    }
    void Add(CPrimitive* primitive, const QString& name)
    {
        auto* node = new CNode(primitive, nullptr, true);
        node->SetName(name);
        scene.AddLink(node, nullptr, -1, false);
    }
};

} // namespace orvia::test
