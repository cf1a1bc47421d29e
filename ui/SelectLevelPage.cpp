/*
 * Builds a fixed grid of level buttons once and refills it on demand. Awake instantiates the items
 * under this object and Place positions each by its index; SetData later gives every item its
 * level number. SetData does nothing useful before Awake, because the items do not exist until
 * then.
 */
#include "ui/SelectLevelPage.h"

#include "core/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "ui/PageItem.h"

ML_REGISTER_COMPONENT(SelectLevelPage);

void SelectLevelPage::Reflect(eng::Fields<SelectLevelPage>& f) {
    f.Add("page", &SelectLevelPage::page);
    f.Add("pageItemPref", &SelectLevelPage::pageItemPref);
    f.Add("columns", &SelectLevelPage::columns);
    f.Add("cellSize", &SelectLevelPage::cellSize);
    f.Add("spacing", &SelectLevelPage::spacing);
}

void SelectLevelPage::Place(eng::GameObject* obj, int index) const {
    auto* rt = obj->GetComponent<eng::RectTransform>();
    if (!rt || columns <= 0)
        return;
    // Rounds up so that a partly filled last row counts: 10 items in 3 columns give (10 + 2) / 3 =
    // 4 rows.
    int rows = (Constant::LEVEL_ON_PAGE + columns - 1) / columns;
    int col = index % columns;
    int row = index / columns;
    eng::Vec2 step = cellSize + spacing;
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = cellSize;
    // Offsets are taken from the grid's centre. With 3 columns and a step of 288, the columns sit
    // at -288, 0 and 288; y falls as the row grows, so row 0 is on top.
    rt->anchoredPosition = {(col - (columns - 1) * 0.5f) * step.x, ((rows - 1) * 0.5f - row) * step.y};
}

void SelectLevelPage::Awake() {
    if (!pageItemPref) {
        eng::Log::Error("SelectLevelPage: no pageItemPref");
        return;
    }
    for (int i = 0; i < Constant::LEVEL_ON_PAGE; ++i) {
        eng::GameObject* obj = pageItemPref->Instantiate(gameObject);
        PageItem* item = obj ? obj->GetComponent<PageItem>() : nullptr;
        if (!item) {
            eng::Log::Error("SelectLevelPage: ", pageItemPref->File(), " has no PageItem");
            if (obj)
                eng::Destroy(obj);
            // Later copies come from the same template, so building stops here; the items already
            // made stay usable because SetData loops over the list's real size.
            return;
        }
        items.push_back(item);
        Place(obj, i);
    }
}

void SelectLevelPage::SetData(int p) {
    page = p;
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->SetData(p * Constant::LEVEL_ON_PAGE + static_cast<int>(i) + 1);
}
