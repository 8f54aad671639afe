// The single-instance machinery's log category, warnings only by default.
#include "app/InstanceLog.h"

namespace tavistry {

Q_LOGGING_CATEGORY(lcInstance, "tavistry.instance", QtWarningMsg)

}  // namespace tavistry
