#pragma once
// The event that carries a failure nobody caught, dispatched by the stage's error handling.

#include "platform/events/Event.h"

namespace tirna {

class UncaughtErrorEvent : public Event {
public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    explicit UncaughtErrorEvent(std::string type = UNCAUGHT_ERROR, bool bubbles = true, bool cancelable = true,
                                Value error = Value());
    ~UncaughtErrorEvent() override;
    static std::shared_ptr<UncaughtErrorEvent> make(std::string type = UNCAUGHT_ERROR, bool bubbles = true,
                                                    bool cancelable = true, Value error = Value());

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

    // The failure value, as it was thrown.
    const Value& error() const { return error_; }

protected:
    void appendTextFields(std::string& out) const override;

private:
    Value error_;
};

}  // namespace tirna
