#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
class Localize;
} // namespace eng

/// A short notice: 0 the feature is not available, 1 more levels come with a later version,
/// 2 keep playing to unlock this level. Only a type-1 notice whose opener did not pass
/// "close_on_home" false leads back to the home screen when closed.
class CommingSoonPanel : public PanelBase {
public:
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Localize> message;
    int32_t type = 0;
    bool closeOnHome = true;

    /// The term shown for a message type; null for an unknown one.
    static const char* MessageTerm(int type);

    void OnClose();
    void OnBack() override;

    void Awake() override;
    void Start() override;
    static void Reflect(eng::Fields<CommingSoonPanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;
};
