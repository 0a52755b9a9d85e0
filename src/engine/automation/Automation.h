#pragma once
// The automation protocol: one JSON command per line in, exactly one JSON
// answer per line out. Every answer carries "ok"; a failure carries "error".
// Areas of the engine add their own commands with registerAutomationCommand,
// called from the list in RegisterEngine.cpp.
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace cs {

class Engine;
class SceneObject;

struct AutomationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command fills the answer's fields; it throws AutomationError to fail.
using AutomationCommand = std::function<void(Engine&, const nlohmann::json& request, nlohmann::json& answer)>;
bool registerAutomationCommand(const std::string& name, AutomationCommand command);

// The answer of "object" for an object (also used for references in "field").
nlohmann::json describeObject(const SceneObject& object);

// Helpers for command implementations.
SceneObject& requireObject(Engine& engine, const nlohmann::json& request, const char* key = "path");
double requireNumber(const nlohmann::json& request, const char* key);

class AutomationServer {
public:
    explicit AutomationServer(Engine& engine);
    // Answers one command line. Sets quit when the command was "quit".
    std::string handleLine(const std::string& line, bool& quit);
    // Reads commands until "quit" or the end of input; returns the exit code.
    int run(std::istream& in, std::ostream& out);
    // Frames run by the window between commands (windowed automation).
    std::function<void()> runOneFrame;

private:
    Engine& engine_;
};

}  // namespace cs
