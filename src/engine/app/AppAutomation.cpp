// Automation command of the application services:
//   {"cmd":"links"} -> "links": the addresses opened so far, in order
#include <nlohmann/json.hpp>

#include "engine/EngineParts.h"
#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"

namespace cs {

void addAppCommands() {
    registerAutomationCommand("links", [](Engine& engine, const nlohmann::json&, nlohmann::json& answer) {
        answer["links"] = engine.app().openedLinks();
    });
}

}  // namespace cs
