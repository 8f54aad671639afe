// Saving the encoded sheet: the save dialog asks for the name, the data is
// written whole or not at all, and a failure is reported in an error box.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "ui/DialogProvider.h"

namespace tavistry {

// The error box text for a file that could not be saved, with the system's reason.
QString SaveFailureText(const QString& path, const QString& reason);

// Runs the save dialog and writes data to the chosen file through a temporary
// file in the same folder, so an existing file is replaced only by the whole
// new one. A cancelled dialog writes nothing. A failed write leaves any
// existing file untouched, shows SaveFailureText in an error box and returns
// normally. Throws only what the dialogs throw.
void SaveJpegData(DialogProvider& dialogs, std::span<const std::uint8_t> data);

}  // namespace tavistry
