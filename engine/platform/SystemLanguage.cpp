/*
 * Maps two-letter language codes to SystemLanguage values and those values to their names. Both
 * directions scan one constant table from the top; older or narrower codes that the table does not
 * list are settled by hand before the scan.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {
struct Entry {
    SystemLanguage language;
    const char* code;
    const char* name;
};
// A value added to SystemLanguage needs an entry here, or its name comes out as "Unknown" and no
// code leads to it. The array size is deduced from the list.
constexpr std::array ENTRIES = {
    Entry{SystemLanguage::Arabic, "ar", "Arabic"},
    Entry{SystemLanguage::Chinese, "zh", "Chinese"},
    Entry{SystemLanguage::ChineseSimplified, "", "ChineseSimplified"},
    Entry{SystemLanguage::ChineseTraditional, "", "ChineseTraditional"},
    Entry{SystemLanguage::Czech, "cs", "Czech"},
    Entry{SystemLanguage::Danish, "da", "Danish"},
    Entry{SystemLanguage::Dutch, "nl", "Dutch"},
    Entry{SystemLanguage::English, "en", "English"},
    Entry{SystemLanguage::Finnish, "fi", "Finnish"},
    Entry{SystemLanguage::French, "fr", "French"},
    Entry{SystemLanguage::German, "de", "German"},
    Entry{SystemLanguage::Greek, "el", "Greek"},
    Entry{SystemLanguage::Hebrew, "he", "Hebrew"},
    Entry{SystemLanguage::Hindi, "hi", "Hindi"},
    Entry{SystemLanguage::Hungarian, "hu", "Hungarian"},
    Entry{SystemLanguage::Indonesian, "id", "Indonesian"},
    Entry{SystemLanguage::Italian, "it", "Italian"},
    Entry{SystemLanguage::Japanese, "ja", "Japanese"},
    Entry{SystemLanguage::Korean, "ko", "Korean"},
    Entry{SystemLanguage::Malay, "ms", "Malay"},
    Entry{SystemLanguage::Norwegian, "no", "Norwegian"},
    Entry{SystemLanguage::Persian, "fa", "Persian"},
    Entry{SystemLanguage::Polish, "pl", "Polish"},
    Entry{SystemLanguage::Portuguese, "pt", "Portuguese"},
    Entry{SystemLanguage::Romanian, "ro", "Romanian"},
    Entry{SystemLanguage::Russian, "ru", "Russian"},
    Entry{SystemLanguage::Spanish, "es", "Spanish"},
    Entry{SystemLanguage::Swedish, "sv", "Swedish"},
    Entry{SystemLanguage::Thai, "th", "Thai"},
    Entry{SystemLanguage::Turkish, "tr", "Turkish"},
    Entry{SystemLanguage::Ukrainian, "uk", "Ukrainian"},
    Entry{SystemLanguage::Vietnamese, "vi", "Vietnamese"},
    Entry{SystemLanguage::Unknown, "", "Unknown"},
};
}  // namespace

SystemLanguage SystemLanguageFromCode(std::string_view code) {
    // Just the bare code is accepted: "en-US" has five characters and gives Unknown, so a caller
    // has to cut off a region first.
    if (code.size() != 2) return SystemLanguage::Unknown;
    std::string lower;
    // tolower is undefined for negative values other than EOF, hence the detour through unsigned
    // char.
    for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Bokmål and Nynorsk share the one Norwegian value, which the table lists as "no".
    if (lower == "nb" || lower == "nn") return SystemLanguage::Norwegian;
    if (lower == "iw") return SystemLanguage::Hebrew;  // the code older systems still report
    if (lower == "in") return SystemLanguage::Indonesian;
    for (const auto& entry : ENTRIES)
        if (lower == entry.code) return entry.language;
    return SystemLanguage::Unknown;
}

std::string SystemLanguageName(SystemLanguage language) {
    for (const auto& entry : ENTRIES)
        if (entry.language == language) return entry.name;
    // Reached only for a value without an entry, such as a number cast to the enum.
    return "Unknown";
}

}  // namespace engine
