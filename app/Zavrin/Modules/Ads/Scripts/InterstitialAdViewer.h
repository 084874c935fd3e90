#pragma once
#include "engine/core/Behaviour.h"

// Base of the interstitial viewers of the two ad networks; the ads front forwards show requests
// to the registered one, which applies the spacing rule and its load state.
class InterstitialAdViewer : public engine::Behaviour {
public:
    // Game-clock seconds of the last show; the creation time until the first show.
    float LastInterstitialShownTime = 0.0f;

    // Records the creation time. A viewer that overrides Awake calls this first.
    void Awake() override;

    virtual void LoadInterstitialAd() = 0;
    virtual void ShowInterstitialAd() = 0;
};
