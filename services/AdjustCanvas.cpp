/*
 * Sets the canvas scaler's match value from the screen's aspect ratio on awakening; without a
 * scaler nothing happens.
 */
#include "services/AdjustCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "services/AspectRatio.h"

ML_REGISTER_COMPONENT(AdjustCanvas);

void AdjustCanvas::Awake() {
    if (auto* scaler = gameObject->GetComponent<eng::CanvasScaler>())
        scaler->matchWidthOrHeight = MatchFor(AspectRatio::Current());
}
