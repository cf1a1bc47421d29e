/*
 * Holds the process-wide social service, building the local one on first use; Set destroys the
 * previous service, so references from Get end there.
 */
#include "engine/services/SocialService.h"

#include "engine/services/LocalSocial.h"

namespace eng {

namespace {
std::unique_ptr<SocialService>& Slot() {
    static std::unique_ptr<SocialService> service;
    return service;
}
} // namespace

SocialService& SocialService::Get() {
    if (!Slot())
        Slot() = std::make_unique<LocalSocial>();
    return *Slot();
}

void SocialService::Set(std::unique_ptr<SocialService> service) {
    Slot() = std::move(service);
}

} // namespace eng
