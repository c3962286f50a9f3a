#pragma once

// RC4 over a buffer in place, by one of two engines: libcrypto's RC4, which
// OpenSSL 3 keeps in its legacy provider, or this program's own key schedule
// and key stream where that provider is missing. Both give the same bytes;
// the data cipher takes the provider's when it can be had.
//
// RC4 is kept only because data already stored with it must stay readable:
// it is a weak cipher and nothing new should choose it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvia::plugins {

// The RC4 key the data cipher uses: the whole 128-bit MD5 digest.
inline constexpr size_t kRc4KeyBytes = 16;
using Rc4Key = std::array<uint8_t, kRc4KeyBytes>;

enum class Rc4Engine
{
    Provider, // libcrypto's RC4 through the legacy provider
    Own,      // the key schedule and key stream below
};

// Whether libcrypto's legacy provider gives RC4 in this process.
bool ProviderRc4Available();

// The engine the data cipher takes: the provider's when available, else our own.
Rc4Engine PreferredRc4Engine();

// RC4 with `key` over `length` bytes of `data` in place; false when the
// engine fails (the provider's engine when the provider is missing).
bool ApplyRc4(uint8_t* data, size_t length, const Rc4Key& key, Rc4Engine engine);

} // namespace orvia::plugins
