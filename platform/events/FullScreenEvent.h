/*
 * Declares an event that carries two flags, fullScreen and interactive, fixed at construction and
 * read through getters and the class record.
 */
#pragma once
// The event of a change of the window's full-screen state.

#include "platform/events/Event.h"

namespace tirna {

class FullScreenEvent : public Event {
public:
    // Every default is false, including bubbles, so without arguments the event neither bubbles
    // nor can be cancelled.
    explicit FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false, bool fullScreen = false,
                             bool interactive = false);
    ~FullScreenEvent() override;
    static std::shared_ptr<FullScreenEvent> make(std::string type, bool bubbles = false, bool cancelable = false,
                                                 bool fullScreen = false, bool interactive = false);

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }

    bool fullScreen() const { return fullScreen_; }
    bool interactive() const { return interactive_; }

protected:
    void appendTextFields(std::string& out) const override;

private:
    bool fullScreen_;
    bool interactive_;
};

}  // namespace tirna
