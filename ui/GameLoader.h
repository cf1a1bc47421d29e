#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <memory>

namespace eng {
class Image;
class Text;
struct AsyncOperation;
} // namespace eng

/// The loading scene: loads (or creates) the player record, lets the level framework pre-load
/// while the bar fills, then switches to the main scene "Mindloom" in the background. The scene
/// reaches the screen only when that takes longer than `kShowAfter` seconds.
class GameLoader : public eng::Component {
public:
    /// Fill amount 0..1 is the progress.
    eng::Ref<eng::Image> loadingBar;
    eng::Ref<eng::Text> loadingText;

    void SetLoadingProgress(float progress);
    /// "LOADING" followed by no to three dots, one more per call.
    void SetLoadingText();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<GameLoader>& f);

private:
    /// A load quicker than this shows the main scene straight away, without a glimpse of this one.
    static constexpr double kShowAfter = 0.3;
    void BeginSceneSwitch();
    std::shared_ptr<eng::AsyncOperation> load_;
};
