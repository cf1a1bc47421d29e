#include "engine/services/AdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/services/LocalAdNetwork.h"

namespace eng {

namespace {
std::unique_ptr<AdNetwork>& Slot() {
    // The network unhooks itself from the engine when destroyed, so the engine must outlive it.
    Engine::Get();
    static std::unique_ptr<AdNetwork> network;
    return network;
}
} // namespace

AdNetwork& AdNetwork::Get() {
    if (!Slot())
        Slot() = std::make_unique<LocalAdNetwork>();
    return *Slot();
}

void AdNetwork::Set(std::unique_ptr<AdNetwork> network) {
    Slot() = std::move(network);
}

} // namespace eng
