#pragma once
// A headless engine with a UI built in code: a canvas and anchored
// rectangles, so a test states its layout next to what it checks.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "support/EngineFixture.h"

namespace ui_test {

class UiFixture : public cs::test::EngineFixture {
protected:
    void SetUp() override {
        startEngine(cs::EngineOptions{});
        ui = engine->system<cs::UiSystem>();
        ASSERT_NE(ui, nullptr);
        canvasObject = &engine->graph().createRoot("Canvas");
        canvas = &canvasObject->add<cs::Canvas>();
    }

public:
    // A rectangle under parent (the canvas when null).
    cs::SceneObject& rect(const std::string& name, cs::Vec2 anchorMin, cs::Vec2 anchorMax, cs::Vec2 offsetMin,
                          cs::Vec2 offsetMax, cs::SceneObject* parent = nullptr) {
        cs::SceneObject& o = (parent ? *parent : *canvasObject).addChild(name);
        auto& r = o.add<cs::UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.offsetMin = offsetMin;
        r.offsetMax = offsetMax;
        return o;
    }
    cs::Vec4 laidOut(cs::SceneObject& o, cs::Vec2 screen) {
        ui->setScreenSize(screen);
        ui->layoutNow(*engine);
        return o.get<cs::UiRect>()->screenRect();
    }

    cs::UiSystem* ui = nullptr;
    cs::SceneObject* canvasObject = nullptr;
    cs::Canvas* canvas = nullptr;
};

}  // namespace ui_test
