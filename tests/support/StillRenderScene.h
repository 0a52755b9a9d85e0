#pragma once
// The render test scene without what moves by itself (the mirror camera's
// view, the confetti), so that every run draws one picture and a window at
// rest stays at rest.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace cs::test {

inline nlohmann::json stillRenderScene() {
    std::ifstream in(std::filesystem::path(CURBSIDE_TEST_DATA) / "render" / "scenes" / "RenderTest.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& o : scene["objects"])
        if (o["name"] != "Mirror Camera" && o["name"] != "Confetti") kept.push_back(o);
    scene["objects"] = kept;
    return scene;
}

}  // namespace cs::test
