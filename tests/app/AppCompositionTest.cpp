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
    // Every connection has its peer: the start-up modules, the connectivity probe and the
    // remote-configuration values. With no module alive each reads "not ready".
    ASSERT_TRUE(installed.remoteConfigString);
    EXPECT_EQ(installed.remoteConfigString("Country"), "global");
    EXPECT_FALSE(PluginManager::CountryIsRussia());
    ASSERT_TRUE(installed.appServicesModuleReady);
    ASSERT_TRUE(installed.consentFormInitialized);
    ASSERT_TRUE(installed.adMobInitialized);
    ASSERT_TRUE(installed.ironSourceInitialized);
    ASSERT_TRUE(installed.hasInternet);
    EXPECT_FALSE(installed.appServicesModuleReady());
    EXPECT_FALSE(installed.consentFormInitialized());
    EXPECT_FALSE(installed.adMobInitialized());
    EXPECT_FALSE(installed.ironSourceInitialized());
    EXPECT_FALSE(PluginManager::HasInternetConnection()) << "offline until the first probe ends";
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
