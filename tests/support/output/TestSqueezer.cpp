// A squeezer library for the binding's tests: the nine entry points the
// binding requires and none of the optional ones; built a second time
// without "SqueezerRFXResume" (TEST_SQUEEZER_NO_RESUME). Nothing calls them.

#define TEST_SQUEEZER_EXPORT extern "C" __attribute__((visibility("default")))

TEST_SQUEEZER_EXPORT int SqueezerCreateEffects() { return 0; }
TEST_SQUEEZER_EXPORT int SqueezerAddEffect() { return 0; }
TEST_SQUEEZER_EXPORT int SqueezerAddFields() { return 0; }
TEST_SQUEEZER_EXPORT int SqueezerSendEffects() { return 0; }
TEST_SQUEEZER_EXPORT int SqueezerDeleteEffects() { return 0; }
TEST_SQUEEZER_EXPORT int SqueezerReset() { return 0; }
TEST_SQUEEZER_EXPORT int SqueezerSendAField() { return 0; }
TEST_SQUEEZER_EXPORT int SqueezerGetInfo() { return 0; }
#ifndef TEST_SQUEEZER_NO_RESUME
TEST_SQUEEZER_EXPORT int SqueezerRFXResume() { return 0; }
#endif
