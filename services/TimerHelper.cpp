/*
 * Keeps a callback and a runner object under one id for each live timer, and routes due times back
 * to the callbacks. The first timer that is set adds one engine hook, which ticks the runners
 * after each Update; a due runner reports to OnTimerEnd or OnRepeatTimerEvent, which look the
 * callback up by id. Both maps are shared by these steps, and a callback may set or kill timers,
 * its own included, so ids are looked up again and iterators are not kept across a callback.
 */
#include "services/TimerHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "services/TimerBehavior.h"

#include <string>
#include <vector>

ML_REGISTER_COMPONENT(TimerBehavior);

namespace {
struct TimerState {
    int timerID = 1;
    std::map<int, TimerFunctionDelegate> timerFuncDic;
    std::map<int, eng::Ref<eng::GameObject>> timerObj;
    bool ticking = false;
};
// A function-local static is built on the first call, so the state is ready however early a timer
// is set.
TimerState& S() {
    static TimerState s;
    return s;
}
} // namespace

int TimerHelper::GetTimerID() {
    return S().timerID++;
}

eng::GameObject* TimerHelper::MakeRunnerObject(int id) {
    eng::GameObject* obj = eng::GameObject::New(std::to_string(id));
    obj->DontDestroyOnLoad();
    return obj;
}

void TimerHelper::EnsureTicking() {
    // Nothing clears the flag, ResetForTests included, so the hook is added once per process.
    if (S().ticking)
        return;
    S().ticking = true;
    eng::Engine::Get().AddHook(
        eng::Engine::Phase::PostUpdate, [] { TickAll(); }, 100);
}

void TimerHelper::TickAll() {
    // Callbacks may set and kill timers: walk a copy of the ids, in creation order.
    std::vector<int> ids;
    ids.reserve(S().timerObj.size());
    for (auto& [id, obj] : S().timerObj)
        ids.push_back(id);
    for (int id : ids) {
        // Looked up again because an earlier callback in this pass may have killed the id. A timer
        // set during the pass is not in the copy and gets its first tick in the next one.
        auto it = S().timerObj.find(id);
        if (it == S().timerObj.end() || !it->second)
            continue;
        if (auto* runner = it->second->GetComponent<TimerBehavior>())
            runner->Tick();
    }
}

int TimerHelper::SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!func || !(fTime > 0))
        return kNoTimer;
    EnsureTicking();
    int id = GetTimerID();
    eng::GameObject* obj = MakeRunnerObject(id);
    auto* runner = obj->AddComponent<TimerBehavior>();
    // Both maps are filled before the runner begins, so its report finds the callback.
    S().timerFuncDic[id] = std::move(func);
    S().timerObj[id] = obj;
    runner->BeginTimer(&TimerHelper::OnTimerEnd, id, fTime, ignoreTimeScale);
    return id;
}

int TimerHelper::SetRepeatTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    if (!func || !(fTime > 0))
        return kNoRepeatTimer;
    EnsureTicking();
    int id = GetTimerID();
    eng::GameObject* obj = MakeRunnerObject(id);
    auto* runner = obj->AddComponent<TimerBehavior>();
    S().timerFuncDic[id] = std::move(func);
    S().timerObj[id] = obj;
    runner->BeginRepeatTimer(&TimerHelper::OnRepeatTimerEvent, id, fTime, ignoreTimeScale);
    return id;
}

void TimerHelper::OnTimerEnd(int timerID) {
    auto& s = S();
    if (auto it = s.timerFuncDic.find(timerID); it != s.timerFuncDic.end()) {
        // A copy: the callback may kill its own id, which erases the entry under us.
        TimerFunctionDelegate fn = it->second;
        fn();
        // Erased by id, since the callback may have removed the entry already; then this does
        // nothing.
        s.timerFuncDic.erase(timerID);
    }
    if (auto it = s.timerObj.find(timerID); it != s.timerObj.end()) {
        eng::GameObject* obj = it->second.Get();
        s.timerObj.erase(it);
        eng::Destroy(obj);
    }
}

void TimerHelper::OnRepeatTimerEvent(int timerID) {
    auto& s = S();
    if (auto it = s.timerFuncDic.find(timerID); it != s.timerFuncDic.end()) {
        // Each tick runs a fresh copy, so state a callback holds by value starts over every time;
        // what must last between ticks has to be captured by reference or pointer.
        TimerFunctionDelegate fn = it->second;
        fn();
    }
}

void TimerHelper::KillTimer(int timerID) {
    auto& s = S();
    s.timerFuncDic.erase(timerID);
    if (auto it = s.timerObj.find(timerID); it != s.timerObj.end()) {
        // Fetched first, because erasing the entry ends the iterator.
        eng::GameObject* obj = it->second.Get();
        s.timerObj.erase(it);
        // Cancelled at once: the runner's object answers destroyed from now on.
        eng::Destroy(obj);
    }
}

size_t TimerHelper::Count() {
    return S().timerObj.size();
}

void TimerHelper::ResetForTests() {
    std::vector<int> ids;
    for (auto& [id, obj] : S().timerObj)
        ids.push_back(id);
    // KillTimer erases from the map, so the ids were gathered beforehand.
    for (int id : ids)
        KillTimer(id);
    S().timerFuncDic.clear();
    S().timerID = 1;
}
