/*
 * Shows one day's tile: the day number is written into the text at Awake, and Refresh turns the
 * tile's objects on or off after its owner has set `state`.
 */
#include "services/DailyRewardUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"

ML_REGISTER_COMPONENT(DailyRewardUI);

void DailyRewardUI::Reflect(eng::Fields<DailyRewardUI>& f) {
    f.Add("dayParams", &DailyRewardUI::dayParams);
    f.Add("activeObj", &DailyRewardUI::activeObj);
    f.Add("deactiveObj", &DailyRewardUI::deactiveObj);
    f.Add("doneObj", &DailyRewardUI::doneObj);
    f.Add("day", &DailyRewardUI::day);
}

void DailyRewardUI::Awake() {
    if (eng::Localize* l = dayParams.Get())
        l->SetParameter("DAY_INDEX", day);
}

void DailyRewardUI::Refresh() {
    auto show = [](const eng::Ref<eng::GameObject>& o, bool on) {
        if (eng::GameObject* g = o.Get())
            g->SetActive(on);
    };
    show(activeObj, state == RewardState::UNCLAIMED_AVAILABLE);
    // Also on for a claimed day, so a CLAIMED tile shows deactiveObj and doneObj together.
    show(deactiveObj, state != RewardState::UNCLAIMED_AVAILABLE);
    show(doneObj, state == RewardState::CLAIMED);
}
