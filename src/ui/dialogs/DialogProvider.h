// The seam between the main window and the modal dialogs it runs: the picture
// open and save dialogs and the error box. The program uses the Qt dialogs;
// tests answer through a scripted implementation.
#pragma once

#include <QString>
#include <optional>

namespace tavistry {

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;

  // Runs the picture open dialog. Returns the chosen file's path, or nothing
  // when the user cancels. Each run starts where the previous one ended.
  virtual std::optional<QString> openPicture() = 0;

  // Runs the picture save dialog. Returns the chosen path (the default suffix
  // added to a name typed without one; overwriting already confirmed), or
  // nothing when the user cancels.
  virtual std::optional<QString> savePicture() = 0;

  // Shows text in an error box and returns once the user has closed it.
  virtual void showError(const QString& text) = 0;
};

}  // namespace tavistry
