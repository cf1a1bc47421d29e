/*
 * The numbers tie three things together: the enum, the bit mask that IsOverlayPanel shifts by the
 * value, and the name table that PanelTypeName searches. A new kind of panel needs its own row in
 * the table, or its name comes out as "None".
 */
#pragma once

#include "engine/core/Reflection.h"

#include <cstdint>

/// Every kind of panel; values are stable (they reach analytics and the scenes).
enum class PanelType : int32_t {
    GamePanel = 0,
    ContinuesPanel = 1,
    ResultPanel = 2,
    DailyRewardPanel = 3,
    SelectLevelPanel = 4,
    IQPackPanel = 5,
    RatePanel = 6,
    SettingPanel = 7,
    FeedbackPanel = 8,
    PausePanel = 9,
    LanguagePanel = 10,
    HintPanel = 11,
    QuitPanel = 12,
    ResultFailedPanel = 13,
    ShopPanel = 14,
    CommingSoonPanel = 15,
    OverHintPanel = 16,
    UpdatePannel = 17,
    // Stands for the home screen when PanelManager reports the screen to AdsManager.
    Home = 18,
};

/// Overlays (rate, notice, update) lie on top when opened without "force_close".
constexpr uint32_t kOverlayPanelMask = 0x28040;
// The mask has bits 6, 15 and 17 set. For RatePanel, 0x28040 >> 6 is 0xA01, whose lowest bit is 1,
// so it is an overlay; GamePanel shifts by 0, and the lowest bit of 0x28040 is 0. The range test
// comes first because shifting by a negative or too large count is undefined.
constexpr bool IsOverlayPanel(PanelType t) {
    int v = static_cast<int>(t);
    return v >= 0 && v <= 17 && ((kOverlayPanelMask >> v) & 1u);
}

const char* PanelTypeName(PanelType t);

template <> struct eng::EnumNames<PanelType> {
    static constexpr std::pair<const char*, PanelType> names[] = {
        {"GamePanel", PanelType::GamePanel},
        {"ContinuesPanel", PanelType::ContinuesPanel},
        {"ResultPanel", PanelType::ResultPanel},
        {"DailyRewardPanel", PanelType::DailyRewardPanel},
        {"SelectLevelPanel", PanelType::SelectLevelPanel},
        {"IQPackPanel", PanelType::IQPackPanel},
        {"RatePanel", PanelType::RatePanel},
        {"SettingPanel", PanelType::SettingPanel},
        {"FeedbackPanel", PanelType::FeedbackPanel},
        {"PausePanel", PanelType::PausePanel},
        {"LanguagePanel", PanelType::LanguagePanel},
        {"HintPanel", PanelType::HintPanel},
        {"QuitPanel", PanelType::QuitPanel},
        {"ResultFailedPanel", PanelType::ResultFailedPanel},
        {"ShopPanel", PanelType::ShopPanel},
        {"CommingSoonPanel", PanelType::CommingSoonPanel},
        {"OverHintPanel", PanelType::OverHintPanel},
        {"UpdatePannel", PanelType::UpdatePannel},
        {"Home", PanelType::Home},
    };
};
