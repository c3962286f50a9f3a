#pragma once

// IPropertyPage: a page of the properties sheet. The sheet tells a page
// when it becomes the active one, so that it shows the current values.

namespace orvia::ui {

class IPropertyPage
{
public:
    virtual ~IPropertyPage() = default;
    virtual void OnSetActive() = 0;
};

} // namespace orvia::ui
