#pragma once

#include "engine/core/Ref.h"
#include "engine/services/Advert.h"

#include <memory>

namespace eng {

class GameObject;

/// An advert of the local network: a load timer, a loaded flag and, while shown, its view.
class LocalAdvert : public Advert, public std::enable_shared_from_this<LocalAdvert> {
public:
    LocalAdvert(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
    ~LocalAdvert() override;

    AdFormat Format() const override { return format_; }
    const std::string& UnitId() const override { return unitId_; }
    void Load() override;
    bool IsLoaded() const override { return loaded_; }
    void Show() override;
    void Hide() override;

    bool IsShowing() const;
    /// Advances a pending load; the network calls it every frame.
    void Tick(float seconds);
    /// The view reports its end; `earned` when a rewarded advert ran to its end.
    void OnViewClosed(bool earned);

private:
    AdFormat format_;
    std::string unitId_;
    bool loading_ = false;
    bool loaded_ = false;
    float loadLeft_ = 0;
    Ref<GameObject> view_;
};

} // namespace eng
