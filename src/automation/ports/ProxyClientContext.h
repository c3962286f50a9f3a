#pragma once

// IProxyClientContext: the client a proxy was handed to, as the element
// proxies qualify a bare custom-property namespace with it: the context
// text of the root object its owner scene proxy came from ("" when there is
// none). A node proxy answers it; an element reached through a node proxy
// asks the node proxy it keeps.
//
// Implemented by: the node proxy (automation/nodeproxy/NodeProxy.h), from
// its owner scene proxy's root object; without one a bare name takes the
// prefix "::" alone.

#include <QString>

namespace orvia::automation {

class IProxyClientContext
{
public:
    virtual ~IProxyClientContext() = default;
    virtual QString ClientContext() const = 0;
};

} // namespace orvia::automation
