/*
 * A registry of callbacks between the subsystems that know the answers and the tools that ask.
 * Facts and actions are looked up by name, while text readers and locators are tried in the order
 * they were added. Nothing is cached: a callback runs at the time of the question, so whatever it
 * captures must outlive its registration.
 */
#include "engine/core/Automation.h"

#include <map>
#include <vector>

namespace eng {

namespace {
struct State {
    std::map<std::string, std::function<Automation::Json()>> facts;
    std::map<std::string, std::function<bool(const Automation::Json&)>> actions;
    std::vector<std::function<std::optional<std::string>(GameObject*)>> texts;
    std::vector<std::function<std::optional<Vec2>(GameObject*)>> locators;
    std::function<std::optional<Vec2>(Vec2)> worldToScreen;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Automation::SetFact(const std::string& name, std::function<Json()> fact) {
    // Setting a name again replaces its earlier callback.
    S().facts[name] = std::move(fact);
}

std::optional<Automation::Json> Automation::Fact(const std::string& name) {
    auto it = S().facts.find(name);
    // A name registered with an empty function counts as absent, since calling it would throw.
    if (it == S().facts.end() || !it->second)
        return std::nullopt;
    return it->second();
}

void Automation::SetAction(const std::string& name, std::function<bool(const Json&)> action) {
    S().actions[name] = std::move(action);
}

bool Automation::Run(const std::string& name, const Json& arg) {
    auto it = S().actions.find(name);
    // Evaluation stops at the first false, so an unknown name or empty function is never called.
    return it != S().actions.end() && it->second && it->second(arg);
}

bool Automation::HasAction(const std::string& name) {
    return S().actions.count(name) > 0;
}

void Automation::AddTextReader(std::function<std::optional<std::string>(GameObject*)> reader) {
    S().texts.push_back(std::move(reader));
}

std::optional<std::string> Automation::TextOf(GameObject* obj) {
    // The test is on the optional, not on the text: a reader that returns an empty string has
    // answered and ends the search.
    for (auto& r : S().texts)
        if (auto t = r(obj))
            return t;
    return std::nullopt;
}

void Automation::AddScreenLocator(std::function<std::optional<Vec2>(GameObject*)> locator) {
    S().locators.push_back(std::move(locator));
}

std::optional<Vec2> Automation::ScreenPointOf(GameObject* obj) {
    for (auto& l : S().locators)
        if (auto p = l(obj))
            return p;
    return std::nullopt;
}

void Automation::SetWorldToScreen(std::function<std::optional<Vec2>(Vec2)> convert) {
    S().worldToScreen = std::move(convert);
}

std::optional<Vec2> Automation::WorldToScreen(Vec2 world) {
    return S().worldToScreen ? S().worldToScreen(world) : std::nullopt;
}

} // namespace eng
