#pragma once
// The time source of one loop: milliseconds as a double, from an arbitrary origin.

namespace tirna {

class Clock {
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock();
    virtual double now() const = 0;
};

}  // namespace tirna
