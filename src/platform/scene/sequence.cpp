/*
 * Records in the promise what a suspended sequence waits for. Each wait sets all three fields, so
 * nothing left from an earlier wait can delay it.
 */
#include "scene/sequence.h"

#include "scene/scene.h"
#include "scene/time.h"

namespace sw {

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.readyFrame = p.scene->time().frameCount + 1;
    // At game time 12, a wait of 1.5 seconds gives 13.5.
    p.wakeTime = p.scene->time().time + seconds;
    p.condition = {};
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.readyFrame = p.scene->time().frameCount + 1;
    p.wakeTime = 0;
    p.condition = {};
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.readyFrame = p.scene->time().frameCount + 1;
    p.wakeTime = 0;
    p.condition = condition;
}

}  // namespace sw
