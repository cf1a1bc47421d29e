/*
 * Sets the frame rate and the camera's orthographic size when the object awakens. The table is
 * asked first, and WholeAreaSize fills in for a positive ratio it lacks.
 */
#include "services/AdjustCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "services/AspectRatio.h"

#include <algorithm>

ML_REGISTER_COMPONENT(AdjustCamera);

std::optional<float> AdjustCamera::OrthographicSizeFor(float ratio) {
    struct Row {
        float ratio, size;
    };
    // Tried in this order; the first match wins. Note 2.06 gets a larger size than 2.11.
    static constexpr Row kRows[] = {{1.6f, 6.26f},  {1.78f, 6.56f}, {1.5f, 6.16f},  {1.33f, 6.13f},
                                    {1.67f, 6.33f}, {1.25f, 6.06f}, {2.06f, 7.26f}, {2.11f, 7.25f}};
    // The comparison is exact: 1.78 matches its row, while 1.7778 matches none and gets no table
    // size.
    for (const Row& r : kRows)
        if (ratio == r.ratio)
            return r.size;
    if (ratio >= 2.16f && ratio <= 2.17f)
        return 7.33f;
    if (ratio == 2.0f)
        return 7.28f;
    return std::nullopt;
}

float AdjustCamera::WholeAreaSize(float ratio) {
    constexpr float kHalfHeight = 6.56f, kHalfWidth = 6.56f / 1.78f;
    // The half width seen is size / ratio, so showing kHalfWidth takes kHalfWidth * ratio. A ratio
    // of 2.4 gives about 8.84; 1.4 gives about 5.16, so the half height of 6.56 wins.
    return std::max(kHalfHeight, kHalfWidth * ratio);
}

void AdjustCamera::Awake() {
    eng::Time::targetFrameRate = 60;
    eng::Camera* camera = gameObject->GetComponent<eng::Camera>();
    if (!camera)
        return;
    float ratio = AspectRatio::Current();
    if (auto size = OrthographicSizeFor(ratio))
        camera->orthographicSize = *size;
    else if (ratio > 0)
        camera->orthographicSize = WholeAreaSize(ratio);
}
