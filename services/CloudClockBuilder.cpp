/*
 * Fetches the world time through a small state machine that a per-frame hook drives.
 * InitializeCloudClock fills the one shared job and sends the first request; Tick then waits for
 * it to finish and either stores the time, repeats the request or moves on to the next clock.
 * Progress is split between the private job and the class's public static fields, so the helpers
 * here change both. The job's list stays after a fetch ends, which is what lets FetchAgain start
 * over.
 */
#include "services/CloudClockBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Settings.h"
#include "services/CloudClockResult.h"

#include <cstdio>
#include <memory>

namespace {

struct Job {
    // Stays true across retries and changes of clock, and drops only on success or when the list
    // runs out.
    bool active = false;
    std::vector<CloudClock> clocks;
    int maxRetries = 3;
    std::shared_ptr<eng::WebRequest> request;
    bool hooked = false;
};
Job& J() {
    static Job j;
    return j;
}

void Tick();

// Adds the frame hook once per process. ResetForTests leaves the flag set, so a later fetch does
// not add a second Tick.
void Hook() {
    if (J().hooked)
        return;
    J().hooked = true;
    eng::Engine::Get().AddHook(
        eng::Engine::Phase::PostUpdate, [] { Tick(); }, 40);
}

void Ask() {
    const CloudClock& c = J().clocks[CloudClockBuilder::serverClockIndex];
    J().request = eng::WebRequest::Get(c.url, CloudClockBuilder::TimeoutSeconds());
}

/// Moves to the next clock, or ends the fetch when none is left.
void NextClock() {
    J().request.reset();
    ++CloudClockBuilder::serverClockIndex;
    if (CloudClockBuilder::serverClockIndex >= static_cast<int>(J().clocks.size())) {
        J().active = false;
        return;
    }
    // Retries are counted per clock, so each one starts with its full allowance.
    CloudClockBuilder::connectionRetries = 0;
    // With no tries allowed, the clock fails without a request and the call recurses to the next
    // one until the index reaches the end of the list.
    if (J().maxRetries <= 0) {
        eng::Log::Error("Error Loading Cloud Clock: " + J().clocks[CloudClockBuilder::serverClockIndex].url +
                        " Error:" + CloudClockBuilder::errorMessage);
        CloudClockBuilder::currentState = CloudClockBuilder::State::FailedToInitialize;
        NextClock();
        return;
    }
    Ask();
}

void Failed(const std::string& url) {
    eng::Log::Error("Error Loading Cloud Clock: " + url + " Error:" + CloudClockBuilder::errorMessage);
    // Set before moving on, so the state reads as failed while the next clock is asked; a later
    // success overwrites it.
    CloudClockBuilder::currentState = CloudClockBuilder::State::FailedToInitialize;
    NextClock();
}

void Tick() {
    Job& j = J();
    // Most frames of a fetch end here, with the request still under way.
    if (!j.active || !j.request || !j.request->isDone())
        return;
    const CloudClock& clock = j.clocks[CloudClockBuilder::serverClockIndex];
    if (!j.request->succeeded()) {
        ++CloudClockBuilder::connectionRetries;
        eng::Log::Warning("Error Loading Cloud Clock " + clock.url + ". Retrying connection " +
                          std::to_string(CloudClockBuilder::connectionRetries));
        CloudClockBuilder::errorMessage = j.request->error();
        // maxRetries counts requests, the first included: with 3, failures one and two ask again
        // and the third gives the clock up.
        if (CloudClockBuilder::connectionRetries < j.maxRetries)
            Ask();
        else
            Failed(clock.url);
        return;
    }
    std::string reply = j.request->text();
    std::string why;
    std::optional<DateTime> t = CloudClockBuilder::ParseReply(reply, clock.timeFormat, &why);
    if (!t) {
        // A reply that cannot be read counts as a failed clock; the next one is asked.
        CloudClockBuilder::errorMessage = why;
        Failed(clock.url);
        return;
    }
    DateTime date = t->AddSeconds(DateTime::Now().Second());
    CloudClockBuilder::cloudClockDate = date;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", date.Year(), date.Month(), date.Day(),
                  date.Hour(), date.Minute(), date.Second());
    eng::Log::Debug(std::string("Time Cloud Clock: ") + buf);
    CloudClockBuilder::currentState = CloudClockBuilder::State::Initialized;
    j.request.reset();
    j.active = false;
}

} // namespace

bool CloudClockBuilder::IsFetching() {
    return J().active;
}

double CloudClockBuilder::TimeoutSeconds() {
    return eng::Settings::GetNumber("clockTimeoutSeconds", 10);
}

std::optional<DateTime> CloudClockBuilder::ParseReply(const std::string& text, const std::string& timeFormat,
                                                      std::string* error) {
    std::optional<CloudClockResult> r = CloudClockResult::FromJson(text, error);
    if (!r)
        return std::nullopt;
    // currentDateTime wins when a reply carries both; datetime is read only when it is empty.
    const std::string& when = r->currentDateTime.empty() ? r->datetime : r->currentDateTime;
    if (when.empty()) {
        if (error)
            *error = "the reply has no currentDateTime or datetime";
        return std::nullopt;
    }
    std::optional<DateTime> t = DateTime::ParseExact(when, timeFormat);
    if (!t) {
        if (error)
            *error = "\"" + when + "\" does not match \"" + timeFormat + "\"";
        return std::nullopt;
    }
    // Converted here, so callers get local time whatever offset the reply was written in.
    return t->ToLocalTime();
}

void CloudClockBuilder::InitializeCloudClock(const std::vector<CloudClock>& cloudClockList, int maxRetries) {
    Hook();
    currentState = State::Initializing;
    Job& j = J();
    j.clocks = cloudClockList;
    j.maxRetries = maxRetries;
    j.active = true;
    // NextClock increments before it reads, so starting at -1 makes clock 0 the first one asked.
    serverClockIndex = -1;
    if (cloudClockList.empty()) {
        errorMessage = "no time service is set";
        eng::Log::Error("Error Loading Cloud Clock: Error:" + errorMessage);
        currentState = State::FailedToInitialize;
        j.active = false;
        return;
    }
    NextClock();
}

bool CloudClockBuilder::FetchAgain() {
    Job& j = J();
    // A running fetch is left alone and still counts as a yes.
    if (j.active)
        return true;
    if (j.clocks.empty())
        return false;
    // A copy, so the argument is not the same vector that InitializeCloudClock assigns to.
    std::vector<CloudClock> clocks = j.clocks;
    InitializeCloudClock(clocks, j.maxRetries);
    return true;
}

void CloudClockBuilder::ResetForTests() {
    J().active = false;
    J().request.reset();
    J().clocks.clear();
    currentState = State::NotInitialized;
    cloudClockDate = {};
    errorMessage.clear();
    connectionRetries = 0;
    serverClockIndex = 0;
}
