#pragma once
// The event of an interval timer's tick and of its completion.

#include "platform/events/Event.h"

namespace tirna {

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false);
    ~TimerEvent() override;
    static std::shared_ptr<TimerEvent> make(std::string type, bool bubbles = false, bool cancelable = false);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

}  // namespace tirna
