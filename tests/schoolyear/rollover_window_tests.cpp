// The rollover dialog over the demo class: the checklist marked with its
// exception groups, the default target, and a file made from it.
#include "app/shipped_program.h"
#include "base/path_resolver.h"
#include "data/current_student_file.h"
#include "exchange/tolvo_server.h"
#include "schoolyear/ui/TFschulhj.h"
#include "rollover_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

using namespace zedora;

namespace {

using RolloverWindow = zedora::test::ShownProgramTest;

TEST_F(RolloverWindow, MarksTheColumnsAndMakesTheNewFile)
{
    TFschulhj dialog(*window, window.get());
    dialog.show();
    auto* clb = dialog.findChild<QListWidget*>("clb");
    ASSERT_TRUE(clb);
    ASSERT_GT(clb->count(), 0);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("akt_datei")->text(), window->studentFile().path());
    const QStringList marked = dialog.checkedFields();
    EXPECT_FALSE(marked.isEmpty());
    for (const QString& f : marked) {
        EXPECT_FALSE(f.contains("AG")) << f.toStdString();
        EXPECT_FALSE(f.contains("WPK")) << f.toStdString();
        EXPECT_NE(f, "NAME");
    }
    const QString dir = QStringLiteral(ZEDORA_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    dialog.grab().save(dir + "/TFschulhj.png");

    dialog.keepAll();
    EXPECT_TRUE(dialog.checkedFields().isEmpty());
    dialog.markAll();
    EXPECT_EQ(dialog.checkedFields(), marked);

    // The demo file lies in the last data directory: another name there.
    dialog.findChild<QLineEdit*>("neueDatei")->setText("NEU10B");
    auto* dirs = dialog.findChild<QComboBox*>("shjbox2");
    dirs->setCurrentText(window->studentFile().dataDirectoryName());
    const QString source = window->studentFile().path();
    const QByteArray before = [&] { QFile f(source); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ui.answers.append(Answer::Yes);
    ASSERT_TRUE(dialog.createFile()) << ui.messages().join("|").toStdString();
    EXPECT_TRUE(dialog.fileCreated());
    const QString target = QFileInfo(source).absolutePath() + "/NEU10B.DBF";
    EXPECT_TRUE(QFileInfo::exists(target));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(dialog.checkedFields().isEmpty());

    ui.clear();
    ui.answers.append(Answer::Yes);
    dialog.closeDialog();
    EXPECT_EQ(ui.messages(), QStringList({"Soll die neu erstellte Datei NEU10B.DBF\n\nim Verzeichnis "
                                          + QFileInfo(source).dir().dirName() + "\n\ngeöffnet werden?\n"}));
    EXPECT_EQ(QFileInfo(window->studentFile().path()).fileName().toUpper(), "NEU10B.DBF");
}

TEST_F(RolloverWindow, AClickOnTheCurrentFileOpensAnotherOne)
{
    const QString source = window->studentFile().path();
    const QString other = QFileInfo(source).absolutePath() + "/ANDERE.DBF";
    ASSERT_TRUE(QFile::copy(source, other));
    const QString memo = source.left(source.size() - 4);
    QFile::copy(memo + ".dbt", QFileInfo(other).absolutePath() + "/ANDERE.DBT");
    TFschulhj dialog(*window, window.get());
    dialog.show();
    ui.texts.append(other);
    auto* current = dialog.findChild<QLineEdit*>("akt_datei");
    QTest::mouseClick(current, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(window->studentFile().path()).fileName().toUpper(), "ANDERE.DBF");
    EXPECT_EQ(current->text(), window->studentFile().path());
    EXPECT_FALSE(dialog.checkedFields().isEmpty());
}

// "Abgleichdaten (Tolvo) bereit stellen": the school server's data become
// TMP\TolvoToSibank.DBF through the import window, and the rollover of a
// 5a compares with it.
TEST_F(RolloverWindow, ComparisonDataFromTheSchoolServer)
{
    zedora::test::TolvoServer server;
    ASSERT_TRUE(server.running()) << "The TOLVO test server did not start:\n" << server.log();
    Settings& s = app->settings;
    s.TolvoHost = "127.0.0.1";
    s.TolvoPort = server.port();
    s.TolvoLogin = "tolvo";
    const QString dir = QFileInfo(window->studentFile().path()).absolutePath();
    const QString klasse = dir + "/5A.DBF";
    zedora::test::writeStudentFile(klasse, {{"Albrecht", "Hannah", "5a"}, {"Bäcker", "Jonas", "5a"},
                                            {"Weggezogen", "Tom", "5a"}});
    ASSERT_TRUE(window->studentFile().open(klasse));

    TFschulhj dialog(*window, window.get());
    dialog.show();
    auto* compare = dialog.findChild<QCheckBox*>("CheckBox1");
    auto* provide = dialog.findChild<QPushButton*>("SpeedButton6");
    ASSERT_TRUE(compare && provide);
    s.ImportArt = 2;   // a Sibank file is chosen, not made
    compare->setChecked(true);
    EXPECT_FALSE(provide->isEnabled());
    compare->setChecked(false);
    s.ImportArt = 0;
    EXPECT_FALSE(provide->isEnabled());
    compare->setChecked(true);
    ASSERT_TRUE(provide->isEnabled());

    QString importTitle;
    QTimer::singleShot(0, [&] {
        QWidget* import = QApplication::activeModalWidget();
        ASSERT_TRUE(import);
        importTitle = import->windowTitle();
        import->findChild<QLineEdit*>("PasswortEdit")->setText("tolvo");
        QTimer::singleShot(0, [] {
            QApplication::activeModalWidget()->findChild<QPushButton*>("WeiterBtn")->click();
        });
        import->findChild<QPushButton*>("BereitBtn")->click();
    });
    provide->click();
    EXPECT_EQ(importTitle, "Neuanlegen und Stammdatenimport");
    const QString comparison = resolvePath(app->workspace + "TMP") + "/TolvoToSibank.DBF";
    ASSERT_TRUE(QFileInfo::exists(comparison)) << ui.messages().join("|").toStdString();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("sibdatei")->text(), comparison);
    EXPECT_EQ(s.SibankDatei, comparison);

    dialog.findChild<QLineEdit*>("neueDatei")->setText("5A-NEU");
    dialog.findChild<QComboBox*>("shjbox2")->setCurrentText(window->studentFile().dataDirectoryName());
    ui.clear();
    ui.answers.append(Answer::Yes);
    ASSERT_TRUE(dialog.createFile()) << ui.messages().join("|").toStdString();
    // 14 pupils of 5a on the server: two refreshed, twelve added, one gone.
    EXPECT_TRUE(ui.messages().contains("12 Schüler wurde(n) ergänzt \n\n1 Schüler wurde(n) entfernt!\n"))
        << ui.messages().join("|").toStdString();
    const auto students = zedora::test::readStudents(dir + "/5A-NEU.DBF");
    EXPECT_EQ(students.size(), 14u);
    EXPECT_EQ(students.count("Weggezogen, Tom"), 0u);
    ASSERT_EQ(students.count("Albrecht, Hannah"), 1u);
    EXPECT_EQ(students.find("Albrecht, Hannah")->second["AG1"], "altAG");   // working groups kept
    EXPECT_EQ(students.find("Köhler, Finn")->second["AG1"], "Roboter-AG");
}

} // namespace
