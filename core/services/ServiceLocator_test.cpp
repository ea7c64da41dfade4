/*
 * Exercises the locator through small service types, from the naming of keys to registration,
 * lookup and the ways each can fail. Logged errors are observed through a recording crash
 * reporter, and thrown ones by their type and message. The current locator is process-wide, so the
 * fixture clears it before and after each of its tests, and a test that needs one calls Initialize
 * or sets its own. The naming checks need no locator and stand outside the fixture.
 */
#include "core/services/ServiceLocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/logger/TovuLogger.h"
#include "core/services/IGameService.h"
#include "core/services/IInitializable.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Services {
namespace {

using Core::ServiceLocator::IGameService;

// Value lets a test tell which instance a lookup returned.
class IConfigService : public IGameService {
public:
    virtual int Value() const = 0;
};
TOVU_SERVICE_NAME(IConfigService)

class ConfigService : public IConfigService {
public:
    explicit ConfigService(int value) : value_(value) {}
    int Value() const override { return value_; }

private:
    int value_;
};

// Has no pure virtual methods, so the tests can create it directly without an implementing class.
class ISoundService : public IGameService {};
TOVU_SERVICE_NAME(ISoundService)

}  // namespace
}  // namespace Tovu::Services

// Two types of one short name in different namespaces.
namespace Tovu::Slot {
class Dup : public Tovu::Core::ServiceLocator::IGameService {};
TOVU_SERVICE_NAME(Dup)
}  // namespace Tovu::Slot
namespace Tovu::Attack {
// Shares only its short name with Slot::Dup. Neither derives from the other, so a cast between
// them gives null.
class Dup : public Tovu::Core::ServiceLocator::IGameService {};
TOVU_SERVICE_NAME(Dup)
// Named with its namespace: the key is still the short name.
class Qualified : public Tovu::Core::ServiceLocator::IGameService {};
TOVU_SERVICE_NAME(Tovu::Attack::Qualified)
}  // namespace Tovu::Attack

namespace Tovu::Services {
namespace {

using Engine::Console;
using Engine::LogType;
using Platform::CrashReporter;
using Platform::RecordingCrashReporter;

// Starts each test with no locator and an empty recorder, so whatever the recorder holds at a
// check came from that test.
class ServiceLocatorTest : public testing::Test {
protected:
    void SetUp() override {
        Console::Reset();
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<RecordingCrashReporter>();
        CrashReporter::SetCurrent(crash_);
        ServiceLocator::set_Current(nullptr);
    }
    void TearDown() override {
        // Drops the locator, and with it the registry's hold on the services, before the reporter
        // and logger are reset.
        ServiceLocator::set_Current(nullptr);
        CrashReporter::SetCurrent(nullptr);
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        Console::Reset();
    }

    std::shared_ptr<RecordingCrashReporter> crash_;
};

// Checked entirely at compile time: a wrong name stops the build, and the body does nothing when
// run.
TEST(ServiceNameTest, KeysAreShortNamesOfTheNamedTypeOnly) {
    static_assert(ServiceNameOf<IConfigService>() == "IConfigService");
    static_assert(ServiceNameOf<Tovu::Slot::Dup>() == "Dup");
    static_assert(ServiceNameOf<Tovu::Attack::Dup>() == "Dup");
    static_assert(ServiceNameOf<Tovu::Attack::Qualified>() == "Qualified");
    // The interface's name is not inherited by its implementations.
    static_assert(NamedService<IConfigService>);
    // ConfigService derives from a named interface but has no name of its own, so it must be
    // registered and looked up as IConfigService.
    static_assert(!NamedService<ConfigService>);
    // The key is the text after the last "::", or the whole name when there is none.
    static_assert(ShortServiceName("A::B::C") == "C");
    static_assert(ShortServiceName("C") == "C");
}

TEST_F(ServiceLocatorTest, GetSBeforeInitializeIsNullAndSilent) {
    // Turned on so that the empty sink below says something about the calls and not about a
    // disabled console.
    Console::set_enabled(true);
    Engine::RecordingConsoleSink console;
    EXPECT_EQ(ServiceLocator::Current(), nullptr);
    EXPECT_EQ(ServiceLocator::GetS<IConfigService>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetS<ISoundService>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetS<Tovu::Slot::Dup>(), nullptr);
    EXPECT_TRUE(crash_->entries().empty());
    EXPECT_TRUE(console.entries().empty());
}

TEST_F(ServiceLocatorTest, RegisteredServiceIsFoundUnderItsInterfaceNotItsClass) {
    ServiceLocator::Initialize();
    auto config = std::make_shared<ConfigService>(7);
    ServiceLocator::Current()->Register<IConfigService>(config);

    const auto found = ServiceLocator::GetS<IConfigService>();
    // Compares addresses: the lookup must return the very object that was registered, not a copy.
    EXPECT_EQ(found, config);
    EXPECT_EQ(found->Value(), 7);
    EXPECT_EQ(ServiceLocator::Current()->Get<IConfigService>(), config);
    EXPECT_TRUE(crash_->entries().empty());
}

TEST_F(ServiceLocatorTest, DuplicateRegistrationKeepsTheFirstAndLogsOneLine) {
    ServiceLocator::Initialize();
    auto locator = ServiceLocator::Current();
    auto first = std::make_shared<ConfigService>(1);
    auto second = std::make_shared<ConfigService>(2);
    locator->Register<IConfigService>(first);
    // The key is already taken, so Register reports and returns before storing anything; second
    // stays owned by this test alone.
    locator->Register<IConfigService>(second);

    EXPECT_EQ(locator->Get<IConfigService>(), first);
    EXPECT_EQ(crash_->lines(),
              std::vector<std::string>{
                  "Attempted to register service of type IConfigService which is already registered with the "
                  "ServiceLocator."});
}

// Both types produce the key "Dup", so the second registration is refused as a duplicate although
// the types are unrelated.
TEST_F(ServiceLocatorTest, TypesSharingAShortNameCollide) {
    ServiceLocator::Initialize();
    auto locator = ServiceLocator::Current();
    auto slotDup = std::make_shared<Tovu::Slot::Dup>();
    locator->Register<Tovu::Slot::Dup>(slotDup);
    locator->Register<Tovu::Attack::Dup>(std::make_shared<Tovu::Attack::Dup>());

    EXPECT_EQ(crash_->lines(), std::vector<std::string>{"Attempted to register service of type Dup which is "
                                                        "already registered with the ServiceLocator."});
    // The refused registration leaves the first type's lookup working.
    EXPECT_EQ(locator->Get<Tovu::Slot::Dup>(), slotDup);
    // The key holds a service of the other type: the lookup fails as a bad cast, not as a wrong object.
    EXPECT_THROW(locator->Get<Tovu::Attack::Dup>(), Engine::InvalidCastException);
}

TEST_F(ServiceLocatorTest, UnregisteredLookupLogsOneLineAndThrows) {
    ServiceLocator::Initialize();
    try {
        // Once a locator exists, GetS forwards to Get and so throws for a missing service; null is
        // its answer only before Initialize.
        ServiceLocator::GetS<ISoundService>();
        FAIL() << "expected a failure";
    } catch (const Engine::InvalidOperationException& e) {
        // Get throws without a message, so the missing key appears only in the logged line.
        EXPECT_EQ(e.Message(), "");
    }
    ASSERT_EQ(crash_->lines().size(), 1u);
    EXPECT_EQ(crash_->lines()[0], "ISoundService not registered with ServiceLocator");
    // rfind limited to position 0 is a starts-with test: the line must begin with the key.
    EXPECT_EQ(crash_->lines()[0].rfind("ISoundService", 0), 0u);

    // A class registered under its interface is not found under the class's own name either.
    ServiceLocator::Current()->Register<IConfigService>(std::make_shared<ConfigService>(1));
    // Nothing is filed under "Qualified", so the lookup fails even though the registry is no
    // longer empty.
    EXPECT_THROW(ServiceLocator::Current()->Get<Tovu::Attack::Qualified>(),
                 Engine::InvalidOperationException);
}

TEST_F(ServiceLocatorTest, SecondInitializeEmptiesTheRegistry) {
    ServiceLocator::Initialize();
    // Holding the old locator also makes the inequality below reliable: were it freed, the new one
    // could be given the same address.
    const auto before = ServiceLocator::Current();
    before->Register<IConfigService>(std::make_shared<ConfigService>(1));
    before->Register<ISoundService>(std::make_shared<ISoundService>());

    ServiceLocator::Initialize();
    EXPECT_NE(ServiceLocator::Current(), before);
    EXPECT_THROW(ServiceLocator::GetS<IConfigService>(), Engine::InvalidOperationException);
    EXPECT_THROW(ServiceLocator::GetS<ISoundService>(), Engine::InvalidOperationException);

    auto again = std::make_shared<ConfigService>(2);
    // Would be refused as a duplicate if the earlier registration had survived.
    ServiceLocator::Current()->Register<IConfigService>(again);
    EXPECT_EQ(ServiceLocator::GetS<IConfigService>(), again);
}

TEST_F(ServiceLocatorTest, NullServiceIsRefusedWithAnErrorLine) {
    ServiceLocator::Initialize();
    // The duplicate check runs before the null check, so this line appears only while the name is
    // free; a null under a taken name is reported as a duplicate.
    ServiceLocator::Current()->Register<IConfigService>(nullptr);
    EXPECT_EQ(crash_->lines(),
              std::vector<std::string>{
                  "Attempted to register a null service of type IConfigService with the ServiceLocator."});
    EXPECT_THROW(ServiceLocator::GetS<IConfigService>(), Engine::InvalidOperationException);
    // The name is still free for a real service.
    ServiceLocator::Current()->Register<IConfigService>(std::make_shared<ConfigService>(3));
    EXPECT_EQ(ServiceLocator::GetS<IConfigService>()->Value(), 3);
}

TEST_F(ServiceLocatorTest, UnregisterRemovesTheEntryAndIgnoresMissingOnes) {
    ServiceLocator::Initialize();
    auto locator = ServiceLocator::Current();
    locator->Register<IConfigService>(std::make_shared<ConfigService>(1));
    locator->Unregister<IConfigService>();
    // Never registered: erasing an absent key does nothing, and the empty recorder below shows
    // that it is not logged either.
    locator->Unregister<ISoundService>();
    EXPECT_TRUE(crash_->entries().empty());
    EXPECT_THROW(locator->Get<IConfigService>(), Engine::InvalidOperationException);
    auto replacement = std::make_shared<ConfigService>(2);
    // Accepted only because Unregister freed the name; otherwise the first service would stay.
    locator->Register<IConfigService>(replacement);
    EXPECT_EQ(locator->Get<IConfigService>(), replacement);
}

TEST_F(ServiceLocatorTest, CurrentCanBeSetByHand) {
    // Registrations belong to the locator object and not to the current slot, so one can be filled
    // first and made current afterwards.
    auto mine = std::make_shared<ServiceLocator>();
    auto sound = std::make_shared<ISoundService>();
    mine->Register<ISoundService>(sound);
    ServiceLocator::set_Current(mine);
    EXPECT_EQ(ServiceLocator::GetS<ISoundService>(), sound);
}

TEST_F(ServiceLocatorTest, RequireGivesTheRegisteredService) {
    ServiceLocator::Initialize();
    auto config = std::make_shared<ConfigService>(4);
    ServiceLocator::Current()->Register<IConfigService>(config);
    // The text only serves the failure message, so it need not match the key.
    EXPECT_EQ(ServiceLocator::Require<IConfigService>("configuration service"), config);
    EXPECT_TRUE(crash_->entries().empty());
}

// Missing and no locator at all fail alike, with the caller's name for the service, and log nothing: the
// exception is the report, made once by whoever catches it.
TEST_F(ServiceLocatorTest, RequireOfAMissingServiceThrowsOneQuietNamedFailure) {
    struct Case {
        const char* name;
        bool withLocator;
    };
    Console::set_enabled(true);
    // The two passes reach the same throw by different conditions: in the first the locator lacks
    // the key, in the second there is no locator to ask.
    for (const Case c : {Case{"registered elsewhere", true}, Case{"before Initialize", false}}) {
        SCOPED_TRACE(c.name);
        // Without this the second pass would inherit the locator made by the first.
        ServiceLocator::set_Current(nullptr);
        if (c.withLocator) {
            ServiceLocator::Initialize();
            ServiceLocator::Current()->Register<IConfigService>(std::make_shared<ConfigService>(1));
        }
        // Created after the registration and anew in each pass, so it records only what Require
        // causes.
        Engine::RecordingConsoleSink console;
        try {
            ServiceLocator::Require<ISoundService>("sound service");
            ADD_FAILURE() << "expected a failure";
        } catch (const Engine::InvalidOperationException& e) {
            // The caller's "sound service" is placed in the message, not the key ISoundService.
            EXPECT_EQ(e.Message(), "No sound service is registered");
        }
        EXPECT_TRUE(crash_->entries().empty());
        EXPECT_TRUE(console.entries().empty());
    }
}

TEST_F(ServiceLocatorTest, RequireOfAServiceOfAnotherTypeUnderItsNameIsABadCast) {
    ServiceLocator::Initialize();
    ServiceLocator::Current()->Register<Tovu::Slot::Dup>(std::make_shared<Tovu::Slot::Dup>());
    // The key "Dup" is taken, so Require's check for a missing service passes and the failure
    // comes from the cast inside Get. The text "attack service" is not used on this path.
    EXPECT_THROW(ServiceLocator::Require<Tovu::Attack::Dup>("attack service"), Engine::InvalidCastException);
}

// Counts its Init calls, so a test can tell whether anything has run the set-up.
class Bootable : public IConfigService, public Core::ServiceLocator::IInitializable {
public:
    int Value() const override { return inits; }
    void Init() override { ++inits; }
    int inits = 0;
};

TEST_F(ServiceLocatorTest, LocatorNeverInitialisesServices) {
    ServiceLocator::Initialize();
    // Kept as a Bootable because inits cannot be reached through the interface it is registered
    // as.
    auto service = std::make_shared<Bootable>();
    ServiceLocator::Current()->Register<IConfigService>(service);
    ServiceLocator::GetS<IConfigService>();
    // Neither the registration nor the lookup may have called Init.
    EXPECT_EQ(service->inits, 0);
    // The bootstrapper reaches Init through the service it fetched.
    auto initializable = std::dynamic_pointer_cast<Core::ServiceLocator::IInitializable>(
        ServiceLocator::GetS<IConfigService>());
    // IConfigService and IInitializable are unrelated, so this is a sideways cast that works only
    // because the object behind the pointer derives from both. For a plain ConfigService it would
    // give null.
    ASSERT_NE(initializable, nullptr);
    initializable->Init();
    EXPECT_EQ(service->inits, 1);
}

}  // namespace
}  // namespace Tovu::Services
