// Skimming a JSON text without parsing it: the members it finds, the values
// it counts (the same as a parse of the text holds) and the stated names of
// a listed array's objects; text it cannot follow gives nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loader/JsonSkim.h"
#include "engine/loader/PrefabLibrary.h"

namespace {

struct CountCase {
    const char* label;
    const char* text;
};

class SkimCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(SkimCountTest, CountsWhatAParseHolds) {
    const std::string text = GetParam().text;
    const auto members = cs::skimObject(text, "children");
    ASSERT_TRUE(members);
    const nlohmann::json parsed = nlohmann::json::parse(text);
    std::size_t values = 1;
    for (const auto& m : *members) {
        values += m.value.values;
        // Each member's span is its value's own text.
        EXPECT_EQ(nlohmann::json::parse(text.substr(m.value.begin, m.value.end - m.value.begin)), parsed.at(m.key)) << m.key;
    }
    EXPECT_EQ(values, cs::countValues(parsed));
    EXPECT_EQ(members->size(), parsed.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SkimCountTest,
    ::testing::Values(CountCase{"Empty", "{}"},
                      CountCase{"Scalars", R"( {"a": 1, "b": -2.5e-3, "c": true, "d": false, "e": null, "f": "x"} )"},
                      CountCase{"Nested", R"({"a": [1, [2, 3], {"b": {"c": []}}], "d": {}})"},
                      CountCase{"EscapedQuotes", R"({"a": "say \"hi\"", "b": "ends in a slash \\", "c": "\\\"", "d": "\u00e9"})"},
                      CountCase{"BracketsInText", R"({"a": "{[}]", "children": [{"name": "x]"}, "}"]})"},
                      CountCase{"Whitespace", "{\n\t\"a\" :\r\n [ 1 ,\n 2 ] \n}\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SkimTest, NotesTheListedArraysElementsAndTheirStatedNames) {
    const std::string text = R"({"name": "L", "children": [{"name": "A", "position": [1, 2, 3]},
        {"prefab": "p"}, {"name": "esc\"aped"}, {"name": 5}, 7, {"children": [{"name": "Deep"}]}]})";
    const auto members = cs::skimObject(text, "children");
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 2u);
    const auto& children = members->at(1);
    ASSERT_EQ(children.key, "children");
    ASSERT_TRUE(children.elements);
    const auto& elements = *children.elements;
    ASSERT_EQ(elements.size(), 6u);
    // Only a plain text stated on the element itself is a name.
    const std::vector<std::optional<std::string>> names{"A", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i].name, names[i]) << i;
        const auto parsed = nlohmann::json::parse(text.substr(elements[i].begin, elements[i].end - elements[i].begin));
        EXPECT_EQ(elements[i].values, cs::countValues(parsed)) << i;
    }
    EXPECT_FALSE(members->at(0).elements);
}

TEST(SkimTest, GivesNothingForTextItCannotFollow) {
    for (const char* text : {"", "[]", "{", R"({"a": 1,})", R"({"a" 1})", R"({"a": [1, 2})", R"({"a": "open})",
                             R"({"a": 1} x)", R"({"k\"ey": 1})", R"({"a": })", R"({"a": {"b": [}]}})"})
        EXPECT_FALSE(cs::skimObject(text, "children")) << text;
}

}  // namespace
