#include "text/engine2d/WordManager.h"

std::atomic<bool> CWordManager::s_enabled{false};
std::atomic<bool> CWordManager::s_digitSubstitute{false};
