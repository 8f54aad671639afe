// Collecting decode warnings: one entry per kind, counts added up.
#include "imaging/format/DecodeReport.h"

#include <utility>

namespace tavistry {

void DecodeReport::add(DecodeWarning warning) {
  for (DecodeWarning& kept : warnings_) {
    if (kept.kind == warning.kind) {
      kept.count += warning.count;
      return;
    }
  }
  warnings_.push_back(std::move(warning));
}

}  // namespace tavistry
