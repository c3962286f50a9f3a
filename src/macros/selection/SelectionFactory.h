#pragma once

// CSelectionFactory: the canvas views' maker of selection objects
// (views::ISelectionObjects), installed by the application while the
// macros run. It keeps no state.

#include "views/ports/SelectionObjects.h"

namespace orvia::macros {

class CSelectionFactory final : public views::ISelectionObjects
{
public:
    views::ISelectionObject* CreateSelection(views::ISelectionTarget& target) override;
};

} // namespace orvia::macros
