// Scene data, lifecycle and scene-load behaviour of the runtime.
#include <algorithm>

#include "engine/loader/SceneLoader.h"
#include "platform/Audio.h"
#include "platform/Fields.h"
#include "support/EngineFixture.h"
#include "test_components.h"

using cs::test::EngineFixture;

namespace {

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        // The journal is a function-local static that outlives each test. Without clearing it, an
        // "a:awake" left by an earlier test would satisfy logged() here.
        Journal::lines().clear();
        addTestComponents(cs::ComponentRegistry::process());
        startEngine("engine");
    }
    // Looks for a whole entry anywhere in the journal. It says nothing about order or about how
    // often the entry was added.
    bool logged(const std::string& entry) const {
        const auto& l = Journal::lines();
        return std::find(l.begin(), l.end(), entry) != l.end();
    }
    // Null stands for both a missing object and an object that carries no Recorder.
    Recorder* recorder(const std::string& path) {
        cs::SceneObject* o = engine->find(path);
        return o ? o->get<Recorder>() : nullptr;
    }
};

TEST_F(SceneTest, FieldsAndReferencesComeFromSceneData) {
    load("Basic");
    Recorder* a = recorder("World/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->number, 7);
    EXPECT_FLOAT_EQ(a->ratio, 0.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->text, "hi");
    // Compares pointers: the path in the scene data must have become the live object itself, even
    // though that object sits under a hidden parent.
    EXPECT_EQ(a->target, engine->find("World/Hidden/H"));
    // Has to stop the test on failure, since the next line indexes element 1.
    ASSERT_EQ(a->targets.size(), 2u);
    EXPECT_EQ(a->targets[1], engine->find("World/Hidden"));
}

TEST_F(SceneTest, PrefabsMergeAndResolveRelativeReferences) {
    load("Basic");
    Recorder* lamp1 = recorder("Lamp1");
    Recorder* lamp2 = recorder("Lamp2");
    ASSERT_NE(lamp1, nullptr);
    ASSERT_NE(lamp2, nullptr);
    EXPECT_EQ(engine->find("Lamp1")->tag(), "lamp");
    // "./Bulb" points into its own instance, not the other one.
    EXPECT_EQ(lamp1->target, engine->find("Lamp1/Bulb"));
    EXPECT_EQ(lamp2->target, engine->find("Lamp2/Bulb"));
    // The reference also works upwards, from the child to the root of its own instance.
    EXPECT_EQ(recorder("Lamp2/Bulb")->target, engine->find("Lamp2"));
    // The patch changed only the second instance's bulb.
    EXPECT_EQ(recorder("Lamp1/Bulb")->id, "bulb");
    EXPECT_EQ(recorder("Lamp2/Bulb")->id, "bulb2");
    EXPECT_NEAR(engine->find("Lamp2/Bulb")->position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(engine->find("Lamp2/Bulb")->position().y, 2.0f, 1e-5f);
}

TEST_F(SceneTest, HiddenObjectsWakeOnlyWhenShown) {
    load("Basic");
    // Awake has already run when the load returns, before the test asks for a frame. H sits under
    // a hidden parent and has not been woken.
    EXPECT_TRUE(logged("a:awake"));
    EXPECT_FALSE(logged("h:awake"));
    frames(1);
    EXPECT_TRUE(logged("a:start"));
    // The frame that calls start also gives the first update, so the count is 1 and not 0.
    EXPECT_EQ(recorder("World/A")->updates, 1);

    // Showing the parent runs H's awake and enable inside this call. Its start waits for the next
    // frame, which also brings its first update.
    engine->find("World/Hidden")->setActive(true);
    EXPECT_TRUE(logged("h:awake"));
    EXPECT_TRUE(logged("h:enable"));
    EXPECT_FALSE(logged("h:start"));
    frames(1);
    EXPECT_TRUE(logged("h:start"));
    EXPECT_EQ(recorder("World/Hidden/H")->updates, 1);

    // Hiding an object two levels up reaches H at once, and the following frame leaves its update
    // count at 1.
    engine->find("World")->setActive(false);
    EXPECT_TRUE(logged("h:disable"));
    frames(1);
    EXPECT_EQ(recorder("World/Hidden/H")->updates, 1);
}

TEST_F(SceneTest, RemovalHappensAtTheEndOfTheFrame) {
    load("Basic");
    frames(1);
    // The pointer is good for the rest of this frame. Once the next frame has run it must not be
    // followed, so the test looks the path up again.
    cs::SceneObject* a = engine->find("World/A");
    a->destroy();
    EXPECT_EQ(engine->find("World/A"), a);  // still there this frame
    frames(1);
    EXPECT_EQ(engine->find("World/A"), nullptr);
    EXPECT_TRUE(logged("a:destroy"));
}

TEST_F(SceneTest, LoadingASceneEndsTheOldOneAndKeepsSurvivors) {
    load("Basic");
    frames(1);
    Recorder* a = recorder("World/A");
    // Gives the old scene a running sequence, so that the zero count after the load shows the load
    // ended it.
    a->startSequence("ticker");
    cs::SceneObject* music = engine->find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->survivesLoads());
    EXPECT_EQ(engine->scheduler().liveSequences(), 1u);

    // Only asks for the load. The old scene is still there until the frame below has run.
    engine->loadScene("Second");
    frames(1);  // the load takes effect at the end of this frame
    EXPECT_EQ(engine->sceneName(), "Second");
    EXPECT_TRUE(logged("a:destroy"));
    EXPECT_EQ(engine->find("World"), nullptr);
    EXPECT_EQ(engine->scheduler().liveSequences(), 0u);

    // The first music object lives on; the new scene's copy removed itself
    // and is already out of reach of tag lookups.
    const auto tagged = engine->findAllWithTag("bgmusic");
    ASSERT_EQ(tagged.size(), 1u);
    // The same address as before the load, so this is the first music object and not an equal one
    // from the new scene.
    EXPECT_EQ(tagged[0], music);
    EXPECT_TRUE(music->get<cs::AudioSource>()->isPlaying());
    // Removed objects leave at the end of a frame, so one more frame runs before all objects are
    // counted. Each name match adds 1 to the sum.
    frames(1);
    int musicObjects = 0;
    engine->forEachObject([&](cs::SceneObject& o) { musicObjects += o.name() == "Music"; });
    EXPECT_EQ(musicObjects, 1);
    EXPECT_NE(recorder("S"), nullptr);
}

TEST_F(SceneTest, ClassWideValuesOutliveScenes) {
    // Set before any load: building the Recorders of two scenes must not put this static back to
    // its starting value.
    Recorder::sharedCount = 5;
    load("Basic");
    load("Second");
    EXPECT_EQ(Recorder::sharedCount, 5);
}

TEST_F(SceneTest, ABrokenSceneIsRefusedAndTheGameStaysWhereItWas) {
    load("Basic");
    engine->loadScene("Broken");
    // The refusal shows only once the frame has run, and it is reported through lastLoadError()
    // because loadScene() was just a request.
    frames(1);
    EXPECT_EQ(engine->sceneName(), "Basic");
    EXPECT_NE(recorder("World/A"), nullptr);
    const std::string& error = engine->lastLoadError();
    EXPECT_NE(error.find("assets/scenes/Broken.json"), std::string::npos) << error;
    // The message has to lead from the file to the object's path and then to the field, so a
    // scene's writer can find the spot.
    EXPECT_NE(error.find("Panel/Label"), std::string::npos) << error;
    EXPECT_NE(error.find("'number'"), std::string::npos) << error;
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    load("Basic");
    EXPECT_FALSE(engine->sceneExists("Nowhere"));
    // A name holding path steps is refused rather than followed as a path.
    EXPECT_FALSE(engine->sceneExists("../engine/scenes/Basic"));
    engine->loadScene("Nowhere");
    frames(1);
    EXPECT_EQ(engine->sceneName(), "Basic");
}

TEST_F(SceneTest, HandlersAreCalledByName) {
    load("Basic");
    Recorder* a = recorder("World/A");
    // The names are those given in Recorder::declare, not looked up from the C++ methods. An
    // unknown name returns false, and the 4 arrives at pingInt as an int, giving "a:ping 4".
    EXPECT_TRUE(a->callHandler("ping"));
    EXPECT_TRUE(a->callHandler("pingInt", cs::HandlerArg::of(4)));
    EXPECT_FALSE(a->callHandler("nothing"));
    EXPECT_TRUE(logged("a:ping"));
    EXPECT_TRUE(logged("a:ping 4"));
}

// Generated files carry a note at their root saying where they come from;
// the note is about the file, so it must neither fail the load nor travel
// into the objects built from a prefab.
TEST_F(SceneTest, GeneratorNoteIsAcceptedAtTheRootOfSceneAndPrefab) {
    // Uses a loader directly so the scene can come from a string, while the prefab it names is
    // still read from the asset folder.
    cs::SceneLoader loader(engine->assetDir(), engine->graph());
    std::string error;
    auto scene = loader.loadFromText(
        R"({"generated": "from a source", "objects": [{"name": "S", "prefab": "prefabs/stamped"}]})",
        "assets/scenes/T.json", error);
    ASSERT_TRUE(scene.has_value()) << error;
    ASSERT_EQ(scene->roots.size(), 1u);
    // The scene text sets no tag, so this value can only have come through the prefab.
    EXPECT_EQ(scene->roots[0]->tag(), "stamped");
}

// A scene text that must be refused, with the pieces its message must contain in any order.
struct BrokenCase {
    const char* label;
    const char* text;
    std::vector<const char*> mentions;
};

class BrokenSceneTest : public SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, MessageNamesFileObjectAndField) {
    const BrokenCase& c = GetParam();
    cs::SceneLoader loader(engine->assetDir(), engine->graph());
    std::string error;
    // The text comes from the case, and the path passed beside it must reappear in the message.
    auto scene = loader.loadFromText(c.text, "assets/scenes/T.json", error);
    EXPECT_FALSE(scene.has_value());
    EXPECT_NE(error.find("assets/scenes/T.json"), std::string::npos) << error;
    for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "missing '" << m << "' in: " << error;
}

// Each text breaks one thing, so the message can be pinned to it. In "danglingInArray" the entry
// "A" resolves to the object itself, so the complaint must name index [1] and 'Z'.
// "generatorNoteOnAnObject" uses the key that is accepted at a file's root, and "badClickBinding"
// has a target that exists but no such handler on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"badJson", R"({"objects": [ {"name": "A", } )", {"bad JSON"}},
        BrokenCase{"unknownComponent", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                   {"A/B", "unknown component 'Nope'"}},
        BrokenCase{"unknownField", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "numbr": 3}]}]})",
                   {"object 'A'", "Recorder", "unknown field 'numbr'"}},
        BrokenCase{"wrongType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "flag": 1}]}]})",
                   {"object 'A'", "field 'flag'", "boolean"}},
        BrokenCase{"danglingReference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": "A/Ghost"}]}]})",
                   {"field 'target'", "A/Ghost"}},
        BrokenCase{"danglingInArray", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "targets": ["A", "Z"]}]}]})",
                   {"field 'targets'", "[1]", "'Z'"}},
        BrokenCase{"missingPrefab", R"({"objects": [{"name": "A", "prefab": "prefabs/none"}]})", {"object 'A'", "prefabs/none"}},
        BrokenCase{"unknownObjectKey", R"({"objects": [{"name": "A", "colour": [1,0,0]}]})", {"object 'A'", "'colour'"}},
        BrokenCase{"generatorNoteOnAnObject", R"({"objects": [{"name": "A", "generated": "x"}]})", {"object 'A'", "'generated'"}},
        BrokenCase{"settingsNotNumbers", R"({"settings": {"ambientColor": ["dark", 0, 0]}})", {"settings", "'ambientColor'"}},
        BrokenCase{"settingsUnknownMode", R"({"settings": {"ambientMode": "moody"}})", {"settings", "'ambientMode'"}},
        BrokenCase{"settingsUnknownSky", R"({"settings": {"sky": "Nope"}})", {"settings", "'sky'", "Nope"}},
        BrokenCase{"badClickBinding", R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [{"target": "B", "method": "go"}]}]}]})",
                   {"object 'B'", "field 'onClick'", "no handler 'go'"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
