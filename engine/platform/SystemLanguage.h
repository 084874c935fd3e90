#pragma once
#include <string>
#include <string_view>

namespace engine {

// The device language as the app sees it (Application::systemLanguage()).
enum class SystemLanguage {
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Malay,
    Norwegian,
    Persian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

// From a two-letter ISO 639-1 code, any case ("tr" -> Turkish); Unknown for anything else.
SystemLanguage SystemLanguageFromCode(std::string_view code);
// The enumerator's name ("Turkish").
std::string SystemLanguageName(SystemLanguage language);

}  // namespace engine
