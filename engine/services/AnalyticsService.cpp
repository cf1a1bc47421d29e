/*
 * Keeps the program's single analytics service and gives the dependency statuses their names. Get
 * creates a FileAnalytics whenever the slot is empty, so a service installed with Set before the
 * first Get means the file one is never made.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/services/FileAnalytics.h"

namespace eng {

namespace {
std::unique_ptr<AnalyticsService>& Slot() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}
} // namespace

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavilableMissing:
        return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Get() {
    if (!Slot())
        Slot() = std::make_unique<FileAnalytics>();
    return *Slot();
}

void AnalyticsService::Set(std::unique_ptr<AnalyticsService> service) {
    // The previous service is destroyed here, which ends references obtained earlier from Get.
    Slot() = std::move(service);
}

} // namespace eng
