#pragma once

// Font preferences kept in the settings store.

namespace orvia {

// The "DISABLE REGISTRY FONTS" preference (profile section "Preference"; a
// value other than 0 turns it on; off when absent).
bool IsRegistryFontsDisabled();

} // namespace orvia
