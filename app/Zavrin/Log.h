#pragma once
#include <string>

// The shell's log: "Plugin Manager: " before each message, obeying the hub's showLog switch.
// Both write to the ordinary log; nothing is written while there is no hub.
class Log {
public:
    static void Print(const std::string& msg);
    static void PrintError(const std::string& msg);
};
