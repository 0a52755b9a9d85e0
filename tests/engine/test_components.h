#pragma once
// Small components that record what the runtime does to them.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

struct Journal {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void add(const std::string& s) { lines().push_back(s); }
};

class Recorder : public cs::Component {
public:
    Recorder() { ++made; }
    void declare(cs::Fields& f) override;
    void awake() override { Journal::add(id + ":awake"); }
    void onEnable() override { Journal::add(id + ":enable"); }
    void onDisable() override { Journal::add(id + ":disable"); }
    void start() override { Journal::add(id + ":start"); }
    void update() override { ++updates; }
    void onDestroy() override { Journal::add(id + ":destroy"); }
    void ping() { Journal::add(id + ":ping"); }
    void pingInt(int v) { Journal::add(id + ":ping " + std::to_string(v)); }
    cs::Sequence ticker();

    std::string id = "?";
    int updates = 0;
    int number = 0;
    float ratio = 0.0f;
    bool flag = false;
    std::string text;
    cs::SceneObject* target = nullptr;
    std::vector<cs::SceneObject*> targets;
    static int sharedCount;
    static int made;  // every one ever constructed, stand-ins of a check included
};

// Counts seconds in a sequence: one tick per wait of `period`.
class Ticker : public cs::Component {
public:
    void declare(cs::Fields& f) override;
    void start() override;
    cs::Sequence run();
    double period = 1.0;
    int ticks = 0;
    int invoked = 0;
    void bump() { ++invoked; }
};

// The test scenes name these types; fixtures add them before loading one.
void addTestComponents(cs::ComponentRegistry& registry);
