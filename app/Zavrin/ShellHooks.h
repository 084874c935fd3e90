#pragma once
#include <functional>
#include <string>

// Where the shell meets a module that lands separately: the support mail. Until the mail module
// installs it, the settings panel's support button only logs.
class ShellHooks {
public:
    // Opens the support mail with an extra text.
    static inline std::function<void(const std::string& extraText)> sendEmail;
};
