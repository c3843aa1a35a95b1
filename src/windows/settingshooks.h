#pragma once
#include <functional>

// What the settings window does to windows of later subsystems (unset: nothing).
struct SettingsHooks {
    std::function<void()> hideDatalog2;
    std::function<void()> hideRefCapteurLFC2;
    std::function<void()> hideRefLevelTrigLFC3;
    std::function<void()> hideSelectionStart;
};
SettingsHooks &settingsHooks();
