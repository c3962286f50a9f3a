// A metadata browser library for the bridge's tests: scenes are numbered
// from 1, every other entry point answers the sum of its number arguments,
// and the rules text echoes what was set (as a malloc'd string the caller
// frees). "FreeNamespace" is left out, as an older library lacks it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int32_t g_nextScene = 1;
std::string g_rules = "<rules/>";

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t AddScene()
{
    return g_nextScene++;
}

__attribute__((visibility("default"))) int32_t DelScene(int32_t scene)
{
    return scene > 0 && scene < g_nextScene ? 0 : -1;
}

__attribute__((visibility("default"))) int32_t SetMetaData(intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    return static_cast<int32_t>(a + b + c + d);
}

__attribute__((visibility("default"))) int32_t AddDestination(intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    return static_cast<int32_t>(a + b + c + d);
}

__attribute__((visibility("default"))) int32_t SetRulesDialog(intptr_t a, intptr_t b)
{
    return static_cast<int32_t>(a + b);
}

__attribute__((visibility("default"))) int32_t DelDestination(intptr_t a, intptr_t b)
{
    return static_cast<int32_t>(a + b);
}

__attribute__((visibility("default"))) int32_t ParseRules(intptr_t a, intptr_t b, intptr_t c)
{
    return static_cast<int32_t>(a + b + c);
}

__attribute__((visibility("default"))) int32_t GetRules(intptr_t a, intptr_t b, intptr_t c)
{
    return static_cast<int32_t>(a + b + c);
}

__attribute__((visibility("default"))) int32_t FreeRules(intptr_t a)
{
    return static_cast<int32_t>(a);
}

__attribute__((visibility("default"))) char* GetRulesXML(intptr_t, intptr_t)
{
    char* text = static_cast<char*>(std::malloc(g_rules.size() + 1));
    std::memcpy(text, g_rules.c_str(), g_rules.size() + 1);
    return text;
}

__attribute__((visibility("default"))) int32_t SetRulesXML(intptr_t, intptr_t, const char* xml, intptr_t)
{
    g_rules = xml ? xml : "";
    return static_cast<int32_t>(g_rules.size());
}

__attribute__((visibility("default"))) int32_t GetAllNamespaces(intptr_t a, intptr_t b, intptr_t c)
{
    return static_cast<int32_t>(a + b + c);
}

} // extern "C"
