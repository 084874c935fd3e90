#pragma once
#include <string>

namespace engine {

// Small values kept between runs, by key: ints, floats and strings, each type kept apart (a key
// holds one type; reading it as another gives the default). Stored in
// <persistentDataPath>/prefs.json as {"ints":{...},"floats":{...},"strings":{...}}, read on first
// use and written whole and atomically by Save. The host also saves at the end of a frame that
// changed them (SaveIfDirty), on pause and on quit. Main thread only; never from a worker.
class PlayerPrefs {
public:
    // Setting a key replaces whatever it held, of any type.
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the file now. On failure (full disk, unwritable folder) leaves the old file whole,
    // keeps the values in memory and dirty, and returns false; only the first failure of a spell
    // is logged, and the first success after it says so.
    static bool Save();
    // True when values changed since the last successful save or load.
    static bool IsDirty();
    // Saves only when dirty; returns false when a needed save failed or waits. After a failure it
    // tries again no sooner than FIRST_RETRY_SECONDS of real time later, doubling per failure up
    // to MAX_RETRY_SECONDS (the frame-end save calls it every frame).
    static bool SaveIfDirty();

    static constexpr float FIRST_RETRY_SECONDS = 1.0f;
    static constexpr float MAX_RETRY_SECONDS = 60.0f;

    // Reads the file now (otherwise the first access does), dropping unsaved changes. A missing file means no
    // values; a corrupt one is renamed aside (prefs.json.corrupt-<timestamp>), logged, and defaults are used.
    static void Load();
    // Forgets the in-memory values; the next access reads the file again (tests; registered with
    // engine::Statics).
    static void Reset();
    // The file in use: <persistentDataPath>/prefs.json.
    static std::string FilePath();
};

}  // namespace engine
