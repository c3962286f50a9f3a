#include "plugins/html/HtmlWebPage.h"

#ifdef ORVIA_HAVE_WEBENGINE

#include "plugins/html/HtmlExternalCall.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <utility>

namespace orvia::plugins {

CHtmlWebPage::CHtmlWebPage(std::function<bool(const QUrl& url)> allow, ExternalSet external, QObject* parent)
    : QWebEnginePage(parent), m_allow(std::move(allow)), m_external(std::move(external))
{
    QWebEngineScript object;
    object.setName(QStringLiteral("orvia-external"));
    object.setSourceCode(ExternalObjectScript());
    object.setInjectionPoint(QWebEngineScript::DocumentCreation);
    object.setWorldId(QWebEngineScript::MainWorld);
    object.setRunsOnSubFrames(true);
    scripts().insert(object);
}

void CHtmlWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                            const QString& source)
{
    HtmlExternalCall call;
    if (ParseExternalMessage(message, &call)) {
        if (m_external)
            m_external(call.member, call.value);
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

bool CHtmlWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return m_allow && m_allow(url);
}

} // namespace orvia::plugins

#endif // ORVIA_HAVE_WEBENGINE
