/*
 * Drives the running game from a text stream: run reads one JSON command per line, handleLine
 * looks up its "cmd" in a shared table, and the handler found there works on the engine and fills
 * the JSON answer. Handlers refuse bad input by throwing AutomationError, which handleLine turns
 * into an answer with "ok" false and the message. Constructing a server fills the table, and
 * registerAutomationCommand adds to the same one. Commands run synchronously, so one that advances
 * the game returns its answer only after its frames have run.
 */
#include "engine/automation/Automation.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

namespace cs {

using nlohmann::json;

namespace {

// A function-local static is built on first use, so a command may be registered during static
// initialisation, before any server exists. The table belongs to the process, not to one server.
std::map<std::string, AutomationCommand>& commands() {
    static std::map<std::string, AutomationCommand> c;
    return c;
}

json vec3(const Vec3& v) { return json::array({v.x, v.y, v.z}); }
json quat(const Quat& q) { return json::array({q.x, q.y, q.z, q.w}); }

// Tests contains before using [], because [] on a const JSON object has no defined result for a
// missing key. An empty text is accepted.
std::string requireText(const json& request, const char* key) {
    if (!request.contains(key) || !request[key].is_string())
        throw AutomationError(std::string("\"") + key + "\" must be a text");
    return request[key].get<std::string>();
}

// The quit request is tested before each frame, so fewer than n frames may run, and none at all if
// quitting was already requested. The server's runOneFrame hook, when set, replaces the engine's
// own frame and is expected to advance it.
void runFrames(AutomationServer& server, Engine& engine, long n) {
    for (long i = 0; i < n && !engine.app().quitRequested(); ++i) {
        if (server.runOneFrame)
            server.runOneFrame();
        else
            engine.runFrame();
    }
}

// "Allevels[3]" -> ("Allevels", 3); "totalchances" -> ("totalchances", -1)
std::pair<std::string, int> splitIndex(const std::string& name) {
    const auto open = name.find('[');
    // The closing bracket must be the last character; otherwise the whole text is taken as a plain
    // name. Since '[' was found and ']' ends the text, the length computed below cannot go under
    // zero: "a[]" gives 3 - 1 - 2 = 0 and an empty digit text, which is refused.
    if (open == std::string::npos || name.back() != ']') return {name, -1};
    const std::string digits = name.substr(open + 1, name.size() - open - 2);
    // Checking for digits alone also shuts out signs and spaces, so a caller can never produce -1,
    // the mark for "no index".
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        throw AutomationError("bad index in '" + name + "': expected a whole number from 0");
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // With only digits left, the failure to expect is overflow: "a[2147483648]" is one above the
    // largest 32-bit int. Leading zeros are harmless, so "a[007]" reads entry 7.
    if (error != std::errc() || end != digits.data() + digits.size())
        throw AutomationError("index " + digits + " in '" + name + "' is too large");
    return {name.substr(0, open), index};
}

// A field read at an index: the index must fall inside the array.
json readAt(const FieldInfo& f, const ObjectDescriber& describe, const std::string& name, int index) {
    // Index -1 asks for the field as a whole. Any other index is served by fetching the whole
    // value and picking from it, which lets the size be checked first: index 3 of a three-entry
    // array is refused, index 2 is its last.
    if (index < 0) return f.get(describe, -1);
    const json whole = f.get(describe, -1);
    if (!whole.is_array()) throw AutomationError("field '" + name + "' is not an array; it takes no index");
    if (static_cast<std::size_t>(index) >= whole.size())
        throw AutomationError("index " + std::to_string(index) + " is past the end of '" + name + "' (" +
                              std::to_string(whole.size()) + " entries)");
    return whole[static_cast<std::size_t>(index)];
}

// Prefers the live component in the scene. Without one, it builds a temporary component just to
// learn the declared fields, and answers only for shared ones, whose value does not depend on an
// instance.
json readField(Engine& engine, const std::string& type, const std::string& fieldName) {
    const auto [name, index] = splitIndex(fieldName);
    const ObjectDescriber describe = [](const SceneObject* o) { return describeObject(*o); };
    if (Component* live = engine.findComponent(type)) {
        const FieldInfo* f = live->fields().findField(name);
        if (!f) throw AutomationError(type + " has no field '" + name + "'");
        return readAt(*f, describe, name, index);
    }
    // No live component: class-wide values can still be read.
    auto probe = ComponentRegistry::process().create(type);
    if (!probe) throw AutomationError("unknown component '" + type + "'");
    Fields fields;
    probe->declare(fields);
    const FieldInfo* f = fields.findField(name);
    if (!f) throw AutomationError(type + " has no field '" + name + "'");
    // A per-instance field of the probe would show a freshly built component's value rather than
    // anything in the scene, so it is reported as having no live component.
    if (!f->isShared) throw AutomationError("no live " + type + " in scene '" + engine.sceneName() + "'");
    return readAt(*f, describe, name, index);
}

// A missing "arg" and an explicit null both mean a call without argument. A number written with a
// fraction, such as 3.0, is not a JSON integer and is refused rather than rounded.
HandlerArg readArg(const json& request) {
    if (!request.contains("arg") || request["arg"].is_null()) return HandlerArg::none();
    const json& a = request["arg"];
    long long n = 0;
    if (a.is_number_integer()) {
        if (!detail::readInteger(a, INT32_MIN, INT32_MAX, n)) throw AutomationError("\"arg\" is out of the 32-bit range");
        return HandlerArg::of(static_cast<int>(n));
    }
    if (a.is_string()) return HandlerArg::of(a.get<std::string>());
    throw AutomationError("\"arg\" must be an integer or a text");
}

// Stores only after the type and value have been checked, so a refused request leaves the
// preference as it was. The kinds are matched strictly for "int", where 2.0 is refused, but
// "float" also takes a whole number such as 2.
void writePref(Preferences& prefs, const json& request) {
    const std::string key = requireText(request, "key");
    const std::string type = requireText(request, "type");
    if (!request.contains("value")) throw AutomationError("\"value\" is missing");
    const json& v = request["value"];
    if (type == "int") {
        long long n = 0;
        if (!v.is_number_integer()) throw AutomationError("an int value must be an integer");
        if (!detail::readInteger(v, INT32_MIN, INT32_MAX, n))
            throw AutomationError("value " + v.dump() + " is out of the 32-bit range");
        prefs.setInt(key, static_cast<std::int32_t>(n));
    } else if (type == "float") {
        float f = 0.0f;
        if (!v.is_number()) throw AutomationError("a float value must be a number");
        if (!detail::readFloat(v, f)) throw AutomationError("value " + v.dump() + " does not fit a 32-bit float");
        prefs.setFloat(key, f);
    } else if (type == "text") {
        if (!v.is_string()) throw AutomationError("a text value must be a text");
        prefs.setText(key, v.get<std::string>());
    } else {
        throw AutomationError("\"type\" must be \"int\", \"float\" or \"text\"");
    }
}

json prefAnswer(const Preferences& prefs, const std::string& key) {
    switch (prefs.typeOf(key)) {
        case PrefType::Int: return {{"type", "int"}, {"value", prefs.getInt(key)}};
        case PrefType::Float: return {{"type", "float"}, {"value", prefs.getFloat(key)}};
        case PrefType::Text: return {{"type", "text"}, {"value", prefs.getText(key)}};
        case PrefType::Absent: break;
    }
    // An absent key is a normal answer, not an error; the type tells it apart from stored values
    // such as 0 or an empty text.
    return {{"type", "absent"}, {"value", nullptr}};
}

// The longest a single step or frames command may run, in game seconds.
constexpr double kMaxStepSeconds = 24 * 3600;
// Far past any level, near enough that physics keeps its precision.
constexpr float kWorldLimit = 100000.0f;

bool withinWorld(const Vec3& p) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(p[i]) <= kWorldLimit)) return false;
    return true;
}

// Four numbers are read as a quaternion, anything else as three Euler angles in degrees. On
// failure out is left untouched.
bool readRotation(const json& q, Quat& out) {
    if (q.is_array() && q.size() == 4) {
        Vec4 v{0.0f};
        if (!detail::readFloats(q, &v[0], 4)) return false;
        const float length = glm::length(v);
        // A near-zero quaternion has no direction to normalise. Large finite parts can still
        // overflow the length to infinity, since squaring 1e30 exceeds a float, so the length is
        // checked as well.
        if (!(length > 1e-6f) || !std::isfinite(length)) return false;
        // The request lists x, y, z, w but the Quat constructor takes w first. Scaling is
        // accepted: [0,0,0,2] has length 2 and becomes [0,0,0,1], no rotation.
        out = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
        return true;
    }
    Vec3 euler{0.0f};
    if (!detail::readFloats(q, &euler[0], 3)) return false;
    out = eulerDegrees(euler);
    return true;
}

// Handlers that advance frames capture the server by reference to reach its frame hook, so that
// server must still exist when they run. Registering again for another server replaces these
// entries, and the commands then use the newer one.
void registerCoreCommands(AutomationServer& server) {
    auto& c = commands();
    c["scene"] = [](Engine& e, const json&, json& a) {
        a["scene"] = e.sceneName();
        a["timeScale"] = e.timeScale();
        a["time"] = e.time();
        a["frame"] = e.frameCount();
    };
    c["load"] = [&server](Engine& e, const json& r, json& a) {
        const std::string scene = requireText(r, "scene");
        if (!e.sceneExists(scene)) throw AutomationError("unknown scene '" + scene + "'");
        e.loadScene(scene);
        runFrames(server, e, 1);
        // Read after the frame has run, so that a failure recorded by loadScene or during that
        // frame reaches the caller. The scene name is then taken from the engine, not echoed from
        // the request.
        if (!e.lastLoadError().empty()) throw AutomationError(e.lastLoadError());
        a["scene"] = e.sceneName();
    };
    c["step"] = [&server](Engine& e, const json& r, json& a) {
        const double seconds = requireNumber(r, "seconds");
        if (seconds < 0 || seconds > kMaxStepSeconds) throw AutomationError("\"seconds\" out of range");
        // Time advances in whole frames, rounded to the nearest. With a frame time of 0.02, 0.055
        // seconds is 2.75 frames and runs 3, while 0.009 is 0.45 and runs none. The answer
        // therefore gives the engine's actual frame and time.
        const long n = std::lround(seconds / e.headlessFrameTime());
        runFrames(server, e, n);
        a["frame"] = e.frameCount();
        a["time"] = e.time();
    };
    c["frames"] = [&server](Engine& e, const json& r, json& a) {
        // As many frames as the longest step: one command always answers.
        const auto most = std::lround(kMaxStepSeconds / e.headlessFrameTime());
        long long n = 0;
        if (!r.contains("n") || !r["n"].is_number_integer())
            throw AutomationError("\"n\" must be a whole number of frames");
        if (!detail::readInteger(r["n"], 0, most, n))
            throw AutomationError("\"n\" must be from 0 to " + std::to_string(most) + " frames");
        runFrames(server, e, static_cast<long>(n));
        a["frame"] = e.frameCount();
        a["time"] = e.time();
    };
    c["object"] = [](Engine& e, const json& r, json& a) { a.update(describeObject(requireObject(e, r))); };
    c["find"] = [](Engine& e, const json& r, json& a) {
        // Starts as an explicit array because a default JSON value is null; with no match the
        // answer is [] and callers can loop over it unconditionally.
        json paths = json::array();
        for (SceneObject* o : e.findAllWithTag(requireText(r, "tag"))) paths.push_back(o->path());
        a["paths"] = paths;
    };
    c["field"] = [](Engine& e, const json& r, json& a) {
        a["value"] = readField(e, requireText(r, "component"), requireText(r, "name"));
    };
    c["call"] = [](Engine& e, const json& r, json& a) {
        const std::string type = requireText(r, "component");
        const std::string method = requireText(r, "method");
        Component* live = e.findComponent(type);
        if (!live) throw AutomationError("no live " + type + " in scene '" + e.sceneName() + "'");
        // The argument is read before the handler is called, so a bad "arg" is refused without
        // side effects.
        if (!live->callHandler(method, readArg(r))) throw AutomationError(type + " has no handler '" + method + "'");
        a["scene"] = e.sceneName();
    };
    c["press"] = [](Engine& e, const json& r, json&) {
        SceneObject& o = requireObject(e, r);
        Button* b = o.get<Button>();
        if (!b) throw AutomationError("'" + o.path() + "' is not a button");
        if (!o.activeInHierarchy()) throw AutomationError("button '" + o.path() + "' is not active");
        // Together with the two checks above, this is the condition the buttons command lists by,
        // so a path from there can be pressed while the scene stays unchanged.
        if (!b->interactable()) throw AutomationError("button '" + o.path() + "' is not interactable");
        b->tap();
    };
    c["buttons"] = [](Engine& e, const json&, json& a) {
        // What a player could press now, each by a path that reaches it.
        json paths = json::array();
        e.forEachObject([&](SceneObject& o) {
            const Button* b = o.get<Button>();
            if (!b || !b->interactable() || !o.activeInHierarchy()) return;
            const std::string path = o.path();
            // Objects may share a path, for instance two siblings with the same name. Only the one
            // that find returns for it is listed, since press would reach that one whichever was
            // meant.
            if (e.find(path) == &o) paths.push_back(path);
        });
        a["paths"] = paths;
    };
    c["pointer"] = [](Engine& e, const json& r, json&) {
        SceneObject& o = requireObject(e, r);
        if (!r.contains("down") || !r["down"].is_boolean()) throw AutomationError("\"down\" must be true or false");
        const bool down = r["down"].get<bool>();
        // Only a press needs an active object. A release is let through, so a control hidden while
        // held down can still be let go.
        if (down && !o.activeInHierarchy()) throw AutomationError("control '" + o.path() + "' is not active");
        if (Button* b = o.get<Button>()) {
            if (down) b->pointerDown(); else b->pointerUp(true);
            // A button takes the event alone; the object's other components are told only when it
            // has no button.
            return;
        }
        // Goes by index and asks for the size again each turn, so a handler that adds a component
        // does not break the loop.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component& comp = *o.components()[i];
            if (down) comp.onPointerDown(); else comp.onPointerUp();
        }
    };
    c["move"] = [](Engine& e, const json& r, json& a) {
        SceneObject& o = requireObject(e, r);
        // Both checked before either is applied: a refused move moves nothing.
        Vec3 position{0.0f};
        const bool hasPosition = r.contains("position");
        if (hasPosition && (!detail::readFloats(r["position"], &position[0], 3) || !withinWorld(position)))
            throw AutomationError("\"position\" must be [x,y,z], each finite and within " +
                                  std::to_string(static_cast<int>(kWorldLimit)) + " m of the origin");
        Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        const bool hasRotation = r.contains("rotation");
        if (hasRotation && !readRotation(r["rotation"], rotation))
            throw AutomationError("\"rotation\" must be [x,y,z,w] (not all zero) or Euler degrees [x,y,z], finite");
        if (hasPosition) o.setPosition(position);
        if (hasRotation) o.setRotation(rotation);
        // Described after the changes, so the answer shows where the object ended up. With neither
        // key given, move changes nothing and simply describes the object.
        a.update(describeObject(o));
    };
    c["pref"] = [](Engine& e, const json& r, json& a) { a.update(prefAnswer(e.prefs(), requireText(r, "key"))); };
    c["setpref"] = [](Engine& e, const json& r, json&) { writePref(e.prefs(), r); };
    c["log"] = [](Engine&, const json&, json& a) { a["lines"] = takeLogLines(); };
    c["timescale"] = [](Engine& e, const json& r, json& a) {
        e.setTimeScale(static_cast<float>(requireNumber(r, "value")));
        // Reads the value back, so the answer shows what the engine now uses rather than what was
        // asked for.
        a["timeScale"] = e.timeScale();
    };
    c["apppause"] = [](Engine& e, const json& r, json&) {
        if (!r.contains("paused") || !r["paused"].is_boolean()) throw AutomationError("\"paused\" must be true or false");
        e.notifyApplicationPause(r["paused"].get<bool>());
    };
}

}  // namespace

// Core commands go in first, and a later registration under the same name wins. A core name
// registered before the server was built is therefore overwritten here.
AutomationServer::AutomationServer(Engine& engine) : engine_(engine) {
    registerCoreCommands(*this);
    registerEngineCommands();
}

// Replaces an existing command of the same name. The constant true result lets a file register a
// command through the initialiser of a static variable.
bool registerAutomationCommand(const std::string& name, AutomationCommand command) {
    commands()[name] = std::move(command);
    return true;
}

// Keys for text, buttons, bodies and sounds appear only when the object has that component, so a
// reader must test for them. Children are given by name and one level deep. Rotation is written x,
// y, z, w, the order the move command reads.
json describeObject(const SceneObject& o) {
    json a;
    a["name"] = o.name();
    a["path"] = o.path();
    a["tag"] = o.tag();
    a["active"] = o.activeSelf();
    a["activeInHierarchy"] = o.activeInHierarchy();
    a["position"] = vec3(o.position());
    a["rotation"] = quat(o.rotation());
    json children = json::array();
    for (const auto& ch : o.children()) children.push_back(ch->name());
    a["children"] = children;
    if (const auto* l = o.get<Label>()) a["text"] = l->text();
    if (const auto* b = o.get<Button>()) a["interactable"] = b->interactable();
    if (const auto* rb = o.get<RigidBody>()) {
        a["kinematic"] = rb->isKinematic();
        a["drag"] = rb->drag();
    }
    if (const auto* s = o.get<AudioSource>()) {
        a["volume"] = s->volume();
        a["playing"] = s->isPlaying();
    }
    return a;
}

// Throws rather than returning null, so handlers can use the reference at once. The path is looked
// up afresh for each request, and nothing here keeps the object between commands.
SceneObject& requireObject(Engine& engine, const json& request, const char* key) {
    const std::string path = requireText(request, key);
    SceneObject* o = engine.find(path);
    if (!o) throw AutomationError("no object at '" + path + "'");
    return *o;
}

double requireNumber(const json& request, const char* key) {
    if (!request.contains(key) || !request[key].is_number())
        throw AutomationError(std::string("\"") + key + "\" must be a number");
    const double v = request[key].get<double>();
    // Callers rely on this for their range checks: NaN would pass a test such as "below 0 or above
    // the limit", because both comparisons are false.
    if (!std::isfinite(v)) throw AutomationError(std::string("\"") + key + "\" must be finite");
    return v;
}

// Turns one line into one answer, and reports failures derived from std::exception as an answer
// instead of letting them end the session. It only ever sets quit to true, so the caller must
// start it as false.
std::string AutomationServer::handleLine(const std::string& line, bool& quit) {
    json answer;
    try {
        const json request = json::parse(line);
        if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string())
            throw AutomationError("a command is an object with a \"cmd\" text");
        const std::string cmd = request["cmd"].get<std::string>();
        // Handled before the table lookup, so a registered command named "quit" would never be
        // reached.
        if (cmd == "quit") {
            quit = true;
            return json{{"ok", true}}.dump();
        }
        auto it = commands().find(cmd);
        if (it == commands().end()) throw AutomationError("unknown command '" + cmd + "'");
        it->second(engine_, request, answer);
        // Set last, after the handler has returned, so it overrides any "ok" the handler wrote.
        answer["ok"] = true;
    } catch (const json::parse_error& e) {
        answer = {{"ok", false}, {"error", std::string("bad JSON: ") + e.what()}};
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    // Names and texts from the game may hold invalid UTF-8, on which a plain dump throws, here
    // outside the try block. The replace mode substitutes those bytes and still yields an answer.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

int AutomationServer::run(std::istream& in, std::ostream& out) {
    std::string line;
    bool quit = false;
    while (!quit && std::getline(in, line)) {
        // Blank lines get no answer; counting '\r' as blank covers empty lines with Windows
        // endings. Each other line gets exactly one answer line, so a client can pair them by
        // order.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed at once because a client may wait for this answer before sending its next
        // command.
        out << handleLine(line, quit) << '\n' << std::flush;
        // Tested after the answer is written, so the command during which the game asked to quit
        // is still answered. The loop also ends on "quit" or at the end of the input, and the
        // result is 0 in each case.
        if (engine_.app().quitRequested()) break;
    }
    return 0;
}

}  // namespace cs
