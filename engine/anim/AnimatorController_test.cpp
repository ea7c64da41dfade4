/*
 * Checks how JSON text becomes an AnimatorController and how bad text is turned down. One long
 * document exercises the fields and their defaults, then a table of small broken documents goes
 * through FromJsonText, which throws a JsonParseError holding the path of the offending member and
 * the problem. The later tests build an EngineHarness to capture log output, and those that go
 * through Load first add a resource or register an asset. The two entry points differ on failure:
 * FromJsonText throws, whereas Load returns null and leaves a log message.
 */
#include "engine/anim/AnimatorController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

using ::testing::HasSubstr;

// The document leaves out some members on purpose, so defaults are tested beside given values: the
// first layer has no name, state "b" has no length and the second layer has no defaultState. Other
// members are written in an awkward order, with the later event first and a transition to "b"
// ahead of the state it refers to.
TEST(AnimatorControllerTest, ReadsTheWholeFormat) {
    auto c = AnimatorController::FromJsonText(R"({
      "parameters": [
        {"name": "go", "type": "Trigger"},
        {"name": "on", "type": "Bool", "default": true},
        {"name": "n", "type": "Int", "default": -3},
        {"name": "f", "type": "Float", "default": 2.5}
      ],
      "layers": [{
        "defaultState": "b",
        "states": [
          {"name": "a", "length": 2, "loop": true, "speed": 0.5,
           "events": [{"time": 1.5, "function": "Late"}, {"time": 0.5, "function": "Early", "string": "s", "int": 4, "float": 0.25}],
           "transitions": [{"to": "b", "exitTime": 0.75, "conditions": [{"parameter": "n", "mode": "NotEqual", "threshold": 2}]}]},
          {"name": "b"}
        ],
        "anyStateTransitions": [{"to": "a", "canTransitionToSelf": true, "conditions": [{"parameter": "go", "mode": "If"}]}]
      }, {"name": "Upper", "states": [{"name": "x"}]}]
    })");
    // ASSERT rather than EXPECT, because the indexing that follows would read out of bounds if
    // fewer parameters had been loaded.
    ASSERT_EQ(c->parameters().size(), 4u);
    EXPECT_EQ(c->parameters()[1].type, AnimatorControllerParameterType::Bool);
    EXPECT_TRUE(c->parameters()[1].defaultBool);
    EXPECT_EQ(c->parameters()[2].defaultInt, -3);
    EXPECT_FLOAT_EQ(c->parameters()[3].defaultFloat, 2.5f);
    // Lookups go by name hash and give an index into parameters(), here 3 for the fourth entry. An
    // unknown name gives -1, so a caller has to test the result before indexing with it.
    EXPECT_EQ(c->FindParameter(Animator::StringToHash("f")), 3);
    EXPECT_EQ(c->FindParameter(Animator::StringToHash("missing")), -1);

    ASSERT_EQ(c->layers().size(), 2u);
    const auto& base = c->layers()[0];
    EXPECT_EQ(base.name, "Base Layer");
    // The default state is given by name and kept as an index: "b" is the second state, hence 1.
    EXPECT_EQ(base.defaultState, 1);
    const auto& a = base.states[0];
    // The path is built from the defaulted layer name, so a state in an unnamed layer is still
    // reached as "Base Layer.a".
    EXPECT_EQ(a.fullPath, "Base Layer.a");
    EXPECT_EQ(a.fullPathHash, Animator::StringToHash("Base Layer.a"));
    EXPECT_FLOAT_EQ(a.length, 2);
    EXPECT_TRUE(a.loop);
    EXPECT_FLOAT_EQ(a.speed, 0.5f);
    ASSERT_EQ(a.events.size(), 2u);
    EXPECT_EQ(a.events[0].functionName, "Early") << "events are kept in time order";
    EXPECT_EQ(a.events[0].stringParameter, "s");
    EXPECT_EQ(a.events[0].intParameter, 4);
    EXPECT_FLOAT_EQ(a.events[0].floatParameter, 0.25f);
    ASSERT_EQ(a.transitions.size(), 1u);
    // "b" comes after "a" in the text, so destinations can refer forward; the name has become
    // index 1.
    EXPECT_EQ(a.transitions[0].destination, 1);
    // exitTime is optional and is dereferenced here; a transition may instead rely on its
    // conditions alone.
    EXPECT_FLOAT_EQ(*a.transitions[0].exitTime, 0.75f);
    EXPECT_EQ(a.transitions[0].conditions[0].mode, AnimatorConditionMode::NotEqual);
    EXPECT_EQ(a.transitions[0].conditions[0].threshold, 2);
    EXPECT_FLOAT_EQ(base.states[1].length, 1) << "length defaults to one second";
    EXPECT_TRUE(base.anyStateTransitions[0].canTransitionToSelf);
    // FindState takes the hash of the short name or of the full path, and both lead to the same
    // index.
    EXPECT_EQ(base.FindState(Animator::StringToHash("b")), 1);
    EXPECT_EQ(base.FindState(Animator::StringToHash("Base Layer.b")), 1);
    EXPECT_EQ(c->layers()[1].name, "Upper");
    EXPECT_EQ(c->FindLayer("Upper"), 1);
    EXPECT_EQ(c->layers()[1].defaultState, 0) << "the first state when none is named";
}

// One broken document and the error expected from it. The strings are literals, so the plain
// pointers stay valid for the whole run and the struct is cheap to copy into the parameter list.
struct BadCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores, as GoogleTest demands.
    const char* label;
    const char* json;
    // Compared in full, with member names joined by dots and list positions in brackets from 0. It
    // is empty when the document as a whole is at fault.
    const char* path;
    // Only a part of the message, so the wording around it can change without breaking the case.
    const char* problem;
};

class AnimatorControllerErrorTest : public ::testing::TestWithParam<BadCase> {};

// A document that loads is a failure too: FAIL ends the test before the catch block is reached.
// Only JsonParseError is caught, so any other exception type escapes to GoogleTest and fails the
// case.
TEST_P(AnimatorControllerErrorTest, NamesTheMemberAndTheProblem) {
    const BadCase& c = GetParam();
    try {
        AnimatorController::FromJsonText(c.json);
        FAIL() << "loaded";
    } catch (const JsonParseError& e) {
        EXPECT_EQ(e.path(), c.path);
        EXPECT_THAT(e.problem(), HasSubstr(c.problem));
    }
}

// Wraps a list of states in a document with one unnamed layer and the parameters t (Trigger), b
// (Bool) and i (Int), so a case need only spell out its states. It works by joining adjacent
// string literals, so the body must be a literal and not a variable. Two states separated by a
// comma inside one raw literal still count as a single macro argument.
#define STATES(body)                                                                                                                                  \
    R"({"parameters": [{"name": "t", "type": "Trigger"}, {"name": "b", "type": "Bool"}, {"name": "i", "type": "Int"}], "layers": [{"states": [)" body \
    "]}]}"

// Apart from the rule it breaks, a case should be valid, or another error could be reported first.
// UnknownDestination therefore has an exitTime, so that its transition does not also lack a reason
// to fire. For duplicates the path names the second entry, such as states[1].name.
// EventAfterClipEnd puts an event at 0.75 in a clip of length 0.5; an event exactly at the end is
// accepted, as the popup controller in the animator tests relies on. The lambda at the end turns
// labels into test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrorTest,
    ::testing::Values(
        BadCase{"NotAnObject", "[1]", "", "a JSON object"},
        BadCase{"NoLayers", R"({"layers": []})", "layers", "at least one layer"},
        BadCase{"NoStates", R"({"layers": [{"states": []}]})", "layers[0].states", "at least one state"},
        BadCase{"StateWithoutName", STATES(R"({"length": 1})"), "layers[0].states[0].name", "needs a name"},
        BadCase{"DuplicateState", STATES(R"({"name": "a"}, {"name": "a"})"), "layers[0].states[1].name",
                "a second state named \"a\""},
        BadCase{"ZeroLength", STATES(R"({"name": "a", "length": 0})"), "layers[0].states[0].length",
                "above 0"},
        BadCase{"NegativeSpeed", STATES(R"({"name": "a", "speed": -1})"), "layers[0].states[0].speed",
                "0 or more"},
        BadCase{"WrongJsonType", STATES(R"({"name": "a", "length": "long"})"), "layers[0].states[0].length",
                "expected"},
        BadCase{"UnknownDestination",
                STATES(R"({"name": "a", "transitions": [{"to": "nowhere", "exitTime": 1}]})"),
                "layers[0].states[0].transitions[0].to", "no state \"nowhere\" in layer \"Base Layer\""},
        BadCase{"NeitherConditionsNorExitTime", STATES(R"({"name": "a", "transitions": [{"to": "a"}]})"),
                "layers[0].states[0].transitions[0]", "conditions or an exit time"},
        BadCase{
            "UnknownParameter",
            STATES(
                R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "zz", "mode": "If"}]}]})"),
            "layers[0].states[0].transitions[0].conditions[0].parameter", "no parameter \"zz\""},
        BadCase{
            "UnknownMode",
            STATES(
                R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "t", "mode": "When"}]}]})"),
            "layers[0].states[0].transitions[0].conditions[0].mode", "unknown condition mode \"When\""},
        BadCase{
            "ModeDoesNotFitType",
            STATES(
                R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "b", "mode": "Greater"}]}]})"),
            "layers[0].states[0].transitions[0].conditions[0].mode",
            "does not test the Bool parameter \"b\""},
        BadCase{
            "TriggerIfNot",
            STATES(
                R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "t", "mode": "IfNot"}]}]})"),
            "layers[0].states[0].transitions[0].conditions[0].mode", "(If)"},
        BadCase{
            "FractionalIntThreshold",
            STATES(
                R"({"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "i", "mode": "Equals", "threshold": 1.5}]}]})"),
            "layers[0].states[0].transitions[0].conditions[0].threshold", "whole numbers"},
        BadCase{"NegativeExitTime",
                STATES(R"({"name": "a", "transitions": [{"to": "a", "exitTime": -0.5}]})"),
                "layers[0].states[0].transitions[0].exitTime", "0 or more"},
        BadCase{"EventAfterClipEnd",
                STATES(R"({"name": "a", "length": 0.5, "events": [{"time": 0.75, "function": "F"}]})"),
                "layers[0].states[0].events[0].time", "within its clip"},
        BadCase{"EventWithoutFunction", STATES(R"({"name": "a", "events": [{"time": 0}]})"),
                "layers[0].states[0].events[0].function", "function name"},
        BadCase{"EventWithoutTime", STATES(R"({"name": "a", "events": [{"function": "F"}]})"),
                "layers[0].states[0].events[0].time", "needs a time"},
        BadCase{"BadBehaviour", STATES(R"({"name": "a", "behaviours": [3]})"),
                "layers[0].states[0].behaviours[0]", "type name"},
        BadCase{"UnknownDefaultState", R"({"layers": [{"defaultState": "z", "states": [{"name": "a"}]}]})",
                "layers[0].defaultState", "no state \"z\""},
        BadCase{
            "DuplicateLayer",
            R"({"layers": [{"name": "L", "states": [{"name": "a"}]}, {"name": "L", "states": [{"name": "a"}]}]})",
            "layers[1].name", "a second layer named \"L\""},
        BadCase{
            "AnyStateWithExitTime",
            R"({"layers": [{"states": [{"name": "a"}], "anyStateTransitions": [{"to": "a", "exitTime": 1}]}]})",
            "layers[0].anyStateTransitions[0].exitTime", "no exit time"},
        BadCase{"AnyStateWithoutCondition",
                R"({"layers": [{"states": [{"name": "a"}], "anyStateTransitions": [{"to": "a"}]}]})",
                "layers[0].anyStateTransitions[0]", "at least one condition"},
        BadCase{
            "UnknownParameterType",
            R"({"parameters": [{"name": "p", "type": "Vector"}], "layers": [{"states": [{"name": "a"}]}]})",
            "parameters[0].type", "unknown parameter type \"Vector\""},
        BadCase{
            "DuplicateParameter",
            R"({"parameters": [{"name": "p", "type": "Bool"}, {"name": "p", "type": "Int"}], "layers": [{"states": [{"name": "a"}]}]})",
            "parameters[1].name", "a second parameter named \"p\""},
        BadCase{
            "BoolDefaultNotBool",
            R"({"parameters": [{"name": "p", "type": "Bool", "default": 1}], "layers": [{"states": [{"name": "a"}]}]})",
            "parameters[0].default", "true or false"},
        BadCase{
            "IntDefaultFraction",
            R"({"parameters": [{"name": "p", "type": "Int", "default": 0.5}], "layers": [{"states": [{"name": "a"}]}]})",
            "parameters[0].default", "whole number"},
        BadCase{
            "TriggerDefault",
            R"({"parameters": [{"name": "p", "type": "Trigger", "default": true}], "layers": [{"states": [{"name": "a"}]}]})",
            "parameters[0].default", "no default"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

#undef STATES

// A duration is accepted but not honoured as a blend: the controller still loads, and the warning
// says that transitions happen at once. The harness is there to capture that warning, and the text
// must hold the transition's path so that the author of the JSON can find it.
TEST(AnimatorControllerTest, ANonZeroDurationLoadsWithAWarning) {
    EngineHarness h;
    auto c = AnimatorController::FromJsonText(
        R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "exitTime": 1, "duration": 0.25}]}]}]})");
    ASSERT_NE(c, nullptr);
    const auto warnings = h.log.Texts(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("layers[0].states[0].transitions[0]"));
    EXPECT_THAT(warnings[0], HasSubstr("happen at once"));
}

// The resource is stored with its extension and loaded without it, and the asset's name is the
// last part of the path. Both ways of loading must give the same pointer, which shows that they
// share one cache. This document carries a "$type", unlike those passed straight to FromJsonText.
TEST(AnimatorControllerTest, LoadsOnceThroughTheAssetDatabase) {
    EngineHarness h;
    h.resources->Add("Animators/Door.json",
                     R"({"$type": "AnimatorController", "layers": [{"states": [{"name": "shut"}]}]})");
    auto first = AnimatorController::Load("Animators/Door");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Door");
    EXPECT_EQ(AnimatorController::Load("Animators/Door"), first) << "one object per path";
    EXPECT_EQ(AssetDatabase::Shared().Load<AnimatorController>("Animators/Door"), first);
}

// The transition leads to "b", which the layer does not have. Load must not let the parse error
// escape; it logs a single error that joins the asset path with the member path and the problem.
TEST(AnimatorControllerTest, ABrokenFileGivesNullAndAnErrorNamingTheFileAndTheProblem) {
    EngineHarness h;
    h.resources->Add(
        "Animators/Broken.json",
        R"({"$type": "AnimatorController", "layers": [{"states": [{"name": "a", "transitions": [{"to": "b", "exitTime": 1}]}]}]})");
    EXPECT_EQ(AnimatorController::Load("Animators/Broken"), nullptr);
    const auto errors = h.log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Animators/Broken"));
    EXPECT_THAT(errors[0], HasSubstr("layers[0].states[0].transitions[0].to"));
    EXPECT_THAT(errors[0], HasSubstr("no state \"b\""));
    // A file that is not there is a milder case: null again, but with a warning. The count of one
    // also shows that the broken file above added no warning of its own.
    EXPECT_EQ(AnimatorController::Load("Animators/Missing"), nullptr);
    EXPECT_EQ(h.log.Texts(LogType::Warning).size(), 1u);
}

// The path is taken by a plain Object, so the lookup succeeds but the type does not match. The
// result is null with one logged error, not a pointer of the wrong type.
TEST(AnimatorControllerTest, AnotherKindOfAssetIsNotAController) {
    EngineHarness h;
    AssetDatabase::Shared().Register("Animators/NotOne", std::make_shared<Object>("x"));
    EXPECT_EQ(AnimatorController::Load("Animators/NotOne"), nullptr);
    EXPECT_EQ(h.log.Texts(LogType::Error).size(), 1u);
}

}  // namespace
}  // namespace Tovu::Engine
