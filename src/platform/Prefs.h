#pragma once
// The device's preference store as the game sees it: integer, float and string values under
// string keys, kept between runs. A key holds one type at a time; setting it with another type
// replaces the old value, and a read of the wrong type gives the default.

#include <string>
#include <string_view>

struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Does nothing: every write is already on disk when its call returns.
    static void Save();
};
