// The log category of the single-instance machinery. Off unless switched on
// (QT_LOGGING_RULES="tavistry.instance.info=true"); the tests read it to see
// what a real process did.
#pragma once

#include <QLoggingCategory>

namespace tavistry {

Q_DECLARE_LOGGING_CATEGORY(lcInstance)

}  // namespace tavistry
