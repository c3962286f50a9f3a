#include "pel/xml/SaxContentHandler.h"

#include "pel/object/LiveCounters.h"

namespace orvia::pel {

SAXContentHandlerImpl::SAXContentHandlerImpl()
{
    ++GetLiveCounters().saxHandlers;
}

SAXContentHandlerImpl::~SAXContentHandlerImpl()
{
    --GetLiveCounters().saxHandlers;
}

long SAXContentHandlerImpl::Release()
{
    const long count = --m_count;
    if (count == 0)
        delete this;
    return count;
}

HRESULT SAXContentHandlerImpl::startElement(const WString&, const WString&, const WString&, const SaxAttributes&)
{
    return PEL_OK;
}

HRESULT SAXContentHandlerImpl::endElement(const WString&, const WString&, const WString&)
{
    return PEL_OK;
}

HRESULT SAXContentHandlerImpl::characters(const WString&)
{
    return PEL_OK;
}

} // namespace orvia::pel
