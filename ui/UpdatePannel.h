#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
class Text;
} // namespace eng

/// Shown while a newer major version exists; it cannot be dismissed and its button leads to the
/// store page.
class UpdatePannel : public PanelBase {
public:
    /// Opens the store page; the panel stays.
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Text> message;

    /// Back does nothing: the update panel stays over the screen.
    void OnBack() override {}

    void Awake() override;
    void Start() override;
    static void Reflect(eng::Fields<UpdatePannel>& f);
};
