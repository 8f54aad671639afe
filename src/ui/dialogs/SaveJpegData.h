// Saving the encoded sheet: the save dialog asks for the name, the data is
// written whole or not at all, and a failure is reported in an error box.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <span>

#include "ui/dialogs/DialogProvider.h"

namespace tavistry {

// The error box text for a file that could not be saved, with the reason.
QString SaveFailureText(const QString& path, const QString& reason);

// Why a save failed, as the window words it: the system's own reason where
// it gives one, our Japanese text otherwise, and a warning when the old file's
// content may have been lost.
QString SaveFailureReason(const std::exception& error);

// Runs the save dialog and writes data to the chosen file with
// WriteFileAtomically. A cancelled dialog writes nothing. A failed write shows
// SaveFailureText in an error box and returns normally. Throws only what the
// dialogs throw.
void SaveJpegData(DialogProvider& dialogs, std::span<const std::uint8_t> data);

}  // namespace tavistry
