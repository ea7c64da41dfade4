// Golden shapes of the main replies, written from the client's record member lists: every member must be
// present (unless marked "?") with its JSON type, and no member may appear that the shape does not name.
#include "testserver/IsoTime.h"
#include "testserver/ServerTestSupport.h"

#include <fstream>
#include <sstream>

namespace Tovu::TestServer::Testing {
namespace {

// A missing file gives empty text, and parsing with exceptions off turns that or bad JSON into a
// discarded value, which is not an object. The EXPECT then fails and names the fixture.
json LoadFixture(const std::string& name) {
    std::ifstream in(std::string(TOVU_TESTSERVER_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    json fixture = json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(fixture.is_object()) << name;
    return fixture;
}

// Compares a JSON value with a shape that is itself JSON. A string names a type or, with a leading
// $, a stored definition; an array gives the shape of every element by its first entry; an object
// lists the members, where a trailing ? marks one that may be absent.
class ShapeChecker {
public:
    // Splits user-data.json in two: the keys that begin with $ become named definitions, and the
    // rest together become $userData, which other shapes can then refer to.
    ShapeChecker() {
        json user = LoadFixture("user-data.json");
        json userData = json::object();
        for (const auto& [key, shape] : user.items()) {
            if (key.front() == '$') {
                definitions_[key] = shape;
            } else {
                userData[key] = shape;
            }
        }
        definitions_["$userData"] = userData;
    }

    std::vector<std::string> Check(const json& value, const json& shape) {
        // One checker serves several calls in a test, so errors of the previous call must go
        // first.
        errors_.clear();
        Visit(value, shape, "");
        return errors_;
    }

private:
    // Walks value and shape together and adds each mismatch to errors_ with its path, such as
    // .rewards[0].type, then goes on with the siblings so that one run reports them all.
    void Visit(const json& value, const json& shape, const std::string& path) {
        if (shape.is_string()) {
            std::string type = shape;
            if (type.front() == '$') {
                auto it = definitions_.find(type);
                if (it == definitions_.end()) {
                    errors_.push_back(path + ": unknown shape " + type);
                    return;
                }
                Visit(value, it->second, path);
                return;
            }
            // is_number also accepts integers, so 3 passes as integer and as number, but 3.5 only
            // as number. A type name not listed here matches nothing and is reported as an error.
            bool ok = (type == "string" && value.is_string()) ||
                      (type == "integer" && value.is_number_integer()) ||
                      (type == "number" && value.is_number()) || (type == "boolean" && value.is_boolean()) ||
                      (type == "array" && value.is_array()) || (type == "object" && value.is_object()) ||
                      (type == "date" && value.is_string() && value.get<std::string>().back() == 'Z' &&
                       IsoTime::Parse(value.get<std::string>()).has_value());
            if (!ok) {
                errors_.push_back(path + ": expected " + type + ", got " + value.dump().substr(0, 60));
            }
            return;
        }
        if (shape.is_array()) {
            if (!value.is_array()) {
                errors_.push_back(path + ": expected an array");
                return;
            }
            // An empty array passes without its element shape being tried, so tests need replies
            // with filled lists.
            for (std::size_t i = 0; i < value.size(); ++i) {
                Visit(value[i], shape[0], path + "[" + std::to_string(i) + "]");
            }
            return;
        }
        if (!value.is_object()) {
            errors_.push_back(path + ": expected an object");
            return;
        }
        std::set<std::string> declared;
        for (const auto& [key, memberShape] : shape.items()) {
            bool optional = key.back() == '?';
            std::string name = optional ? key.substr(0, key.size() - 1) : key;
            declared.insert(name);
            // A member present with null is not treated as absent: it goes on to Visit and fails
            // its type, even when optional.
            if (!value.contains(name)) {
                if (!optional) {
                    errors_.push_back(path + "." + name + ": missing");
                }
                continue;
            }
            Visit(value[name], memberShape, path + "." + name);
        }
        for (const auto& [key, member] : value.items()) {
            (void)member;
            if (!declared.count(key)) {
                errors_.push_back(path + "." + key + ": not a member of the record");
            }
        }
    }

    std::map<std::string, json> definitions_;
    std::vector<std::string> errors_;
};

class FixturesTest : public ServerTest {
protected:
    void ExpectShape(const json& reply, const std::string& fixture) {
        ExpectShape(reply, LoadFixture(fixture), fixture);
    }
    void ExpectShape(const json& reply, const json& shape, const std::string& fixture) {
        auto errors = checker_.Check(reply, shape);
        std::string all;
        for (const auto& e : errors) {
            all += e + "\n";
        }
        EXPECT_TRUE(errors.empty()) << fixture << ":\n" << all;
    }
    ShapeChecker checker_;
};

TEST_F(FixturesTest, LoginRepliesHaveTheirShape) {
    // Signed in first so that the second login lists a friend; the assertion at the end makes sure
    // that a friend's shape was really checked.
    Session bob = Facebook("fb_1002");
    Session alice = Facebook("fb_1001");
    ExpectShape(Guest().login, "login-reply.json");
    ExpectShape(alice.login, "login-reply.json");
    ASSERT_FALSE(alice.login["friendsData"].empty());
}

TEST_F(FixturesTest, SpinRepliesHaveTheirShape) {
    Session s = Guest();
    for (const char* type : {"none", "gold", "big_gold", "spins", "defense", "challenge"}) {
        ExpectShape(Spin(s, type), "spin-reply.json");
    }
    json attack = Spin(s, "attack");
    ASSERT_TRUE(attack.contains("actionData"));
    ExpectShape(attack, "spin-reply.json");
    EXPECT_TRUE(attack["actionData"].contains("revengeList"));
    // Resets the pending action, so the loot spin starts without one left by the attack spin.
    Debug(s, {{"functionName", "MoveToCovel"}, {"covelId", 1}});
    json loot = Spin(s, "loot");
    ExpectShape(loot, "spin-reply.json");
    EXPECT_TRUE(loot["actionData"].contains("wheel"));
}

// The attack and the loot each follow their own spin, and the /build reply is checked both for an
// ordinary step and for the one that finishes the covel.
TEST_F(FixturesTest, AttackLootAndBuildRepliesHaveTheirShape) {
    Session s = Guest();
    Spin(s, "attack");
    ASSERT_EQ(Post("/attack/change", {{"uid", "bot_1"}}, s.idToken).status, 200);
    auto attack = Post("/attack", {{"type", "house"}}, s.idToken);
    ASSERT_EQ(attack.status, 200) << attack.text;
    ExpectShape(attack.body, "attack-reply.json");

    Spin(s, "loot");
    auto loot = Post("/loot", {}, s.idToken);
    ASSERT_EQ(loot.status, 200);
    ExpectShape(loot.body, "loot-reply.json");

    auto build = Post("/build", {{"type", "house"}}, s.idToken);
    ASSERT_EQ(build.status, 200);
    ExpectShape(build.body, "build-reply.json");
    Debug(s, {{"functionName", "CovelBuildToLastItem"}});
    auto complete = Post("/build", {{"type", "ship"}}, s.idToken);
    ASSERT_TRUE(complete.body["shouldMoveToNextCovel"].get<bool>());
    ExpectShape(complete.body, "build-reply.json");
    // The string refers to the definition made in the checker's constructor, so the user data is
    // checked on its own as well.
    ExpectShape(complete.body["userData"], json("$userData"), "user-data.json");
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
