/*
 * Reads UI settings from the scene and turns pointer input into button clicks. Click bindings are
 * checked against real handlers as they are read, then kept as a target plus component and method
 * names, which click looks up again each time. A press goes through pointerDown and pointerUp,
 * linked by pressed_; tap runs both in one call.
 */
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

namespace cs {

void Canvas::declare(Fields& f) {
    f.field("order", order);
    f.field("referenceSize", referenceSize);
}

void UiRect::declare(Fields& f) {
    f.field("anchorMin", anchorMin);
    f.field("anchorMax", anchorMax);
    f.field("offsetMin", offsetMin);
    f.field("offsetMax", offsetMax);
}

void Image::declare(Fields& f) {
    f.field("color", color);
    f.field("texture", texture);
    f.field("cornerRadius", cornerRadius);
}

void Label::declare(Fields& f) {
    f.field("text", text_);
    f.field("color", color);
    f.field("fontSize", fontSize);
    f.field("align", align);
    f.field("bold", bold);
}

namespace {
std::string readBinding(const Json& j, FieldContext& ctx, ButtonBinding& b) {
    if (!j.is_object()) return "a click binding must be {\"target\", \"component\", \"method\", \"arg\"}";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
            return "unknown key '" + it.key() + "' in a click binding";
    if (!j.contains("target") || !j["target"].is_string()) return "a click binding needs a \"target\" object path";
    if (!j.contains("method") || !j["method"].is_string()) return "a click binding needs a \"method\"";
    std::string error;
    // The context resolves the path and fills error when it finds no object.
    b.target = ctx.resolveObject(j["target"].get<std::string>(), error);
    if (!b.target) return error;
    b.component = j.value("component", std::string());
    b.method = j["method"].get<std::string>();
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        // Only whole numbers and texts are taken: 3 and "3" become different kinds of argument,
        // and 1.5 is refused.
        if (a.is_number_integer()) b.arg = HandlerArg::of(a.get<int>());
        else if (a.is_string()) b.arg = HandlerArg::of(a.get<std::string>());
        else return "a click argument must be an integer or a text";
    }
    // Check the handler exists now, so a typo is refused with the scene.
    Component* target = nullptr;
    // Without a component name, the first component that has the handler wins.
    for (const auto& c : b.target->components())
        if (b.component.empty() || c->typeName() == b.component)
            if (c->fields().findHandler(b.method)) { target = c.get(); break; }
    if (!target)
        return "object '" + b.target->path() + "' has no handler '" + b.method + "'" +
               (b.component.empty() ? "" : " on " + b.component);
    // click looks components up by type name, so the one found here has to be written back.
    if (b.component.empty()) b.component = target->typeName();
    return {};
}
}  // namespace

void Button::declare(Fields& f) {
    f.field("interactable", interactable_);
    f.field("cancel", cancel);
    f.custom(
        "onClick",
        [this](const Json& j, FieldContext& ctx) -> std::string {
            if (!j.is_array()) return "expected an array of click bindings";
            std::vector<ButtonBinding> bindings(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                std::string error = readBinding(j[i], ctx, bindings[i]);
                if (!error.empty()) return detail::indexedError(i, error);
            }
            // Reached only when every binding is valid; one bad entry leaves the old list in
            // place.
            onClick = std::move(bindings);
            return {};
        },
        [this](const ObjectDescriber&, int) {
            Json out = Json::array();
            for (const auto& b : onClick)
                out.push_back({{"target", b.target ? b.target->path() : ""}, {"component", b.component}, {"method", b.method}});
            return out;
        });
}

void Button::pointerDown() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    // pointerUp ignores a release unless this was set, so a press refused here can't end in a
    // click.
    pressed_ = true;
    // Indexed, with the size read again on each pass, because a hook may change the component list
    // while it is being walked.
    for (std::size_t i = 0; i < object().components().size(); ++i) object().components()[i]->onPointerDown();
}

void Button::pointerUp(bool releasedInside) {
    if (!pressed_) return;
    // Cleared before the hooks run, so a hook that calls pointerUp again gets nothing.
    pressed_ = false;
    for (std::size_t i = 0; i < object().components().size(); ++i) object().components()[i]->onPointerUp();
    // Checked again because the button may have been switched off since the press. The hooks above
    // run even then, so each component sees its press end.
    if (releasedInside && interactable_ && isActiveAndEnabled()) click();
}

void Button::click() {
    // Copy: a handler may load a scene or change the bindings.
    const auto bindings = onClick;
    for (const auto& b : bindings) {
        if (!b.target) continue;
        // Looked up at click time, so a component removed since loading leads to a warning and the
        // remaining bindings still run.
        Component* c = b.target->getByTypeName(b.component);
        if (!c || !c->callHandler(b.method, b.arg))
            logWarning("button '" + object().path() + "': no handler '" + b.method + "' on " + b.component);
    }
}

// Returns whether the button could be pressed, not whether a handler ran.
bool Button::tap() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    pointerDown();
    pointerUp(true);
    return true;
}

}  // namespace cs
