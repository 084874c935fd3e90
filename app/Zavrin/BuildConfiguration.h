#pragma once
#include <string>
#include <vector>

// Build settings kept as data assets; no run-time code reads them. The signing fields are
// settings of the build machine and hold no value in the repository.
struct AndroidBuildConfiguration {
    std::string appName;
    std::string packageName;
    std::string companyName = "Bakery Studio";
    std::string keyStore;
    std::string keyStorePassword;
    std::string keyStoreAliasName;
    std::string keyStoreAliasPassword;
    bool isGame = true;
    bool developmentBuild = false;
    bool useAPKExpansionFiles = false;
    std::vector<std::string> symbols;
};

struct IOSBuildConfiguration {
    std::string appName;
    std::string packageName;
    std::string companyName = "Bakery Studio";
    std::string keyStore;
    std::string keyStorePassword;
    std::string keyStoreAliasName;
    std::string keyStoreAliasPassword;
    bool useAPKExpansionFiles = false;
    std::vector<std::string> symbols;
};
