#pragma once
#include "engine/core/Behaviour.h"

// Developer panel: its buttons exercise the hub's dialogs (gate, settings, the three pop-ups).
// Part of no user-facing flow.
class TestingPluginHandler : public engine::Behaviour {
public:
    // On access it logs "After access".
    void OpenParentalGate();
    void ShowSettings();
    void ShowPopUpWithNoButton();
    void ShowPopUpWithSingleButton();
    void ShowPopUpWithDoubleButton();
};
