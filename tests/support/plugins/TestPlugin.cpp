// A plug-in library for the host's tests, built several times with other
// names, classes and behaviours (see tests/CMakeLists.txt). The tests steer
// it through OrviaTestPluginSet and read what it heard through
// OrviaTestPluginHeard.

#include "plugins/abi/OrviaPluginAbi.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_lock;
std::string g_heard;
std::map<std::string, int> g_settings;
std::string g_title = TEST_PLUGIN_TITLE;
// The root object the plug-in was initialised with (the program keeps it
// while the plug-in is loaded).
OrviaObject* g_root = nullptr;
// Called with each transition the plug-in hears, before it returns.
void (*g_transitionHook)(const char* name) = nullptr;

int Setting(const char* key)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_settings.find(key);
    return it == g_settings.end() ? 0 : it->second;
}

void Heard(const std::string& line)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_heard += line + "\n";
}

const char* const kMethods[] = {
    "OnInitialize", "Title", "OrviaEvent",
#ifndef TEST_PLUGIN_NO_EVENTEX
    "OrviaEventEx",
#endif
    "OrviaStatus", "OrviaFrame", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnCommand", "OnMenuCapture",
    "OnTexture", "OnTextureRename", "OnTextureSelection", "OrviaDBLink", "OnRead", "VLAdpInsert", "OrviaTransition",
    "OnCanvasSize", "LoadAudio",
#ifdef TEST_PLUGIN_MENUS
    "SetOrvia", "OnRecord", "Describe", "DrawOverlay",
#endif
#ifdef TEST_PLUGIN_OBJECTS
    "OnObjectGone",
#endif
#ifdef TEST_PLUGIN_GIVES_OBJECTS
    "MakeCounter", "LendCounter",
#endif
#ifdef TEST_PLUGIN_EDITOR
    "Execute",
#endif
#ifdef TEST_PLUGIN_PRIMITIVES
    "CustomPrimitive",
#endif
#ifdef TEST_PLUGIN_CLIP_CONTROL
    "ClipControl",
#endif
#ifdef TEST_PLUGIN_CANVAS_EVENTS
    "SetCursor", "CaretPosition",
#endif
};
constexpr int kMethodCount = sizeof(kMethods) / sizeof(kMethods[0]);

int32_t GetId(void*, const char* name, int32_t* id)
{
    for (int i = 0; i < kMethodCount; ++i) {
        if (std::strcmp(kMethods[i], name) == 0) {
            *id = i + 1;
            return ORVIA_S_OK;
        }
    }
    *id = -1;
    return ORVIA_E_UNKNOWNNAME;
}

// Throws (answers an exception) while the counter of `key` is above 0.
bool Throws(const char* key)
{
    std::lock_guard<std::mutex> hold(g_lock);
    int& left = g_settings[key];
    if (left <= 0)
        return false;
    if (left < 1000)
        --left;
    return true;
}

int32_t RegisterMenus(OrviaObject* root)
{
    int32_t id = -1;
    if (root->get_id(root->self, "RegisterMenuItem", &id) < 0)
        return ORVIA_E_FAIL;
    const char* const items[][3] = {
        {"Capture Now", "tools|video mixer", "OnMenuCapture"},
        {"Helper", "Helpful|Item", "OnMenuCapture"},
        {"Nothing", "Edit|", "NoSuchMethod"},
    };
    for (const auto& item : items) {
        OrviaValue args[3] = {};
        for (int i = 0; i < 3; ++i) {
            args[i].type = ORVIA_VT_BSTR;
            args[i].text = item[i];
        }
        OrviaValue result = {};
        root->invoke(root->self, id, args, 3, &result);
        Heard(std::string("menu ") + item[0] + " " + (result.integer ? "yes" : "no"));
    }
    return ORVIA_S_OK;
}

int32_t GetId(void*, const char* name, int32_t* id);

#ifdef TEST_PLUGIN_OBJECTS
OrviaValue TextValue(const char* text)
{
    OrviaValue value = {};
    value.type = ORVIA_VT_BSTR;
    value.text = text;
    return value;
}

// Registers two object classes of its own and a built-in name again, and
// binds the destroyed event (3) of "Ticker" to OnObjectGone.
void RegisterClasses(OrviaObject* root)
{
    int32_t registerObject = -1;
    int32_t registerHandler = -1;
    if (root->get_id(root->self, "RegisterObject", &registerObject) < 0
        || root->get_id(root->self, "RegisterObjectEventHandler", &registerHandler) < 0)
        return;
    for (const char* name : {"Ticker", "Weather", "OrviaGroup"}) {
        OrviaValue arg = TextValue(name);
        OrviaValue result = {};
        root->invoke(root->self, registerObject, &arg, 1, &result);
        Heard(std::string("class ") + name + " " + std::to_string(result.integer));
    }
    OrviaValue args[3] = {TextValue("Ticker"), {}, TextValue("OnObjectGone")};
    args[1].type = ORVIA_VT_I4;
    args[1].integer = 3;
    OrviaValue result = {};
    root->invoke(root->self, registerHandler, args, 3, &result);
    Heard("handler " + std::to_string(result.integer));
}

// A property of an object the program handed over, as text.
std::string PropertyOf(OrviaObject* object, const char* name)
{
    int32_t id = -1;
    OrviaValue result = {};
    if (object->get_id(object->self, name, &id) < 0 || object->invoke(object->self, id, nullptr, 0, &result) < 0)
        return "?";
    return result.type == ORVIA_VT_BSTR && result.text ? result.text : std::to_string(result.integer);
}
#endif

#ifdef TEST_PLUGIN_EDITOR
// Calls member `name` of a lent object; the answer in *result.
bool CallMember(OrviaObject* object, const char* name, const OrviaValue* args, int32_t count, OrviaValue* result)
{
    int32_t id = -1;
    *result = OrviaValue{};
    return object && object->get_id(object->self, name, &id) >= 0 && object->invoke(object->self, id, args, count, result) >= 0;
}

// The editor of a namespace: finds "speed" in any case, sets it to 9 and
// has the object rebuilt.
void EditProperties(OrviaObject* properties)
{
    OrviaValue answer = {};
    CallMember(properties, "Namespace", nullptr, 0, &answer);
    std::string line = std::string("Execute ") + (answer.type == ORVIA_VT_BSTR ? answer.text : "?");
    CallMember(properties, "Count", nullptr, 0, &answer);
    line += " " + std::to_string(answer.integer);
    OrviaValue byName[2] = {};
    byName[0].type = ORVIA_VT_BSTR;
    byName[0].text = "speed";
    byName[1].type = ORVIA_VT_BOOL;
    byName[1].integer = -1;
    OrviaValue property = {};
    if (CallMember(properties, "ByName", byName, 2, &property) && property.type == ORVIA_VT_DISPATCH) {
        OrviaValue nine = {};
        nine.type = ORVIA_VT_BSTR;
        nine.text = "9";
        OrviaValue ignored = {};
        line += CallMember(property.object, "Value", &nine, 1, &ignored) ? " set" : " not set";
    }
    CallMember(properties, "PostProcess", nullptr, 0, &answer);
    line += answer.type == ORVIA_VT_BOOL && answer.integer ? " rebuilt" : " not rebuilt";
    Heard(line);
}
#endif

// The texture source "Feed" with the three texture handlers.
void CreateTextureSource(OrviaObject* root, bool handlersAsText)
{
    int32_t create = -1;
    if (root->get_id(root->self, "CreateTextureSource", &create) < 0)
        return;
    int32_t handlers[3] = {-1, -1, -1};
    GetId(nullptr, "OnTexture", &handlers[0]);
    GetId(nullptr, "OnTextureRename", &handlers[1]);
    GetId(nullptr, "OnTextureSelection", &handlers[2]);
    OrviaValue args[2] = {};
    args[0].type = ORVIA_VT_BSTR;
    args[0].text = handlersAsText ? "TextFeed" : "Feed";
    if (handlersAsText) {
        // Handler ids of the wrong kind: the source works but hears nothing.
        args[1].type = ORVIA_VT_BSTR;
        args[1].text = "1,2,3";
    } else {
        args[1].type = ORVIA_VT_ARRAY_I4;
        args[1].elements = handlers;
        args[1].count = 3;
    }
    OrviaValue result = {};
    const int32_t hr = root->invoke(root->self, create, args, 2, &result);
    Heard(std::string("source ") + (hr >= 0 && result.integer ? "yes" : "no"));
}


#ifdef TEST_PLUGIN_CLIP_CONTROL
// The clip-control object "ClipControl" gives: a deck with "Device" and
// "TimeCode" (read without, set with one argument), "Load" and "Play" (each
// heard with its arguments), "GetClipData" (sets its eight numbers,
// answers the name) and "SetClipData" (heard with its arguments).
#define TEST_DECK_CLSID "{DDDDDDDD-DDDD-DDDD-DDDD-DDDDDDDDDDDD}"
struct Deck
{
    OrviaObject object;
    int refs;
    int32_t device;
    int32_t timeCode;
};

const char* const kDeckMembers[] = {"Device", "Load", "Play", "GetClipData", "TimeCode", "SetClipData"};

int32_t DeckGetId(void*, const char* name, int32_t* id)
{
    *id = -1;
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(kDeckMembers[i], name) == 0)
            *id = i + 1;
    }
    return *id == -1 ? ORVIA_E_UNKNOWNNAME : ORVIA_S_OK;
}

std::string DeckArguments(const OrviaValue* args, int32_t count)
{
    std::string line;
    for (int32_t i = 0; i < count; ++i)
        line += " " + (args[i].type == ORVIA_VT_BSTR ? std::string(args[i].text) : std::to_string(args[i].integer));
    return line;
}

int32_t DeckInvoke(void* self, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result)
{
    auto* deck = static_cast<Deck*>(self);
    if (id == 1 || id == 5) {
        int32_t& property = id == 1 ? deck->device : deck->timeCode;
        if (count >= 1)
            property = args[0].integer;
        result->type = ORVIA_VT_I4;
        result->integer = property;
        return ORVIA_S_OK;
    }
    if (id == 2 || id == 3) {
        Heard(std::string(id == 2 ? "deck Load" : "deck Play") + " on " + std::to_string(deck->device)
              + DeckArguments(args, count));
        return ORVIA_S_OK;
    }
    if (id == 6) {
        Heard("deck SetClipData" + DeckArguments(args, count));
        return ORVIA_S_OK;
    }
    if (id == 4) {
        for (int32_t i = 1; i < count; ++i) {
            if (args[i].type == ORVIA_VT_BYREF_I4 && args[i].reference)
                *args[i].reference = 100 + i;
        }
        result->type = ORVIA_VT_BSTR;
        result->text = "deck.avi";
        return ORVIA_S_OK;
    }
    return ORVIA_E_UNKNOWNNAME;
}

void DeckRelease(void* self)
{
    auto* deck = static_cast<Deck*>(self);
    if (--deck->refs > 0)
        return;
    Heard("deck released");
    delete deck;
}
#endif

#ifdef TEST_PLUGIN_GIVES_OBJECTS
// A counter object the plug-in gives away: its own reference count, and its
// members Increment (by its argument, else 1; answers the count) and Spawn
// (gives a new counter that starts at this one's count).
#define TEST_COUNTER_CLSID "{CCCCCCCC-CCCC-CCCC-CCCC-CCCCCCCCCCCC}"
struct Counter
{
    OrviaObject object;
    int refs;
    int number;
    int32_t count;
};
int g_counters = 0;

OrviaObject* NewCounter(int32_t start);

int32_t CounterGetId(void*, const char* name, int32_t* id)
{
    *id = std::strcmp(name, "Increment") == 0 ? 1 : std::strcmp(name, "Spawn") == 0 ? 2 : -1;
    return *id == -1 ? ORVIA_E_UNKNOWNNAME : ORVIA_S_OK;
}

void GiveObject(OrviaValue* result, OrviaObject* object)
{
    result->type = ORVIA_VT_GIVEN_DISPATCH;
    result->object = object;
    result->text = TEST_COUNTER_CLSID;
}

int32_t CounterInvoke(void* self, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result)
{
    auto* counter = static_cast<Counter*>(self);
    if (id == 1) {
        counter->count += (count >= 1 && args[0].type == ORVIA_VT_I4) ? args[0].integer : 1;
        result->type = ORVIA_VT_I4;
        result->integer = counter->count;
        return ORVIA_S_OK;
    }
    if (id == 2) {
        GiveObject(result, NewCounter(counter->count));
        return ORVIA_S_OK;
    }
    return ORVIA_E_UNKNOWNNAME;
}

void CounterRelease(void* self)
{
    auto* counter = static_cast<Counter*>(self);
    if (--counter->refs > 0)
        return;
    Heard("counter " + std::to_string(counter->number) + " released at " + std::to_string(counter->count));
    delete counter;
}

OrviaObject* NewCounter(int32_t start)
{
    auto* counter = new Counter{{nullptr, &CounterGetId, &CounterInvoke, &CounterRelease}, 1, ++g_counters, start};
    counter->object.self = counter;
    Heard("counter " + std::to_string(counter->number) + " made");
    return &counter->object;
}
#endif


#ifdef TEST_PLUGIN_PRIMITIVES
// The plug-in's object kind "AcmeTicker": registered with two properties of
// "Acme::Look", and made by CustomPrimitive as a ticker object that keeps
// the access object it was lent and names its object when it is enabled or
// disposed.
#define TEST_TICKER_CLSID "{ACAC0000-0000-0000-0000-00000000ACAC}"
struct Ticker
{
    OrviaObject object;
    int refs;
    OrviaObject* access;
};

std::string TickerText(OrviaObject* object, const char* name)
{
    int32_t id = -1;
    OrviaValue result = {};
    if (!object || object->get_id(object->self, name, &id) < 0 || object->invoke(object->self, id, nullptr, 0, &result) < 0)
        return "?";
    return result.type == ORVIA_VT_BSTR && result.text ? result.text : std::to_string(result.integer);
}

int32_t TickerGetId(void*, const char* name, int32_t* id)
{
    *id = std::strcmp(name, "Enable") == 0 ? 1 : std::strcmp(name, "Dispose") == 0 ? 2 : -1;
    return *id == -1 ? ORVIA_E_UNKNOWNNAME : ORVIA_S_OK;
}

int32_t TickerInvoke(void* self, int32_t id, const OrviaValue*, int32_t, OrviaValue* result)
{
    auto* ticker = static_cast<Ticker*>(self);
    if (id == 1)
        Heard("Ticker Enable " + TickerText(ticker->access, "ObjectName"));
    else if (id == 2)
        Heard("Ticker Dispose " + TickerText(ticker->access, "ObjectName"));
    else
        return ORVIA_E_UNKNOWNNAME;
    if (result) {
        result->type = ORVIA_VT_I4;
        result->integer = 0;
    }
    return ORVIA_S_OK;
}

void TickerRelease(void* self)
{
    auto* ticker = static_cast<Ticker*>(self);
    if (--ticker->refs > 0)
        return;
    Heard("Ticker released");
    delete ticker;
}

void RegisterTicker(OrviaObject* root)
{
    int32_t registerObject = -1;
    int32_t registerProperty = -1;
    if (root->get_id(root->self, "RegisterObject", &registerObject) < 0
        || root->get_id(root->self, "RegisterObjectProperty", &registerProperty) < 0)
        return;
    OrviaValue name = {};
    name.type = ORVIA_VT_BSTR;
    name.text = "AcmeTicker";
    OrviaValue id = {};
    root->invoke(root->self, registerObject, &name, 1, &id);
    Heard("class AcmeTicker");
    // A file type the export hands to this plug-in.
    int32_t registerFileType = -1;
    if (root->get_id(root->self, "RegisterFileType", &registerFileType) >= 0) {
        OrviaValue type[3] = {};
        const char* const texts[3] = {"tkr", "Acme Ticker Clip", TEST_PLUGIN_PROGID};
        for (int i = 0; i < 3; ++i) {
            type[i].type = ORVIA_VT_BSTR;
            type[i].text = texts[i];
        }
        OrviaValue registered = {};
        root->invoke(root->self, registerFileType, type, 3, &registered);
        Heard(std::string("file type tkr ") + (registered.integer ? "yes" : "no"));
    }
    const char* const properties[][3] = {{"Colour", "0", "red"}, {"Speed", "1", "5"}};
    for (const auto& property : properties) {
        OrviaValue args[6] = {};
        const char* texts[6] = {"Acme::Look", property[0], nullptr, property[2], "AcmeTicker", ""};
        for (int i = 0; i < 6; ++i) {
            args[i].type = ORVIA_VT_BSTR;
            args[i].text = texts[i];
        }
        args[2].type = ORVIA_VT_I4;
        args[2].integer = std::atoi(property[1]);
        OrviaValue ignored = {};
        root->invoke(root->self, registerProperty, args, 6, &ignored);
    }
}
#endif

std::string TextOf(const OrviaValue& value)
{
    if (value.type == ORVIA_VT_BSTR && value.text)
        return value.text;
    return std::to_string(value.integer);
}

int32_t Invoke(void*, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result)
{
    const std::string name = (id >= 1 && id <= kMethodCount) ? kMethods[id - 1] : "";
    if (name == "OnInitialize") {
        if (count != 2 || args[0].type != ORVIA_VT_DISPATCH || args[1].type != ORVIA_VT_BYREF_I4)
            return ORVIA_E_FAIL;
        g_root = args[0].object;
#ifdef TEST_PLUGIN_MENUS
        RegisterMenus(args[0].object);
        CreateTextureSource(args[0].object, false);
#endif
#ifdef TEST_PLUGIN_NO_EVENTEX
        CreateTextureSource(args[0].object, true);
#endif
#ifdef TEST_PLUGIN_OBJECTS
        RegisterClasses(args[0].object);
#endif
#ifdef TEST_PLUGIN_PRIMITIVES
        RegisterTicker(args[0].object);
#endif
        *args[1].reference = TEST_PLUGIN_INIT_SUCCESS;
        if (result) {
            result->type = ORVIA_VT_I4;
            result->integer = ORVIA_S_OK;
        }
        return ORVIA_S_OK;
    }
    if (name == "Title") {
        result->type = ORVIA_VT_BSTR;
        result->text = g_title.c_str();
        return ORVIA_S_OK;
    }
    if (name == "OrviaEvent") {
        if (Throws("throwEvent"))
            return ORVIA_E_EXCEPTION;
        Heard("Event " + std::to_string(args[0].integer));
        return ORVIA_S_OK;
    }
    if (name == "OrviaEventEx") {
        if (Throws("throwEventEx"))
            return ORVIA_E_EXCEPTION;
        Heard("EventEx " + std::to_string(args[0].integer) + " " + std::to_string(args[1].integer));
        return ORVIA_S_OK;
    }
    if (name == "OrviaStatus") {
        Heard(std::string("Status ") + (args[1].text ? args[1].text : ""));
        *args[2].reference = Setting("statusHandled");
        return ORVIA_S_OK;
    }
    if (name == "OrviaFrame") {
        if (Throws("throwFrame"))
            return ORVIA_E_EXCEPTION;
        Heard("Frame " + std::to_string(args[1].integer));
#ifdef TEST_PLUGIN_PRIMITIVES
        // An export's frames: 100 in the shared frames, 5 written.
        if (args[2].integer == 100 || args[2].integer == 5)
            Heard("Export frame " + std::to_string(args[1].integer) + " " + std::to_string(args[2].integer));
#endif
        result->type = ORVIA_VT_ERROR;
        result->integer = ORVIA_E_FAIL;
        return ORVIA_S_OK;
    }
    if (name == "OrviaTransition") {
        if (count != 4 || args[2].type != ORVIA_VT_BSTR)
            return ORVIA_E_FAIL;
        Heard("Transition " + std::to_string(args[0].integer) + " " + args[2].text);
        if (g_transitionHook)
            g_transitionHook(args[2].text);
        result->type = ORVIA_VT_ERROR;
        result->integer = ORVIA_S_OK;
        return ORVIA_S_OK;
    }
    if (name == "LoadAudio") {
        if (Throws("throwLoadAudio"))
            return ORVIA_E_EXCEPTION;
        // The source, the samples by reference (their count and first two), the
        // three numbers, the flag, the frame and the gain.
        if (count != 8 || args[0].type != ORVIA_VT_BSTR || args[1].type != ORVIA_VT_BYREF_ARRAY_I2 ||
            args[7].type != ORVIA_VT_R4)
            return ORVIA_E_FAIL;
        const auto* samples = reinterpret_cast<const int16_t*>(args[1].elements);
        float gain = 0.0f;
        std::memcpy(&gain, &args[7].integer, sizeof gain);
        std::string line = std::string("LoadAudio ") + args[0].text + " " + std::to_string(args[1].count);
        for (int32_t i = 0; i < 2 && samples && i < args[1].count; ++i)
            line += " " + std::to_string(samples[i]);
        for (int32_t i = 2; i <= 6; ++i)
            line += " " + std::to_string(args[i].integer);
        Heard(line + " " + std::to_string(gain));
        result->type = ORVIA_VT_ERROR;
        result->integer = Setting("loadAudioResult");
        return ORVIA_S_OK;
    }
    if (name == "OrviaDBLink") {
        if (Throws("throwDBLink"))
            return ORVIA_E_EXCEPTION;
        Heard("DBLink " + std::to_string(args[0].integer) + " " + std::to_string(args[1].integer));
        result->type = ORVIA_VT_ERROR;
        result->integer = Setting("dbLinkResult");
        return ORVIA_S_OK;
    }
    if (name == "VLAdpInsert") {
        if (Throws("throwInsert"))
            return ORVIA_E_EXCEPTION;
        if (count != 1 || args[0].type != ORVIA_VT_ARRAY_I4 || args[0].count < 7)
            return ORVIA_E_FAIL;
        std::string line = "Insert " + std::to_string(args[0].count);
        for (int32_t i = 0; i < 7 + args[0].elements[6] && i < args[0].count; ++i)
            line += " " + std::to_string(args[0].elements[i]);
        Heard(line);
        return ORVIA_S_OK;
    }
    if (name == "OnRecord") {
        Heard(std::string("Record ") + (args[0].type == ORVIA_VT_BSTR ? args[0].text : "?"));
        *args[1].reference = Setting("recordHandled");
        return ORVIA_S_OK;
    }
    if (name == "OnRead") {
        if (Throws("throwRead"))
            return ORVIA_E_EXCEPTION;
        Heard(std::string("Read ") + (args[0].type == ORVIA_VT_BSTR ? args[0].text : "?"));
        *args[1].reference = Setting("readHandled");
        return ORVIA_S_OK;
    }
    if (name == "OnMouseDown" || name == "OnMouseMove" || name == "OnMouseUp") {
        if (Throws("throwMouse"))
            return ORVIA_E_EXCEPTION;
        Heard(name + " " + std::to_string(args[1].integer) + " " + std::to_string(args[3].integer));
        *args[5].reference = Setting("mouseHandled");
        return ORVIA_S_OK;
    }
    if (name == "OnCommand") {
        if (Throws("throwCommand"))
            return ORVIA_E_EXCEPTION;
        Heard(std::string("Command ") + args[0].text);
        *args[1].reference = Setting("commandHandled");
        return ORVIA_S_OK;
    }
    if (name == "OnTexture" || name == "OnTextureRename" || name == "OnTextureSelection") {
        if (count != 1 || args[0].type != ORVIA_VT_ARRAY_VARIANT)
            return ORVIA_E_FAIL;
        std::string line = name;
        for (int32_t i = 0; i < args[0].count; ++i)
            line += " " + TextOf(args[0].values[i]);
        Heard(line);
        result->type = ORVIA_VT_I4;
        result->integer = 7;
        return ORVIA_S_OK;
    }
    if (name == "SetOrvia") {
        if (count != 1 || args[0].type != ORVIA_VT_DISPATCH)
            return ORVIA_E_FAIL;
        Heard("SetOrvia");
        result->type = ORVIA_VT_I4;
        result->integer = Setting("setOrviaResult");
        return ORVIA_S_OK;
    }
#ifdef TEST_PLUGIN_OBJECTS
    if (name == "OnObjectGone") {
        if (count != 1 || args[0].type != ORVIA_VT_DISPATCH || !args[0].object)
            Heard("gone without an object");
        else
            Heard("gone " + PropertyOf(args[0].object, "Class") + " " + PropertyOf(args[0].object, "ID"));
        return ORVIA_S_OK;
    }
#endif
#ifdef TEST_PLUGIN_CLIP_CONTROL
    if (name == "ClipControl") {
        auto* deck = new Deck{{nullptr, &DeckGetId, &DeckInvoke, &DeckRelease}, 1, 0, 0};
        deck->object.self = deck;
        result->type = ORVIA_VT_GIVEN_DISPATCH;
        result->object = &deck->object;
        result->text = TEST_DECK_CLSID;
        return ORVIA_S_OK;
    }
#endif
#ifdef TEST_PLUGIN_GIVES_OBJECTS
    if (name == "MakeCounter") {
        if (Throws("throwMakeCounter")) {
            GiveObject(result, NewCounter(0)); // given, then the call fails
            return ORVIA_E_EXCEPTION;
        }
        GiveObject(result, NewCounter(count >= 1 && args[0].type == ORVIA_VT_I4 ? args[0].integer : 0));
        return ORVIA_S_OK;
    }
    if (name == "LendCounter") {
        // Only lent for the call: the program cannot keep it.
        static Counter lent = {{&lent, &CounterGetId, &CounterInvoke, &CounterRelease}, 1000, 0, 0};
        result->type = ORVIA_VT_DISPATCH;
        result->object = &lent.object;
        return ORVIA_S_OK;
    }
#endif
#ifdef TEST_PLUGIN_EDITOR
    if (name == "Execute") {
        if (count != 2 || args[0].type != ORVIA_VT_DISPATCH || args[1].type != ORVIA_VT_DISPATCH)
            return ORVIA_E_FAIL;
        EditProperties(args[1].object);
        if (result) {
            result->type = ORVIA_VT_I4;
            result->integer = 0;
        }
        return ORVIA_S_OK;
    }
#endif
#ifdef TEST_PLUGIN_PRIMITIVES
    if (name == "CustomPrimitive") {
        if (count != 3 || args[0].type != ORVIA_VT_BSTR || args[2].type != ORVIA_VT_DISPATCH)
            return ORVIA_E_FAIL;
        Heard(std::string("CustomPrimitive ") + args[0].text + (args[1].type == ORVIA_VT_DISPATCH ? " with root" : ""));
        auto* ticker = new Ticker{{nullptr, &TickerGetId, &TickerInvoke, &TickerRelease}, 1, args[2].object};
        ticker->object.self = ticker;
        result->type = ORVIA_VT_GIVEN_DISPATCH;
        result->object = &ticker->object;
        result->text = TEST_TICKER_CLSID;
        return ORVIA_S_OK;
    }
#endif
    if (name == "Describe") {
        // Its arguments as "count:first,second,...".
        static std::string described;
        described = std::to_string(count) + ":";
        for (int32_t i = 0; i < count; ++i)
            described += (i ? "," : "") + TextOf(args[i]);
        result->type = ORVIA_VT_BSTR;
        result->text = described.c_str();
        return ORVIA_S_OK;
    }
    if (name == "DrawOverlay") {
        // A rectangle of radius 20 round (100, 100) in red and a line from
        // (10, 10) to (200, 50) in green, y counted up from the bottom, handed
        // by reference (the one form DrawList takes); by value it must draw
        // nothing.
        static const int32_t kStream[] = {2, 1, 100, 100, 20, 0x0000FF, 2, 10, 10, 200, 50, 0x00FF00};
        int32_t drawList = -1;
        if (!g_root || g_root->get_id(g_root->self, "DrawList", &drawList) < 0)
            return ORVIA_E_FAIL;
        OrviaValue stream = {};
        stream.type = Setting("drawListByValue") ? ORVIA_VT_ARRAY_I4 : ORVIA_VT_BYREF_ARRAY_I4;
        stream.elements = kStream;
        stream.count = sizeof kStream / sizeof kStream[0];
        OrviaValue ignored = {};
        Heard("DrawOverlay " + std::to_string(g_root->invoke(g_root->self, drawList, &stream, 1, &ignored)));
        return ORVIA_S_OK;
    }
#ifdef TEST_PLUGIN_CANVAS_EVENTS
    if (name == "SetCursor" || name == "CaretPosition") {
        std::string line = name;
        for (int32_t i = 0; i < count; ++i)
            line += " " + std::to_string(args[i].integer);
        Heard(line);
        return ORVIA_S_OK;
    }
#endif
    if (name == "OnCanvasSize") {
        Heard("CanvasSize " + std::to_string(count));
        return ORVIA_S_OK;
    }
    if (name == "OnMenuCapture") {
        Heard(std::string("Menu ") + (count == 1 && args[0].type == ORVIA_VT_BSTR ? args[0].text : "?"));
        return ORVIA_S_OK;
    }
    return ORVIA_E_UNKNOWNNAME;
}

void Release(void*) {}

OrviaObject g_instance = {nullptr, &GetId, &Invoke, &Release};

} // namespace

extern "C" {

__attribute__((visibility("default"))) uint32_t OrviaPluginAbiVersion(void) { return ORVIA_PLUGIN_ABI_VERSION; }

#ifndef TEST_PLUGIN_NO_REGISTER
__attribute__((visibility("default"))) int32_t DllRegisterServer(const OrviaClassRegistrar* registrar)
{
#ifdef TEST_PLUGIN_REGISTER_SFALSE
    (void)registrar;
    return ORVIA_S_FALSE;
#else
    return registrar->register_class(registrar->self, TEST_PLUGIN_CLSID, TEST_PLUGIN_PROGID);
#endif
}
#endif

__attribute__((visibility("default"))) const char* OrviaClassDescription(void)
{
    return "coclass " TEST_PLUGIN_CLSID "\n"
           "interface ITestPlugin dispatch\n"
           "function OnInitialize\n"
           "function OrviaEvent\n"
#ifdef TEST_PLUGIN_GIVES_OBJECTS
           "function MakeCounter\n"
#endif
#ifdef TEST_PLUGIN_MENUS
           "function Describe\n"
           "function Undescribed\n"
#endif
#ifdef TEST_PLUGIN_TWO_INTERFACES
           "interface ITestPlugin2 dispatch\n"
           "function OnInitialize\n"
#endif
           "interface IUnknownThing other\n"
           "function OnInitialize\n"
#ifdef TEST_PLUGIN_PRIMITIVES
           "coclass " TEST_TICKER_CLSID "\n"
           "interface ITicker dispatch\n"
           "function Enable\n"
           "function Dispose\n"
#endif
#ifdef TEST_PLUGIN_CLIP_CONTROL
           "coclass " TEST_DECK_CLSID "\n"
           "interface IDeck dispatch\n"
           "function Device\n"
           "function Load\n"
           "function Play\n"
           "function GetClipData\n"
           "function TimeCode\n"
           "function SetClipData\n"
#endif
#ifdef TEST_PLUGIN_GIVES_OBJECTS
           "coclass " TEST_COUNTER_CLSID "\n"
           "interface ICounter dispatch\n"
           "function Increment\n"
           "function Spawn\n"
#endif
           ;
}

__attribute__((visibility("default"))) OrviaObject* OrviaCreateInstance(const char* clsid)
{
    return std::strcmp(clsid, TEST_PLUGIN_CLSID) == 0 ? &g_instance : nullptr;
}

__attribute__((visibility("default"))) void OrviaTestPluginSet(const char* key, int value)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_settings[key] = value;
}

__attribute__((visibility("default"))) void OrviaTestPluginSetTransitionHook(void (*hook)(const char* name))
{
    g_transitionHook = hook;
}

__attribute__((visibility("default"))) const char* OrviaTestPluginHeard(void)
{
    static std::string copy;
    std::lock_guard<std::mutex> hold(g_lock);
    copy = g_heard;
    return copy.c_str();
}

}
