// TDropFiles: which drags it accepts, what a drop reports, that other events
// reach the target unchanged, and how it lets go of its target.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <vector>

#include "../QtTestPrinters.h"
#include "components/DropFilesUnit.h"

namespace tavistry {
namespace {

// A widget that records the types of the events that reach its own handling.
class RecordingWidget : public QWidget {
 public:
  std::vector<QEvent::Type> received;

 protected:
  bool event(QEvent* e) override {
    received.push_back(e->type());
    return QWidget::event(e);
  }
};

std::unique_ptr<QMimeData> FileDrag(const QStringList& paths) {
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths)
    urls.append(QUrl::fromLocalFile(path));
  mime->setUrls(urls);
  return mime;
}

bool DragEnterAccepted(QWidget& target, const QMimeData& mime) {
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QCoreApplication::sendEvent(&target, &enter);
  return enter.isAccepted();
}

// Delivers a drop as Qt does: the drag enters with enterMime, and only a
// widget that accepted the entry receives the drop of dropMime.
void Drop(QWidget& target, const QMimeData& enterMime, const QMimeData& dropMime) {
  if (!DragEnterAccepted(target, enterMime))
    return;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropMime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
}

void Drop(QWidget& target, const QMimeData& mime) {
  Drop(target, mime, mime);
}

struct Reports {
  int calls = 0;
  QObject* sender = nullptr;
  QStringList files;
};

void Record(TDropFiles& drop, Reports& reports) {
  drop.setOnDrop([&reports](QObject* sender, const QStringList& files) {
    ++reports.calls;
    reports.sender = sender;
    reports.files = files;
  });
}

TEST(DropFilesUnit, ReportsEveryDroppedPathWholeAndInOrder) {
  QWidget target;
  TDropFiles drop;
  drop.setTargetControl(&target);
  Reports reports;
  Record(drop, reports);

  // Longer than the 260 characters some systems cut names to, with spaces and
  // non-ASCII letters, and one name twice.
  const QString longName = QStringLiteral("/tmp/") + QString(300, QLatin1Char('x')) + ".png";
  const QStringList paths{QStringLiteral("/tmp/b 写真.jpg"), longName, QStringLiteral("/tmp/a.bmp"),
                          QStringLiteral("/tmp/b 写真.jpg")};
  Drop(target, *FileDrag(paths));

  EXPECT_EQ(reports.calls, 1);
  EXPECT_EQ(reports.sender, &drop);
  EXPECT_EQ(reports.files, paths);
  EXPECT_EQ(drop.names(), paths);
}

TEST(DropFilesUnit, EachDropReplacesTheNamesOfThePreviousOne) {
  QWidget target;
  TDropFiles drop;
  drop.setTargetControl(&target);
  Reports reports;
  Record(drop, reports);

  Drop(target, *FileDrag({"/tmp/1.png", "/tmp/2.png"}));
  Drop(target, *FileDrag({"/tmp/3.png"}));
  EXPECT_EQ(reports.calls, 2);
  EXPECT_EQ(reports.files, QStringList{"/tmp/3.png"});

  // Qt offers no drag without files to the component, but a drop whose data
  // changed under way can still arrive empty.
  QMimeData empty;
  Drop(target, *FileDrag({"/tmp/4.png"}), empty);
  EXPECT_EQ(reports.calls, 3) << "an empty drop is still reported";
  EXPECT_TRUE(reports.files.isEmpty());
  EXPECT_TRUE(drop.names().isEmpty());
}

TEST(DropFilesUnit, ReadsDropsWithoutAHandler) {
  QWidget target;
  TDropFiles drop;
  drop.setTargetControl(&target);
  Drop(target, *FileDrag({"/tmp/only.png"}));
  EXPECT_EQ(drop.names(), QStringList{"/tmp/only.png"});
}

TEST(DropFilesUnit, AcceptsOnlyDragsCarryingLocalFiles) {
  QWidget target;
  TDropFiles drop;
  drop.setTargetControl(&target);
  EXPECT_TRUE(target.acceptDrops());

  EXPECT_TRUE(DragEnterAccepted(target, *FileDrag({"/tmp/a.png"})));

  QMimeData text;
  text.setText(QStringLiteral("/tmp/a.png"));
  EXPECT_FALSE(DragEnterAccepted(target, text));

  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.com/a.png"))});
  EXPECT_FALSE(DragEnterAccepted(target, remote));

  QMimeData mixed;
  mixed.setUrls({QUrl(QStringLiteral("https://example.com/a.png")),
                 QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"))});
  EXPECT_TRUE(DragEnterAccepted(target, mixed));
  Reports reports;
  Record(drop, reports);
  Drop(target, mixed);
  EXPECT_EQ(reports.files, QStringList{"/tmp/b.png"}) << "only local paths are reported";
}

struct ActionCase {
  const char* name;
  Qt::DropActions possible;
  Qt::KeyboardModifiers modifiers;  // Shift asks for a move, Alt and Ctrl+Shift for a link
  Qt::DropAction proposed;          // what the drag proposes before the target answers
  bool taken;
};

class DropFilesAction : public testing::TestWithParam<ActionCase> {};

// A file manager proposes a move when Shift is held, or by default between
// folders; answering with that move would let it delete the user's file.
TEST_P(DropFilesAction, AnswersEveryDropAsACopy) {
  const ActionCase& c = GetParam();
  QWidget target;
  TDropFiles drop;
  drop.setTargetControl(&target);
  Reports reports;
  Record(drop, reports);
  const std::unique_ptr<QMimeData> mime = FileDrag({"/tmp/keep.jpg"});

  for (const QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove}) {
    SCOPED_TRACE(static_cast<int>(type));
    QDragMoveEvent drag(QPoint(5, 5), c.possible, mime.get(), Qt::LeftButton, c.modifiers, type);
    ASSERT_EQ(drag.proposedAction(), c.proposed);
    drag.ignore();
    QCoreApplication::sendEvent(&target, &drag);
    EXPECT_EQ(drag.isAccepted(), c.taken);
    if (c.taken) {
      EXPECT_EQ(drag.dropAction(), Qt::CopyAction);
    }
  }

  QDropEvent dropEvent(QPointF(5, 5), c.possible, mime.get(), Qt::LeftButton, c.modifiers);
  dropEvent.ignore();
  QCoreApplication::sendEvent(&target, &dropEvent);
  EXPECT_EQ(dropEvent.isAccepted(), c.taken);
  EXPECT_EQ(reports.calls, c.taken ? 1 : 0);
  if (c.taken) {
    EXPECT_EQ(dropEvent.dropAction(), Qt::CopyAction);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DropFilesAction,
    testing::Values(ActionCase{"Copy", Qt::CopyAction, Qt::NoModifier, Qt::CopyAction, true},
                    ActionCase{"MoveProposed", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier,
                               Qt::MoveAction, true},
                    ActionCase{"LinkProposed", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                               Qt::AltModifier, Qt::LinkAction, true},
                    ActionCase{"MoveOnly", Qt::MoveAction, Qt::NoModifier, Qt::MoveAction, false},
                    ActionCase{"LinkOnly", Qt::LinkAction, Qt::NoModifier, Qt::LinkAction, false}),
    [](const testing::TestParamInfo<ActionCase>& param) { return param.param.name; });

TEST(DropFilesUnit, PassesEveryOtherEventToTheTargetUnchanged) {
  RecordingWidget target;
  TDropFiles drop;
  drop.setTargetControl(&target);
  target.received.clear();

  // Events that Qt delivers as they are, without companions of its own.
  QEvent user(QEvent::User);
  QStatusTipEvent tip(QStringLiteral("tip"));
  QEvent later(static_cast<QEvent::Type>(QEvent::User + 1));
  QCoreApplication::sendEvent(&target, &user);
  QCoreApplication::sendEvent(&target, &tip);
  QCoreApplication::sendEvent(&target, &later);
  const std::vector<QEvent::Type> expected{QEvent::User, QEvent::StatusTip,
                                           static_cast<QEvent::Type>(QEvent::User + 1)};
  EXPECT_EQ(target.received, expected);

  Drop(target, *FileDrag({"/tmp/a.png"}));
  EXPECT_EQ(target.received, expected) << "the drag and drop stay with the component";
}

TEST(DropFilesUnit, LetsGoOfATargetDestroyedFirst) {
  TDropFiles drop;
  {
    QWidget target;
    drop.setTargetControl(&target);
  }
  EXPECT_EQ(drop.TargetControl(), nullptr);
  // Setting and clearing a target afterwards must not touch the dead widget
  // (AddressSanitizer checks it).
  QWidget another;
  drop.setTargetControl(&another);
  drop.setTargetControl(nullptr);
  EXPECT_FALSE(another.acceptDrops());
}

TEST(DropFilesUnit, GivesTheOldTargetBackWhenGivenAnother) {
  QWidget first;
  RecordingWidget droppable;
  droppable.setAcceptDrops(true);
  QWidget second;
  TDropFiles drop;
  Reports reports;
  Record(drop, reports);
  drop.setTargetControl(&first);
  drop.setTargetControl(&droppable);
  drop.setTargetControl(&second);

  EXPECT_FALSE(first.acceptDrops()) << "each old target gets its own setting back";
  EXPECT_TRUE(droppable.acceptDrops());
  EXPECT_FALSE(DragEnterAccepted(first, *FileDrag({"/tmp/old.png"})));
  droppable.received.clear();
  Drop(droppable, *FileDrag({"/tmp/old.png"}));
  EXPECT_EQ(reports.calls, 0);
  EXPECT_EQ(droppable.received.front(), QEvent::DragEnter)
      << "the old target handles its events itself again";

  Drop(second, *FileDrag({"/tmp/new.png"}));
  EXPECT_EQ(reports.files, QStringList{"/tmp/new.png"});
}

TEST(DropFilesUnit, DestroyedComponentLeavesItsTargetWorking) {
  RecordingWidget target;
  {
    TDropFiles drop;
    drop.setTargetControl(&target);
  }
  EXPECT_FALSE(target.acceptDrops());
  target.received.clear();
  QStatusTipEvent tip(QStringLiteral("tip"));
  QCoreApplication::sendEvent(&target, &tip);
  EXPECT_EQ(target.received, std::vector<QEvent::Type>{QEvent::StatusTip});
}

}  // namespace
}  // namespace tavistry
