/*
 * Stamps the creation time as the last show, so spacing measured from it delays the first show
 * too.
 */
#include "app/Zavrin/Modules/Ads/Scripts/InterstitialAdViewer.h"

#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

void InterstitialAdViewer::Awake() {
    LastInterstitialShownTime = engine::Time::time;
}

ENGINE_REFLECT(InterstitialAdViewer, "InterstitialAdViewer") {
    type.Base<engine::Behaviour>();
}
