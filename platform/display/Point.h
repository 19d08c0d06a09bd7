#pragma once
// A point in some object's coordinates.

namespace tirna {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point& other) const = default;
};

}  // namespace tirna
