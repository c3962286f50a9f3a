#pragma once

// The user's base folders as the environment gives them (XDG base directories),
// shared by the settings store and the path service.

#include <functional>
#include <optional>
#include <string>

namespace orvia {

// Reads one environment variable; nothing when it is unset. Tests pass their
// own to see how folders follow the environment without changing it.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's environment.
EnvLookup ProcessEnvironment();

// $HOME, else the password database's home of the real user, else "/".
std::string HomeFolder(const EnvLookup& env);

// An XDG base folder: the variable when it holds an absolute path (relative
// values are ignored, as the XDG rules say), else the home folder joined with
// `homeRelative` (".config", ".local/state", "Documents").
std::string XdgFolder(const EnvLookup& env, const char* variable, const char* homeRelative);

} // namespace orvia
