#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Template;
} // namespace eng
class PageItem;

/// One page of the level selection: LEVEL_ON_PAGE level buttons made from pageItemPref when the
/// page wakes.
class SelectLevelPage : public eng::Component {
public:
    int32_t page = 0;
    std::shared_ptr<eng::Template> pageItemPref;
    std::vector<PageItem*> items;
    /// Grid of the items in canvas units: columns, cell size and gap, centred on the page.
    int32_t columns = 3;
    eng::Vec2 cellSize{240, 240};
    eng::Vec2 spacing{48, 48};

    int32_t Page() const { return page; }
    void SetPage(int32_t p) { page = p; }
    /// Fills the items for page `p` (from 0): levels p × LEVEL_ON_PAGE + 1 onwards.
    void SetData(int p);

    void Awake() override;
    static void Reflect(eng::Fields<SelectLevelPage>& f);

private:
    void Place(eng::GameObject* obj, int index) const;
};
