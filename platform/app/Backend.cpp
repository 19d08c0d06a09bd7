#include "platform/app/Backend.h"

namespace tirna {

Backend::~Backend() = default;

}  // namespace tirna
