// Scene files from the fuzzer, loaded against the real asset folder so that
// prefabs and levels named in them are merged as in the game. Any outcome
// but a loaded scene or a clear error (a crash, a hang, a sanitizer report)
// is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/loader/SceneLoader.h"
#include "engine/RegisterEngine.h"
#include "game/RegisterGame.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

namespace {

cs::Engine& engine() {
    static std::unique_ptr<cs::Engine> e = [] {
        cs::setLogEcho(false);
        cs::ComponentRegistry& components = cs::ComponentRegistry::process();
        cs::registerEngineComponents(components);
        registerGameComponents(components);
        auto made = std::make_unique<cs::Engine>(cs::EngineOptions{});
        cs::installCoreSystems(*made);
        return made;
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cs::Engine& e = engine();
    cs::SceneLoader loader(e.assetDir(), e.graph());
    std::string error;
    const auto scene = loader.loadFromText(std::string(reinterpret_cast<const char*>(data), size), "assets/scenes/Fuzz.json", error);
    if (!scene && error.rfind("assets/", 0) != 0) __builtin_trap();  // every error names a file
    cs::takeLogLines();
    return 0;
}
