#pragma once

// The application's registrations of the scene objects that messages hold:
// the makers of every primitive kind this program builds (the factory's
// table lists the kinds not built yet) and the maker of the content
// conditions that primitive records carry. Called once at start-up, before
// the first message is read.

namespace orvia {

void RegisterPrimitiveKinds();

} // namespace orvia
