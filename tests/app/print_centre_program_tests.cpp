// The print centre opened from the main window: a layout chosen for slot 12
// is the current one while the window is open, and the status button says
// so; closing brings back the student file's own.
#include "app/shipped_program.h"
#include "core/app_context.h"
#include "print/ui/TFDruck.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QToolButton>

using namespace zedora;

namespace {

class PrintCentreProgram : public zedora::test::ShownProgramTest {};

TEST_F(PrintCentreProgram, SlotTwelveShowsOnTheStatusButtonUntilTheWindowCloses)
{
    auto* status = window->findChild<QToolButton*>("spLayout");
    ASSERT_TRUE(status);
    ASSERT_EQ(status->text(), "DEMO.LAY");
    const QString layouts = QDir(window->context().workspace).filePath("LAYOUT");
    ASSERT_TRUE(QFile::copy(layouts + "/DEMO.LAY", layouts + "/ZWEI.LAY"));
    ui.texts.enqueue(layouts + "/ZWEI.LAY");
    QString shownWhileOpen;
    QTimer::singleShot(0, [&] {
        auto* centre = qobject_cast<TFDruck*>(QApplication::activeModalWidget());
        ASSERT_TRUE(centre);
        centre->slotMenuChosen(12, "Ändern");
        shownWhileOpen = status->text();
        centre->reject();
    });
    window->findChild<QToolButton*>("SpeedButton10")->click();
    EXPECT_EQ(shownWhileOpen, "ZWEI.LAY");
    EXPECT_EQ(status->text(), "DEMO.LAY");
}

} // namespace
