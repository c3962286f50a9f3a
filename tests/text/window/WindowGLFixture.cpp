#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"

#include <algorithm>
#include <iterator>

namespace orvia::test {

namespace {

bool StartsWith(const std::string& call, const std::string& prefix)
{
    return call.rfind(prefix, 0) == 0;
}

} // namespace

int CountPrefix(const Calls& calls, const std::string& prefix)
{
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return StartsWith(c, prefix); }));
}

Calls Only(const Calls& calls, const std::string& prefix)
{
    Calls out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return StartsWith(c, prefix); });
    return out;
}

void RecordingGLWindowTest::SetUp()
{
    RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    SetCurrentContextType(ContextTypeWin);
}

void RecordingGLWindowTest::TearDown()
{
    SetCurrentContextType(0);
    ReleaseTestGL();
}

void RecordingGLWindowTest::Fill(CWindow2D& window, const QString& text)
{
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window.CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
}

CLegacy2DElement* TemplateWindowTest::AddTemplate(CWindow2D& w, int32_t number, const QString& text)
{
    tagTemplate0 settings;
    settings.placement = {10, 10 + 50 * number, 310, 50 + 50 * number};
    settings.number = number;
    settings.name = QStringLiteral("Field %1").arg(number);
    settings.text = text;
    CLegacy2DElement* element = w.LegacyWindow().DLObject().AddLegacy2D(&settings);
    w.LegacyWindow().DisplayData().Layout();
    return element;
}

} // namespace orvia::test
