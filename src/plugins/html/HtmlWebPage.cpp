#include "plugins/html/HtmlWebPage.h"

#ifdef ORVIA_HAVE_WEBENGINE

#include <utility>

namespace orvia::plugins {

CHtmlWebPage::CHtmlWebPage(std::function<bool(const QUrl& url)> allow, QObject* parent)
    : QWebEnginePage(parent), m_allow(std::move(allow))
{
}

bool CHtmlWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return m_allow && m_allow(url);
}

} // namespace orvia::plugins

#endif // ORVIA_HAVE_WEBENGINE
