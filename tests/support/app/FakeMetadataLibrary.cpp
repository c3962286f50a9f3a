// A metadata browser library for the bridge's tests: scenes are numbered
// from 1, the element "headline" has two rules, most other entry points
// answer the sum of their number arguments,
// and the rules text echoes what was set (as a malloc'd string the caller
// frees). "FreeNamespace" is left out, as an older library lacks it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int32_t g_nextScene = 1;
int32_t g_metaDataCalls = 0;
std::string g_rules = "<rules/>";

// The rules of the element "headline" of any scene: a validation rule on
// the title and a rule on a tag the image does not define, parsed (the
// title's value) and as stored (the tag's name). Other elements have none.
struct Rule
{
    int32_t type;
    int32_t validation;
    int32_t argumentCount;
    const char* const* arguments;
};
struct RuleList
{
    int32_t count;
    const Rule* rules;
};
const char* const kParsedTitle[] = {"Evening News", "Evening News"};
const char* const kStoredTitle[] = {"dc:title", "Evening News"};
const char* const kCreator[] = {"dc:creator", nullptr};
const Rule kParsedRules[] = {{2, 1, 2, kParsedTitle}, {-1, 0, 2, kCreator}};
const Rule kStoredRules[] = {{2, 1, 2, kStoredTitle}, {-1, 0, 2, kCreator}};
const RuleList g_parsedList = {2, kParsedRules};
const RuleList g_storedList = {2, kStoredRules};
int32_t g_listsOut = 0;

int32_t HandOutRules(bool parsed, intptr_t scene, intptr_t guid, intptr_t out)
{
    auto** list = reinterpret_cast<const RuleList**>(out);
    const char* element = reinterpret_cast<const char*>(guid);
    if (!list || !element || scene <= 0 || std::strcmp(element, "headline") != 0)
        return 0;
    *list = parsed ? &g_parsedList : &g_storedList;
    ++g_listsOut;
    return 1;
}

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
    ++g_metaDataCalls;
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

__attribute__((visibility("default"))) int32_t ParseRules(intptr_t scene, intptr_t guid, intptr_t out)
{
    return HandOutRules(true, scene, guid, out);
}

__attribute__((visibility("default"))) int32_t GetRules(intptr_t scene, intptr_t guid, intptr_t out)
{
    return HandOutRules(false, scene, guid, out);
}

// Gives a list back; the number of lists still handed out.
__attribute__((visibility("default"))) int32_t FreeRules(intptr_t list)
{
    if (list == reinterpret_cast<intptr_t>(&g_parsedList) || list == reinterpret_cast<intptr_t>(&g_storedList))
        --g_listsOut;
    return g_listsOut;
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

// Not an entry of the library: how many times "SetMetaData" was called.
__attribute__((visibility("default"))) int32_t FakeMetaDataCallCount()
{
    return g_metaDataCalls;
}

} // extern "C"
