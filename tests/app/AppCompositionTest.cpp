/*
 * Checks that composing the app fills the AppConnections record and that the filled connections
 * read the right modules. The tests create a World first, call ComposeApp, and then read the
 * connections either directly from the installed record or through PluginManager, which answers
 * from them. Modules are made ready by writing their flags, so no start-up work of theirs has to
 * run. The last test replaces one connection and leaves the others as composed.
 */
#include "app/AppComposition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Initializer/Modules/AdMobInitializer.h"
#include "app/Zavrin/Initializer/Modules/ConsentFormInitializer.h"
#include "app/Zavrin/Initializer/Modules/FirebaseModuleInitializer.h"
#include "app/Zavrin/Initializer/Modules/InternetConnectivityInitializer.h"
#include "app/Zavrin/Initializer/Modules/IronSourceInitializer.h"
#include "app/Zavrin/Modules/Firebase/RemoteConfigHandler/RemoteConfigValues.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/testing/World.h"

namespace {

using Zavrin::AppConnections;
using namespace Zavrin::Initializer::Modules;

TEST(AppComposition, TheShippedStartInstallsEveryConnectionTheAppHasAPeerFor) {
    engine::testing::World world;
    ASSERT_FALSE(AppConnections::Installed().remoteConfigString) << "a fresh run starts unconnected";

    bakery::ComposeApp();  // as app/main.cpp starts the app

    // One name per connection of the record: a connection added to AppConnections stops this
    // from compiling until it is checked here (and composed in ShippedConnections).
    const auto& [appServicesModuleReady, consentFormInitialized, adMobInitialized, ironSourceInitialized,
                 hasInternet, remoteConfigString] = AppConnections::Installed();
    EXPECT_TRUE(appServicesModuleReady);
    EXPECT_TRUE(consentFormInitialized);
    EXPECT_TRUE(adMobInitialized);
    EXPECT_TRUE(ironSourceInitialized);
    EXPECT_TRUE(hasInternet);
    // An assertion rather than an expectation, because the function is called below and calling an
    // empty std::function throws.
    ASSERT_TRUE(remoteConfigString);

    // Before any module is up, every readiness reads false and the values are the defaults.
    for (const auto* ready : {&appServicesModuleReady, &consentFormInitialized, &adMobInitialized,
                              &ironSourceInitialized, &hasInternet}) {
        // A missing connection has already been reported above; the guard keeps the empty function
        // from being called, which would throw and hide the remaining checks.
        if (*ready) {
            EXPECT_FALSE((*ready)());
        }
    }
    EXPECT_EQ(remoteConfigString("Country"), "global");
    EXPECT_FALSE(PluginManager::CountryIsRussia());
    EXPECT_FALSE(PluginManager::HasInternetConnection()) << "offline until the first probe ends";
}

// Each readiness connection follows its own peer and no other: a module that exists reads not
// ready until it is initialised, and making one ready leaves the rest false.
TEST(AppComposition, EachReadinessConnectionFollowsItsOwnModule) {
    using Ready = std::function<bool()> AppConnections::*;
    // One row per readiness connection: the member pointer picks the connection out of the record,
    // and `create` adds the module it should follow. hasInternet has no row, as its flag is static
    // and belongs to no object.
    struct Case {
        const char* name;
        Ready connection;
        // Puts the peer on an object in the world; returns its initialised flag.
        std::function<bool*(engine::GameObject&)> create;
    };
    const std::vector<Case> cases = {
        {"app services", &AppConnections::appServicesModuleReady,
         [](engine::GameObject& o) { return &o.AddComponent<FirebaseModuleInitializer>().IsInitialized; }},
        {"consent form", &AppConnections::consentFormInitialized,
         [](engine::GameObject& o) { return &o.AddComponent<ConsentFormInitializer>().IsInitialized; }},
        {"first ads network", &AppConnections::adMobInitialized,
         [](engine::GameObject& o) { return &o.AddComponent<AdMobInitializer>().IsInitialized; }},
        {"mediation network", &AppConnections::ironSourceInitialized,
         [](engine::GameObject& o) { return &o.AddComponent<IronSourceInitializer>().IsInitialized; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and a new composition for each row, so the modules of an earlier row cannot
        // make a connection read true.
        engine::testing::World world;
        bakery::ComposeApp();
        const AppConnections& installed = AppConnections::Installed();
        bool* initialized = c.create(world.Create("Module"));
        EXPECT_FALSE((installed.*c.connection)()) << "present but not initialised";
        *initialized = true;
        for (const Case& other : cases) {
            // Exactly one row may read true. With the consent form's flag set, for example, its
            // own connection must give true and the other three false, although no modules exist
            // for those three.
            EXPECT_EQ((installed.*other.connection)(), other.connection == c.connection) << other.name;
        }
        EXPECT_FALSE(installed.hasInternet());
    }
}

TEST(AppComposition, TheHubReadsTheConnectivityProbeAndTheFetchedConfiguration) {
    engine::testing::World world;
    bakery::ComposeApp();

    // The flag is set by hand in place of a finished probe; the hub has to see the change without
    // being composed again.
    InternetConnectivityInitializer::HasInternet = true;
    EXPECT_TRUE(PluginManager::HasInternetConnection());

    // A fetched value takes precedence over the default: "Country" reads "global" before this call
    // and "russia" after it.
    Zavrin::Modules::Firebase::RemoteConfigHandler::RemoteConfigValues::AddActualValue(
        "Country", sdk::appservices::ConfigValue("russia", sdk::appservices::ValueSource::RemoteValue));
    EXPECT_EQ(AppConnections::Installed().remoteConfigString("Country"), "russia");
    EXPECT_TRUE(PluginManager::CountryIsRussia());
}

TEST(AppComposition, ATestInstallsItsStandInsThroughTheSameRecord) {
    engine::testing::World world;
    bakery::ComposeApp();
    // Starts from a copy of the installed record, so the connections that are not replaced keep
    // what ComposeApp put there.
    AppConnections connections = AppConnections::Installed();
    connections.hasInternet = [] { return true; };
    AppConnections::Install(std::move(connections));
    EXPECT_TRUE(PluginManager::HasInternetConnection());
    EXPECT_TRUE(AppConnections::Installed().remoteConfigString) << "the rest stays as composed";
}

}  // namespace
