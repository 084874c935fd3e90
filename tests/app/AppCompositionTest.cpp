#include "app/AppComposition.h"

#include <gtest/gtest.h>

#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/testing/World.h"

namespace {

TEST(AppComposition, TheShippedStartInstallsEveryConnectionTheAppHasAPeerFor) {
    engine::testing::World world;
    ASSERT_FALSE(Zavrin::AppConnections::Installed().remoteConfigString) << "a fresh run starts unconnected";

    bakery::ComposeApp();

    const Zavrin::AppConnections& installed = Zavrin::AppConnections::Installed();
    // Connected: the hub's remote-configuration text comes from the app-services SDK.
    ASSERT_TRUE(installed.remoteConfigString);
    EXPECT_EQ(installed.remoteConfigString("Country"), "");
    EXPECT_FALSE(PluginManager::CountryIsRussia());
    // No peer in the app: no start-up modules, no connectivity module.
    EXPECT_FALSE(installed.appServicesModuleReady);
    EXPECT_FALSE(installed.consentFormInitialized);
    EXPECT_FALSE(installed.adMobInitialized);
    EXPECT_FALSE(installed.ironSourceInitialized);
    EXPECT_FALSE(installed.hasInternet);
    EXPECT_FALSE(PluginManager::HasInternetConnection());
}

TEST(AppComposition, ATestInstallsItsStandInsThroughTheSameRecord) {
    engine::testing::World world;
    bakery::ComposeApp();
    Zavrin::AppConnections connections = Zavrin::AppConnections::Installed();
    connections.hasInternet = [] { return true; };
    Zavrin::AppConnections::Install(std::move(connections));
    EXPECT_TRUE(PluginManager::HasInternetConnection());
    EXPECT_TRUE(Zavrin::AppConnections::Installed().remoteConfigString) << "the rest stays as composed";
}

}  // namespace
