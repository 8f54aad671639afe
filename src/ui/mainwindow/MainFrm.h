// TQuillMain: the main window. Four picture slots (each a panel with its
// thumbnail, an Open and a Clear button, and a drop target), the three settings
// sliders with their labels, and the confirm, help and close buttons.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "sheet/SlotPicture.h"
#include "ui/dialogs/DialogProvider.h"
#include "ui/mainwindow/SlotLoads.h"

namespace Ui {
class TQuillMain;
}

class QCloseEvent;
class QFrame;
class QLabel;

namespace tavistry {

class TDropFiles;

class TQuillMain : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSlotCount = 4;

  // Builds the window with its controls. dialogs answers the open and save
  // dialogs and shows errors; when null, the window makes and owns Qt's dialogs.
  explicit TQuillMain(std::unique_ptr<DialogProvider> dialogs = nullptr, QWidget* parent = nullptr);
  ~TQuillMain() override;

  // What slot n (1 to 4) holds: an empty path for an empty slot.
  const SlotRecord& slotRecord(int slot) const;

  // The settings as the sliders stand now.
  int quality() const;
  int joiningMargin() const;
  int boxSize() const;

  DialogProvider& dialogs() noexcept { return *dialogs_; }

  // Starts loading the picture at path into slot n (1 to 4) beside the
  // window and returns: the slot is emptied at once and shows that it is
  // loading (its caption, the wait cursor over it); once decoded, it records
  // the path and full-size width and height and shows the thumbnail, unscaled
  // and centred, with the path as tooltip. A later load into the same slot,
  // or Clear, supersedes this one. When anything fails, the slot is left
  // empty, without a message. Never throws.
  void LoadSlotPicture(int slot, const QString& path);

  // Loads the pictures at paths into the slots that are empty now (neither
  // holding a picture nor loading one), from slot 1 on, one each, as
  // LoadSlotPicture does: which name goes to which slot is settled here,
  // whatever order their loads end in. Names beyond the empty slots are
  // ignored, and a name that cannot be loaded leaves its slot empty. Never
  // throws.
  void LoadIntoEmptySlots(const QStringList& paths);

  // Empties slot n: no record, thumbnail or tooltip; its load, if one runs,
  // is stopped and its result dropped.
  void ClearSlot(int slot);

  // Whether slot n is loading a picture.
  bool slotLoading(int slot) const;

  // Keeps the window's events going until no slot is loading any more.
  // Returns false when the window is closed first.
  bool WaitForSlotLoads();

  // The slot loads, for tests that hold and release their decodes.
  SlotLoads& slotLoads() noexcept { return *loads_; }

  // Handlers of the slot buttons; the sender's "tag" property (0 to 3) picks the slot.
  void OpenBtn1Click(QObject* sender);
  void ClearBtn1Click(QObject* sender);

  // Handlers of the four drop components: the first dropped name is loaded.
  void DropFiles1Drop(QObject* sender, const QStringList& files);
  void DropFiles2Drop(QObject* sender, const QStringList& files);
  void DropFiles3Drop(QObject* sender, const QStringList& files);
  void DropFiles4Drop(QObject* sender, const QStringList& files);

  // The confirm button (and Alt+P): waits for the slots still loading, then
  // builds the sheet of the slots that take part with the settings of that
  // moment, encodes it once, shows it in the modal preview and, when the
  // preview ends with Save, saves exactly those bytes. The window's events go
  // on meanwhile and the wait cursor shows; a second press then does
  // nothing, and closing the window ends the confirm. Does nothing visible
  // when no slot takes part or the sheet has no pixels. Errors end up in the
  // error box; never throws.
  void CreateBtnClick();

  void TrackBar1Change();
  void TrackBar2Change();
  void TrackBar3Change();
  void CloseBtnClick();

 signals:
  // The window is closing: every wait for work beside it ends.
  void closing();

 protected:
  // Stops the slot loads and ends every wait, so that the program can end at
  // once, however long a decode beside it would still run.
  void closeEvent(QCloseEvent* event) override;

  // Runs handler and shows any error it raises in an error box: no exception
  // may leave a Qt event handler.
  template <typename Handler>
  void runHandler(Handler&& handler);

 private:
  void FormCreate();
  void connectControls();
  void createDropTargets();
  void dropOnSlot(int slot, const QStringList& files);
  // Lights the slot's panel up while a file it would take is dragged over it.
  void showDropAcceptance(int slot, bool over);
  std::optional<std::vector<std::uint8_t>> encodeSheetBesideTheWindow();
  void slotLoadEnded(int slot, const QString& path, const std::optional<LoadedSlot>& loaded);
  void showSlotLoading(int slot, bool loading);
  void emptySlot(int slot);
  int runPreview(std::span<const std::uint8_t> jpeg);
  void showError(const std::exception& error);
  QLabel* slotImage(int slot) const;
  QFrame* slotPanel(int slot) const;

  std::unique_ptr<Ui::TQuillMain> ui_;
  std::unique_ptr<DialogProvider> dialogs_;
  std::array<SlotRecord, kSlotCount> slots_;
  std::array<TDropFiles*, kSlotCount> dropFiles_{};  // children of this window
  SlotLoads* loads_;                                 // a child of this window
  bool confirming_ = false;
  bool closing_ = false;
};

template <typename Handler>
void TQuillMain::runHandler(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    showError(error);
  }
}

}  // namespace tavistry
