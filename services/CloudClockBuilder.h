#pragma once

#include "services/CloudClock.h"
#include "services/DateTime.h"

#include <optional>
#include <string>
#include <vector>

/// Fetches the world time once per process from the first clock of a list that answers, asking
/// each up to `maxRetries` times. It advances frame by frame; nothing waits on the network.
class CloudClockBuilder {
public:
    enum class State { NotInitialized = 0, Initializing = 1, Initialized = 2, FailedToInitialize = 3 };

    static inline State currentState = State::NotInitialized;
    /// The fetched time, local.
    static inline DateTime cloudClockDate;
    static inline std::string errorMessage;
    static inline int connectionRetries = 0;
    static inline int serverClockIndex = 0;

    /// Starts the fetch (state Initializing). An empty list fails at once.
    static void InitializeCloudClock(const std::vector<CloudClock>& cloudClockList, int maxRetries);
    /// Fetches the time again from the same list (after a failure, or on a return to the game);
    /// nothing while a fetch runs. False when no fetch was ever started.
    static bool FetchAgain();
    /// The reply's time (currentDateTime, else datetime) read with `timeFormat`, as local time.
    static std::optional<DateTime> ParseReply(const std::string& text, const std::string& timeFormat,
                                              std::string* error = nullptr);
    /// True until the fetch has tried its last clock (the state may read FailedToInitialize
    /// while a later clock is still being asked).
    static bool IsFetching();
    /// Seconds a single request may take (setting clockTimeoutSeconds, default 10).
    static double TimeoutSeconds();

    /// Forgets the fetch and its result (tests).
    static void ResetForTests();
};
