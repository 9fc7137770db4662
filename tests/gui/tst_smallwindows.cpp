/*
 * Tests the program's small windows: the help viewer and its topics, web page addresses, the
 * splash, welcome and about windows, the width of message boxes, and the date picker. init gives
 * each test a fresh temporary program folder and a RecordingUi that records boxes, beeps, played
 * waves and the pointer. UrlCatcher is registered as the https handler, so the addresses the
 * program opens are collected instead of reaching a browser. Date picker tests queue a zero-delay
 * timer before calling pickFor; the timer fires inside the picker's modal loop and drives it until
 * it closes.
 */
#include "ModalHelpers.h"
#include "RecordingUi.h"
#include "data/Feedback.h"
#include "data/Paths.h"
#include "data/SqlText.h"
#include "kit/frmDate.h"
#include "platform/Clock.h"
#include "shell/Help.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "shell/frmWelcome.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Every address handed over, in order; init empties it before each test.
    QList<QUrl> urls;
public slots:
    // It must be a slot named "open", because setUrlHandler is given this object and that method
    // name.
    void open(const QUrl& url) { urls << url; }
};

namespace {

// The open date picker (the modal window of the moment).
frmDate* openPicker() {
    // Scans the top-level widgets for a visible frmDate and returns nullptr when there is none.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* picker = qobject_cast<frmDate*>(w); picker && picker->isVisible())
            return picker;
    return nullptr;
}

// Hides a picker a failed check left open, so the test ends instead of waiting.
struct HideOnExit {
    // It runs when the timer's lambda returns, and a failed QVERIFY returns from that lambda.
    // Hiding the picker there lets pickFor's modal loop end.
    ~HideOnExit() {
        if (frmDate* p = openPicker())
            p->hide();
    }
};

} // namespace

class tst_SmallWindows : public QObject {
    Q_OBJECT

private:
    // Both pointers are made in init and deleted in cleanup, so each test starts with an empty
    // folder and an empty recording.
    QTemporaryDir* m_dir = nullptr;
    RecordingUi* m_ui = nullptr;
    UrlCatcher m_urls;

private slots:
    void initTestCase() {
        // Without this, closing the last window, such as the help viewer, could quit the
        // application between tests.
        QApplication::setQuitOnLastWindowClosed(false);
        // Every https address the program opens goes to m_urls.open.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    }

    // The handler is removed at the end of the run, while m_urls still exists.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init() {
        m_dir = new QTemporaryDir;
        // The help file and other program files go in the temporary folder.
        // missingHelpFileIsReported relies on it starting empty.
        setProgramFolder(m_dir->path());
        m_ui = new RecordingUi;
        m_urls.urls.clear();
    }

    void cleanup() {
        // The viewer may close after quit() returns, so the check polls until it is gone before
        // the folder is deleted.
        frmHelp::quit();
        QTRY_VERIFY(!frmHelp::current());
        delete m_ui;
        delete m_dir;
    }

    void helpFileHasEveryTopic() {
        installHelpFile();
        QFile f(helpFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The failure message names the topic whose anchor is missing.
        for (int topic : {1, 200, 300, 400, 500, 700, 900})
            QVERIFY2(html.contains(QStringLiteral("<a name=\"%1\">").arg(topic)), qPrintable(QString::number(topic)));
        // A second install leaves an unchanged file alone.
        const QDateTime written = QFileInfo(helpFilePath()).lastModified();
        installHelpFile();
        QCOMPARE(QFileInfo(helpFilePath()).lastModified(), written);
    }

    void helpOpensTheTopic() {
        installHelpFile();
        // For the "Sensative" command, helpContextId chooses the topic shown; 500 leads to the
        // page on leagues.
        helpContextId = 500;
        showHelp(QStringLiteral("Sensative"));
        QVERIFY(frmHelp::current());
        QVERIFY(frmHelp::current()->isVisible());
        QCOMPARE(frmHelp::current()->topic(), QStringLiteral("500"));
        QVERIFY(frmHelp::current()->browser()->toPlainText().contains(QStringLiteral("Leagues")));
        QCOMPARE(m_ui->pointer(), PointerDefault);
        helpContextId = 900;
        showHelp(QStringLiteral("Sensative"));
        QCOMPARE(frmHelp::current()->topic(), QStringLiteral("900"));
        QVERIFY(m_ui->boxes.isEmpty());

        // "Quit" closes the viewer.
        showHelp(QStringLiteral("Quit"));
        QTRY_VERIFY(!frmHelp::current());
    }

    // The viewer has no button to close it: Escape does, with the focus anywhere in it.
    void escapeClosesTheHelp() {
        installHelpFile();
        helpContextId = 700;
        showHelp(QStringLiteral("Sensative"));
        QVERIFY(frmHelp::current());
        QVERIFY(QTest::qWaitForWindowActive(frmHelp::current(), kWindowWait));
        frmHelp::current()->browser()->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), frmHelp::current()->browser(), kWindowWait);
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QTRY_VERIFY(!frmHelp::current());
        // Opened again, it shows the topic asked for.
        showHelp(QStringLiteral("Sensative"));
        QVERIFY(frmHelp::current());
        QCOMPARE(frmHelp::current()->topic(), QStringLiteral("700"));
    }

    void helpCommandsCompareExactly() {
        installHelpFile();
        // Command names are compared case by case: lower-case "sensative" opens nothing and leaves
        // the pointer alone, while "Index" opens topic 1.
        showHelp(QStringLiteral("sensative"));
        QVERIFY(!frmHelp::current());
        QCOMPARE(m_ui->pointer(), PointerDefault);
        showHelp(QStringLiteral("Index"));
        QVERIFY(frmHelp::current());
        QCOMPARE(frmHelp::current()->topic(), QStringLiteral("1"));
    }

    void missingHelpFileIsReported() {
        // The fresh program folder holds no help file, since installHelpFile was not called.
        QVERIFY(!QFile::exists(helpFilePath()));
        helpContextId = 1;
        showHelp(QStringLiteral("Sensative"));
        QCOMPARE(m_ui->boxes.size(), 1);
        QCOMPARE(m_ui->boxes[0].text,
                 QStringLiteral("It appears that you have installed the minimum version of Quorvanti because the the "
                                "file:\n\n") +
                     helpFilePath() +
                     QStringLiteral("\n\nwas not found.  The help functionality requires the full installation of "
                                    "Quorvanti."));
        QCOMPARE(m_ui->boxes[0].title, QStringLiteral("Quorvanti Message"));
        QCOMPARE(m_ui->boxes[0].icon, MsgIcon::Information);
        QVERIFY(!frmHelp::current());
        QCOMPARE(m_ui->pointer(), PointerDefault);
        // Leaving the program says nothing.
        showHelp(QStringLiteral("Quit"));
        QCOMPARE(m_ui->boxes.size(), 1);
    }

    void webPages() {
        const QString home = webPageAddress(QStringLiteral("HOME"));
        QVERIFY(home.startsWith(QStringLiteral("https://")));
        // Names are trimmed but case-sensitive, and a name not known gives an empty string.
        QCOMPARE(webPageAddress(QStringLiteral("  HOME ")), home);
        QCOMPARE(webPageAddress(QStringLiteral("SUPPORT")), home + QStringLiteral("/support.htm"));
        QCOMPARE(webPageAddress(QStringLiteral("UPDATES")), home + QStringLiteral("/updates.htm"));
        QCOMPARE(webPageAddress(QStringLiteral("home")), QString());
        // The trimmed name's address is handed to the desktop, where m_urls catches it.
        openWebPage(QStringLiteral(" HOME "));
        QCOMPARE(m_urls.urls, QList<QUrl>({QUrl(home)}));
    }

    void splashClosesByItself() {
        // The second argument, 20, sets the timer's interval in place of the 4000 ms default, so
        // the test finishes quickly.
        frmSplash splash(nullptr, 20);
        QCOMPARE(frmSplash::kShowMilliseconds, 4000);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.STart_Timer()->interval(), 20);
        splash.exec(); // returns only when its timer has closed it
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.STart_Timer()->isActive());
    }

    void welcomeGreetsAndPlaysOnce() {
        frmWelcome welcome;
        QCOMPARE(welcome.windowTitle(), QStringLiteral("Welcome"));
        QCOMPARE(welcome.Greeting1()->text(), QStringLiteral("Welcome to Quorvanti 3.0!"));
        QCOMPARE(welcome.Greeting2()->text(),
                 QStringLiteral("You now have the tools to quickly and easily manage fantasy race leagues."));
        QCOMPARE(welcome.BUT_Continue()->text(), QStringLiteral("&Continue..."));
        welcome.show();
        // No wave file is there, so the sound falls back to a beep.
        QTRY_COMPARE(m_ui->beeps, 1);
        QCOMPARE(m_ui->playedWaves.size(), 1);
        QCOMPARE(m_ui->pointer(), PointerDefault);
        welcome.BUT_Continue()->click();
        QVERIFY(!welcome.isVisible());
        QCOMPARE(welcome.result(), int(QDialog::Accepted));
        // Continue sets the hourglass pointer and does not sound again.
        QCOMPARE(m_ui->pointer(), PointerHourglass);
        QCOMPARE(m_ui->beeps, 1);
    }

    void aboutWindow() {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Quorvanti"));
        QCOMPARE(about.AboutTitle()->text(), QStringLiteral("Quorvanti"));
        QCOMPARE(about.Version()->text(), QStringLiteral("Version 3.0.0"));
        about.show();
        // A click on the picture opens the home page.
        QTest::mouseClick(about.Image1(), Qt::LeftButton);
        QCOMPARE(m_urls.urls, QList<QUrl>({QUrl(webPageAddress(QStringLiteral("HOME")))}));

        // With nothing on the search path there is no system information program.
        const QByteArray path = qgetenv("PATH");
        // PATH is set to the empty temporary folder so the lookup finds no program. It is restored
        // straight after the click, before any check can fail.
        qputenv("PATH", m_dir->path().toUtf8());
        about.findChild<QPushButton*>(QStringLiteral("BUT_SysInfo"))->click();
        qputenv("PATH", path);
        QCOMPARE(m_ui->boxes.size(), 1);
        QCOMPARE(m_ui->boxes[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
        QVERIFY(about.isVisible());
        about.findChild<QPushButton*>(QStringLiteral("BUT_Ok"))->click();
        QVERIFY(!about.isVisible());
    }

    // A box is wide enough for the window manager to show its whole title beside the frame's icon
    // and buttons (squares about the title's height), however short its text.
    void boxesAreWideEnoughForTheirTitles() {
        // Title width is measured in the bold system title font.
        QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        bold.setBold(true);
        const QFontMetrics title(bold);
        // The three boxes below are answered in turn with Ok, Ok and Cancel, and whileOpen checks
        // each one while it is shown.
        AnsweredBoxes boxes({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Cancel});
        boxes.whileOpen = [&title](QMessageBox* box) {
            // The space needed is the title's advance plus four squares of the title's height for
            // the frame's icon and buttons.
            QVERIFY2(box->frameGeometry().width() >= title.horizontalAdvance(box->windowTitle()) + 4 * title.height(),
                     qPrintable(box->windowTitle()));
        };
        showValidation(QStringLiteral("Invalid Entry"));
        showInfo(QStringLiteral("Import Complete."));
        // The second argument becomes the question box's title.
        askQuestion(QStringLiteral("Do you want to save changes"), QStringLiteral("Alpha Racex Championship Round 12"));
        QCOMPARE(boxes.titles, QStringList({"Quorvanti", "Quorvanti Message", "Alpha Racex Championship Round 12"}));
    }

    void datePicker() {
        // A click on a day closes the picker with that day; browsing months does not.
        const QDate start(2024, 3, 14);
        QString picked;
        // pickFor runs a modal loop, and this timer fires inside that loop to drive the picker.
        QTimer::singleShot(0, this, [&] {
            HideOnExit guard;
            frmDate* picker = openPicker();
            QVERIFY(picker);
            QVERIFY(QTest::qWaitForWindowExposed(picker, kWindowWait));
            QCalendarWidget* calendar = picker->MonthView1();
            QCOMPARE(calendar->selectedDate(), start);
            calendar->showNextMonth();
            QVERIFY(picker->isVisible());
            // The same day of the shown month, clicked on the calendar's grid.
            auto* grid = calendar->findChild<QTableView*>();
            QVERIFY(grid);
            // Grid row 0 holds the day names. The r < 4 limit picks the 14th of the shown month,
            // not a 14th from the following month in the bottom rows.
            const QModelIndex day = [&] {
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    for (int c = 1; c < grid->model()->columnCount(); ++c) { // column 0: week numbers
                        const QModelIndex i = grid->model()->index(r, c);
                        if (i.data().toString() == QLatin1String("14") && r < 4)
                            return i;
                    }
                return QModelIndex();
            }();
            QVERIFY(day.isValid());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(day).center());
        });
        picked = frmDate::pickFor(shortDate(start), QPoint(10, 10), nullptr);
        // Browsing to April and clicking its 14th returns it in month/day/year form.
        QCOMPARE(picked, QStringLiteral("4/14/2024"));

        // A field with no date opens on today; clicking the selected day still returns it.
        QTimer::singleShot(0, this, [&] {
            HideOnExit guard;
            frmDate* picker = openPicker();
            QVERIFY(picker);
            QCOMPARE(picker->MonthView1()->selectedDate(), today());
            // Emitting clicked for the selected day stands in for a click on it, and the picker
            // returns that day.
            emit picker->MonthView1()->clicked(today());
        });
        // Text that is not a date opens the picker on today.
        picked = frmDate::pickFor(QStringLiteral("not a date"), QPoint(10, 10), nullptr);
        QCOMPARE(picked, shortDate(today()));

        // Escape closes the picker with nothing picked: the field keeps what it held, an empty
        // field too (not today's date), also after browsing to another month.
        for (const QString& field : {QString(), shortDate(start)}) {
            bool closed = false;
            QTimer::singleShot(0, this, [&] {
                HideOnExit guard;
                frmDate* picker = openPicker();
                QVERIFY(picker);
                picker->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(picker, kWindowWait));
                picker->MonthView1()->showNextMonth();
                QVERIFY(QApplication::focusWidget());
                QTest::keyClick(keyTarget(), Qt::Key_Escape);
                // closed records whether Escape hid the picker; pickFor's result is then checked
                // against the original field.
                closed = !picker->isVisible();
            });
            picked = frmDate::pickFor(field, QPoint(10, 10), nullptr);
            QVERIFY(closed);
            QCOMPARE(picked, field);
        }
    }
};

QTEST_MAIN(tst_SmallWindows)
#include "tst_smallwindows.moc"
