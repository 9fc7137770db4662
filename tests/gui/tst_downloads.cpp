// The download buttons of the league editor (Import Races, Import Cars) and of the race window
// (Get Results), against a local FTP server holding the series files.
//
// Race 1 "Race One" (Wexford Cup, cars, 3/1/2024) has results for cars 1..4; league 500 plays the
// Wexford Cup by cars and has no members.

#include "../core/LocalFtpServer.h"
#include "ListTestHelpers.h"
#include "ModalHelpers.h"
#include "data/Paths.h"
#include "data/cLeague.h"
#include "editors/races/frmRace.h"
#include "editors/teams/frmLeague.h"
#include "exchange/FtpTransfer.h"
#include "kit/EditorGrid.h"
#include "posting/cRaces.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// These are the last box of each import, and checkLastBox compares them exactly, so a reworded
// message must be changed here too.
const QString Success = QStringLiteral("Download and Import completed successfully.");
const QString Failure = QStringLiteral("Download and Import failed.");

// A port nothing listens on: any transfer attempted there fails with a box of its own.
const QString NoServer = QStringLiteral("127.0.0.1:1");

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Public so a test can read it after handing the filter to a window. It only grows, so tests
    // compare two readings rather than one value.
    int paints = 0;

protected:
    // Counts, then defers to the base filter, which returns false, so the watched widget still
    // gets and handles its paint events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The FTP server and its served folder live for the whole run, while init and cleanup rebuild the
// data file and windows for each test.
class tst_Downloads : public QObject {
    Q_OBJECT

private:
    // Created in init and dropped last in cleanup. ui() reaches the recording UI through it, so
    // ui() needs init to have run.
    std::unique_ptr<TestDataFile> m_data;
    // Loaded by openLeague; the editor window below is filled from it.
    std::unique_ptr<cLeague> m_league;
    std::unique_ptr<frmLeague> m_leagueWindow;
    // Loaded by openRace; the race window below is filled from it.
    std::unique_ptr<cRaces> m_race;
    std::unique_ptr<frmRace> m_raceWindow;
    // Root that the FTP servers serve. The download folder inside it is created in initTestCase
    // and emptied in init.
    QTemporaryDir m_root;
    // Shared server, started once when it can run. Tests that need other server behaviour start
    // their own LocalFtpServer on the same root.
    LocalFtpServer m_server;
    // The host as it was before the run, restored in cleanupTestCase because tests point the host
    // at their own servers and at NoServer.
    QString m_previousHost;

    RecordingUi& ui() { return m_data->ui(); }

    // Writes the bytes as a file the server offers, in the download folder under the served root.
    // Truncate replaces any earlier content of that name.
    void serve(const char* name, const QByteArray& bytes) {
        QFile f(m_root.path() + QLatin1String(kDownloadFolder) + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Each test that downloads from the shared server calls this first. It skips when the server
    // could not run, and otherwise replaces the NoServer host set by init with the server's
    // address.
    void needServer() {
        if (!LocalFtpServer::available())
            QSKIP("no python3 with pyftpdlib");
        QVERIFY(m_server.port() > 0);
        setDownloadHost(m_server.address());
    }
    // The last box must be a plain OK box with the application's title.
    void checkLastBox(const QString& text) {
        // The box must exist before last() is read. The reason boxes that come before it are
        // checked by the tests themselves.
        QVERIFY(!ui().boxes.isEmpty());
        const RecordingUi::Box& box = ui().boxes.last();
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, QStringLiteral("Quorvanti"));
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        // The pointer is back before the box comes, and the status bar is empty.
        QCOMPARE(ui().pointerDuringBoxes.last(), PointerDefault);
        QCOMPARE(ui().pointer(), PointerDefault);
        // statusTexts keeps every status message in order. An import that sets a status and then
        // clears it ends with an empty string.
        QVERIFY(!ui().statusTexts.isEmpty());
        QCOMPARE(ui().statusTexts.last(), QString());
    }

    // Sets the race type and car type on the loaded league before filling the window, so the
    // window opens with those choices. The window must be active before its buttons are clicked,
    // and clear() drops what opening recorded so checks see only the click.
    void openLeague(int raceType, int carType) {
        m_league = std::make_unique<cLeague>();
        QVERIFY(m_league->load(500));
        m_league->setRaceTypeNmbr(raceType);
        m_league->setCarTypeNmbr(carType);
        m_leagueWindow = std::make_unique<frmLeague>();
        m_leagueWindow->fillWith(*m_league);
        m_leagueWindow->show();
        QApplication::setActiveWindow(m_leagueWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(m_leagueWindow.get(), kWindowWait));
        ui().clear();
    }
    // Looks the button up by object name. The checks right after each click show that the download
    // and import are over when click() returns.
    void clickLeague(const char* button) { m_leagueWindow->findChild<QPushButton*>(QLatin1String(button))->click(); }

    // Switches to the Results tab, whose grid the tests read, and clears what opening recorded.
    void openRace(int raceNmbr) {
        m_race = std::make_unique<cRaces>();
        QVERIFY(m_race->load(raceNmbr));
        m_raceWindow = std::make_unique<frmRace>();
        m_raceWindow->loadWith(*m_race);
        m_raceWindow->show();
        m_raceWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_raceWindow.get(), kWindowWait));
        m_raceWindow->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(frmRace::TabResults);
        ui().clear();
    }
    // Looked up by object name on each call, so it reads the grid the window holds at that moment.
    EditorGrid* grid() { return m_raceWindow->findChild<EditorGrid*>(QStringLiteral("resultsGrid")); }
    void getResults() { m_raceWindow->findChild<QPushButton*>(QStringLiteral("cmdGetResults"))->click(); }

private slots:
    // Keeps the application from quitting when the windows that cleanup destroys were the last
    // ones shown.
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        // Saved before any test changes the host, so cleanupTestCase can put it back.
        m_previousHost = downloadHost();
        QVERIFY(m_root.isValid());
        QVERIFY(QDir().mkpath(m_root.path() + QLatin1String(kDownloadFolder)));
        // Started only where it can run. Tests that need it skip through needServer or through
        // their own availability check.
        if (LocalFtpServer::available())
            QVERIFY(m_server.start(m_root.path(), false));
    }
    void cleanupTestCase() {
        m_server.stop();
        setDownloadHost(m_previousHost);
    }

    void init() {
        m_data = std::make_unique<TestDataFile>();
        QVERIFY(m_data->ok());
        // entryList gives bare names, so each name is joined back onto the folder path before
        // removal. A file served by one test is then never downloaded by the next.
        for (const QString& f : QDir(m_root.path() + QLatin1String(kDownloadFolder)).entryList(QDir::Files))
            QFile::remove(m_root.path() + QLatin1String(kDownloadFolder) + f);
        // Until a test calls needServer the host is a port with no listener, so a transfer that
        // ought not to happen shows up as an extra box.
        setDownloadHost(NoServer);
        // Car n is placed n. Later checks rely on this when they count four stored results or read
        // Car 4 in grid row 3.
        for (int c = 1; c <= 4; ++c)
            addCar({.nmbr = c, .txt = QStringLiteral("Car %1").arg(c), .driver = ""});
        addRace({.nmbr = 1, .name = "Race One", .track = "Track 1", .date = "2024-03-01", .status = 1});
        for (int c = 1; c <= 4; ++c)
            addResult({.car = c, .race = 1, .place = c, .qualified = 1});
        addLeague({.nmbr = 500, .name = "Sunday League", .shortName = "L500"});
    }
    // Windows go before the objects they were filled from, and the data file goes last, after
    // everything loaded from it.
    void cleanup() {
        m_leagueWindow.reset();
        m_league.reset();
        m_raceWindow.reset();
        m_race.reset();
        m_data.reset();
    }

    // ---- league editor ----

    void importRacesTakesTheScheduleOfTheChosenTypeAndScoreBy() {
        needServer();
        // One file for each score-by choice, with different race numbers, so the stored number
        // tells which file was imported: 700 from the driver races file, 701 from the car races
        // file.
        serve("f1driverraces.qvi", "12;700;\"Grand Prix\";\"Ring\";3/3/2002;6;2\r\n");
        serve("f1carraces.qvi", "12;701;\"Wrong File\";\"Ring\";3/3/2002;6;1\r\n");
        // Opened as type 1 by cars. The combos below then switch to type 6 and score by 2, and the
        // import follows the combos.
        openLeague(1, 1);
        // Unsaved choices count.
        auto choose = [this](const char* name, int number) {
            // findData looks the number up in the item data, so its position in the list does not
            // matter. setCurrentIndex does not emit activated, so it is emitted by hand, as a
            // user's pick would emit it.
            auto* c = m_leagueWindow->findChild<QComboBox*>(QLatin1String(name));
            const int index = c->findData(number);
            QVERIFY(index >= 0);
            c->setCurrentIndex(index);
            emit c->activated(index);
        };
        choose("cmbRaceType", 6);
        choose("cmbCarType", 2);
        // Drops anything the combo changes recorded, so the status list holds only the import.
        ui().clear();
        clickLeague("cmdImortRaces");
        checkLastBox(Success);
        // Exactly one status text, then the empty one that clears it.
        QCOMPARE(ui().statusTexts, (QStringList{QStringLiteral("Importing F1 Races."), QString()}));
        QCOMPARE(TestDataFile::count(
                     QStringLiteral("SELECT count(*) FROM races WHERE race_nmbr = 700 AND race_type_nmbr = 6")),
                 1);
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM races WHERE race_nmbr = 701")), 0);
        // The downloaded file stays in the imports folder after a successful import.
        QVERIFY(QFile::exists(QDir(importsDir()).filePath(QStringLiteral("f1driverraces.qvi"))));
    }

    void importCarsTakesTheListOfTypeAndScoreBy_data() {
        QTest::addColumn<int>("raceType");
        QTest::addColumn<int>("carType");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("carNmbr");
        // Each row picks one of the four lists by race type and score by, and gives the one car
        // number that list's file holds.
        QTest::newRow("Wexford Cup cars") << 1 << 1 << "Importing Wexford Cup Cars." << 801;
        QTest::newRow("Wexford Cup drivers") << 1 << 2 << "Importing Wexford Cup Drivers." << 802;
        QTest::newRow("F1 cars") << 6 << 1 << "Importing F1 Cars." << 803;
        QTest::newRow("F1 drivers") << 6 << 2 << "Importing F1 Drivers." << 804;
    }
    void importCarsTakesTheListOfTypeAndScoreBy() {
        QFETCH(int, raceType);
        QFETCH(int, carType);
        QFETCH(QString, status);
        QFETCH(int, carNmbr);
        needServer();
        // All four lists are served in every row, so the stored car shows which file the choice
        // picked.
        serve("wccars.qvi", "11;801;1;1;\"801\";;;;\"D\"\r\n");
        serve("wcdrivers.qvi", "11;802;2;1;\"802\";;;;\"D\"\r\n");
        serve("f1cars.qvi", "11;803;1;6;\"803\";;;;\"D\"\r\n");
        serve("f1drivers.qvi", "11;804;2;6;\"804\";;;;\"D\"\r\n");
        openLeague(raceType, carType);
        clickLeague("cmdImportCars");
        checkLastBox(Success);
        QCOMPARE(ui().statusTexts, (QStringList{status, QString()}));
        // group_concat would make a comma list if more than one list were imported, and the
        // comparison expects the single number of the row's car.
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT group_concat(car_nmbr) FROM cars WHERE car_nmbr > 800")),
                 carNmbr);
    }

    // Nothing is served, so both buttons meet a missing file on a working server.
    void aMissingFileEndsInFailure() {
        needServer();
        openLeague(1, 2);
        clickLeague("cmdImportCars");
        checkLastBox(Failure);
        clickLeague("cmdImortRaces");
        checkLastBox(Failure);
        // Only the four seeded cars remain.
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM cars")), 4);
    }

    // A downloaded file with a line that cannot be read is refused whole and the button says so.
    void aFileThatCannotBeImportedEndsInFailure() {
        needServer();
        // The first line is a complete car record and the second has five fields. Car 801 must
        // still not be stored, because a bad line refuses the whole file.
        serve("wccars.qvi", "11;801;1;1;\"801\";;;;\"D\"\r\n11;802;1;1;\"802\"\r\n");
        serve("wccarraces.qvi", "12;700;\"Spring\";\"Ring\";2/30/2024;1;1\n");
        openLeague(1, 1);
        clickLeague("cmdImportCars");
        checkLastBox(Failure);
        // Two boxes: the reason, then the failure box checked just above.
        QCOMPARE(ui().boxes.size(), 2);
        QCOMPARE(ui().boxes.at(0).text, QStringLiteral("Line 2 cannot be imported: a car/driver record has 9 fields, "
                                                       "this line has 5.\r\nNothing was imported from this file."));
        // Cleared so that boxes.at(0) below is the races button's reason.
        ui().clear();
        clickLeague("cmdImortRaces");
        checkLastBox(Failure);
        QVERIFY(ui().boxes.at(0).text.startsWith(QStringLiteral("Line 1 cannot be imported: the race date")));
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM cars WHERE car_nmbr > 800")), 0);
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM races WHERE race_nmbr = 700")), 0);
    }

    void leagueWithoutDownloadsTransfersNothing_data() {
        QTest::addColumn<int>("raceType");
        QTest::addColumn<int>("carType");
        QTest::addColumn<QString>("races");
        QTest::addColumn<QString>("cars");
        // Race type 2 has no downloads at all, and score by 3 is not a choice that can be
        // downloaded. Each row gives its refusal for each button.
        QTest::newRow("Lakeshore Series") << 2 << 1 << "Downloads not available for Lakeshore Series"
                                          << "Downloads not available for Lakeshore Series";
        QTest::newRow("no score by") << 6 << 3 << "You must choose Score By before you can download Races"
                                     << "You must choose Score By before you can download Cars/Drivers";
    }
    void leagueWithoutDownloadsTransfersNothing() {
        QFETCH(int, raceType);
        QFETCH(int, carType);
        QFETCH(QString, races);
        QFETCH(QString, cars);
        // needServer is not called, so the host stays NoServer.
        openLeague(raceType, carType);
        clickLeague("cmdImortRaces");
        clickLeague("cmdImportCars");
        // A transfer would have met no server and shown its own box.
        QCOMPARE(ui().boxes.size(), 2);
        QCOMPARE(ui().boxes.at(0).text, races);
        QCOMPARE(ui().boxes.at(1).text, cars);
        QCOMPARE(ui().boxes.at(1).icon, MsgIcon::None);
        // A refusal sets no status text, and the imports folder is left absent or empty.
        QVERIFY(ui().statusTexts.isEmpty());
        QVERIFY(!QDir(importsDir()).exists() || QDir(importsDir()).isEmpty());
    }

    // Servers that report a download complete when it is not, or will not open the folder: the file is
    // not imported, the copy from before stays, and the reason comes before the failure.
    void aDownloadTheServerSpoilsIsNotImported_data() {
        QTest::addColumn<int>("quirk");
        QTest::addColumn<QString>("reason");
        // Two lines of 37 bytes each, 74 in all. The cut-short server sends half, 37 bytes, which
        // is exactly the first line.
        const QByteArray races =
            "12;700;\"Spring\";\"Ring\";3/3/2024;1;1\r\n12;701;\"Autumn\";\"Ring\";9/3/2024;1;1\r\n";
        QTest::newRow("cut short") << int(LocalFtpServer::Quirk::NoSizeCutsDownloads)
                                   << QStringLiteral("wccarraces.qvi did not arrive whole: the download server gives "
                                                     "its size as %1 bytes, and %2 bytes arrived. Try back later.")
                                          .arg(races.size())
                                          .arg(races.size() / 2);
        // The claimed size is not what the server sends. All 74 bytes arrive and still fall short
        // of the claim.
        QTest::newRow("claims a size it does not send")
            << int(LocalFtpServer::Quirk::ClaimsLargeSize)
            << QStringLiteral("wccarraces.qvi did not arrive whole: the download server gives its size as 41,943,040 "
                              "bytes, and %1 bytes arrived. Try back later.")
                   .arg(races.size());
        // Unlike the other reasons, this one says a retry will not help instead of ending with Try
        // back later.
        QTest::newRow("no size") << int(LocalFtpServer::Quirk::NoSizeNoListing)
                                 << QStringLiteral("The download server gives no size for wccarraces.qvi (neither to "
                                                   "SIZE nor in its folder listing), so whether all of it arrived "
                                                   "cannot be told. Trying again will not change that: the server "
                                                   "must give the sizes of its files.");
        QTest::newRow("folder refused") << int(LocalFtpServer::Quirk::DeniesFolders)
                                        << QStringLiteral("Folder /quorvanti/download/2002/ not found on the download "
                                                          "server. Try back later.");
    }
    void aDownloadTheServerSpoilsIsNotImported() {
        QFETCH(int, quirk);
        QFETCH(QString, reason);
        // Runs its own server, so it checks availability here instead of through needServer.
        if (!LocalFtpServer::available())
            QSKIP("no python3 with pyftpdlib");
        // Two lines of one length: the first half of the file is a file that imports by itself.
        serve("wccarraces.qvi",
              "12;700;\"Spring\";\"Ring\";3/3/2024;1;1\r\n12;701;\"Autumn\";\"Ring\";9/3/2024;1;1\r\n");
        // A server with the row's quirk on the same root, stopped when the test ends. init resets
        // the host for the next test.
        LocalFtpServer spoiling;
        QVERIFY(spoiling.start(m_root.path(), false, QString(), QString(), 0, LocalFtpServer::Quirk(quirk)));
        setDownloadHost(spoiling.address());
        // A stale local copy is placed where the download would land, to show that a spoiled
        // download never replaces it.
        QVERIFY(QDir().mkpath(importsDir()));
        const QString local = QDir(importsDir()).filePath(QStringLiteral("wccarraces.qvi"));
        QFile previous(local);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("the copy from before");
        previous.close();
        openLeague(1, 1);
        clickLeague("cmdImortRaces");
        checkLastBox(Failure);
        // Two boxes: the quirk's reason, then the failure.
        QCOMPARE(ui().boxes.size(), 2);
        QCOMPARE(ui().boxes.at(0).text, reason);
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.readAll(), QByteArray("the copy from before"));
        // Neither race is stored, not even 700, although it came in the half that arrived.
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM races WHERE race_nmbr IN (700, 701)")), 0);
    }

    // A server that sends without end: the download stops at the ceiling with a box, and the window
    // repaints and runs its timers all the while.
    void anEndlessDownloadIsStoppedWhileTheWindowKeepsAnswering() {
        if (!LocalFtpServer::available())
            QSKIP("no python3 with pyftpdlib");
        // These bytes are not what arrives: the endless server keeps sending until the client
        // stops.
        serve("wccars.qvi", "listed");
        LocalFtpServer endless;
        // Some seconds to the ceiling.
        QVERIFY(endless.start(m_root.path(), false, QString(), QString(), 8 << 20,
                              LocalFtpServer::Quirk::EndlessDownloads));
        setDownloadHost(endless.address());
        // The car count before the click, to show that the stopped download imports nothing.
        const int cars = TestDataFile::count(QStringLiteral("SELECT count(*) FROM cars"));
        openLeague(1, 1);
        // Counts the paints the league window receives during the click.
        PaintCounter counter;
        m_leagueWindow->installEventFilter(&counter);
        // The ticks that come while the file is arriving, and the paints seen at the first and the last.
        int ticks = 0;
        int firstPaints = -1;
        int lastPaints = -1;
        QTimer ticking;
        // The window is the connection's context, so the lambda is disconnected if the window is
        // destroyed. Each tick asks for a repaint, and counts only while arrivingIn sees a file
        // arriving in the imports folder.
        connect(&ticking, &QTimer::timeout, m_leagueWindow.get(), [&] {
            m_leagueWindow->update();
            if (!arrivingIn(importsDir(), QString()))
                return;
            ++ticks;
            if (firstPaints < 0)
                firstPaints = counter.paints;
            lastPaints = counter.paints;
        });
        // Every 10 ms. These ticks fire only if the event loop runs while clickLeague is still
        // inside the download.
        ticking.start(10);
        clickLeague("cmdImportCars");
        ticking.stop();
        checkLastBox(Failure);
        QCOMPARE(ui().boxes.size(), 2);
        QCOMPARE(ui().boxes.at(0).text, QStringLiteral("The download of wccars.qvi was stopped at 32 MB: no series "
                                                       "file is that large. Try back later."));
        // More than one tick while the file arrived shows that timers ran throughout. A higher
        // paint count at the last tick than at the first shows that repaints were handled, not
        // just queued.
        QVERIFY(ticks > 1);
        QVERIFY(lastPaints > firstPaints);
        // The partial file is removed from the imports folder.
        QVERIFY(!QFile::exists(QDir(importsDir()).filePath(QStringLiteral("wccars.qvi"))));
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM cars")), cars);
    }

    // ---- race window ----

    void getResultsReplacesTheResultsAndShowsNewCars() {
        needServer();
        // A car list that adds car 5, and a results file for race 1 named with its date,
        // 2024-03-01.
        serve("wccars.qvi", "11;5;1;1;\"Car 5\";;;;\"D\"\r\n");
        serve("wcc20240301.qvi", "13;2;1;5;1;0;0;12;0\r\n13;2;1;2;2;0;0;0;0\r\n");
        openRace(1);
        getResults();
        checkLastBox(Success);
        // The car list comes first, so the results can name car 5.
        QCOMPARE(ui().statusTexts.first(), QStringLiteral("Importing Wexford Cup Cars."));
        QVERIFY(ui().statusTexts.contains(QStringLiteral("Importing Race One results.")));
        // Ordered by place, the results read 5,2. The two lines replace all four seeded results
        // rather than adding to them.
        QCOMPARE(TestDataFile::scalar(QStringLiteral("SELECT group_concat(car_nmbr) FROM (SELECT car_nmbr FROM results "
                                                     "WHERE race_nmbr = 1 ORDER BY place)"))
                     .toString(),
                 QStringLiteral("5,2"));
        // The grid is rebuilt from the data file, the newly listed car included.
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(grid()->text(0, 0), QStringLiteral("1"));
        QCOMPARE(grid()->text(0, 1), QStringLiteral("Car 5"));
        QCOMPARE(grid()->text(1, 1), QStringLiteral("Car 2"));
        // The reload from the data file does not count as an unsaved edit of the grid.
        QVERIFY(!m_raceWindow->resultsChanged());
    }

    void getResultsWithoutTheRaceFileFailsAndKeepsTheGrid() {
        needServer();
        // The car list is served but no results file, so the download fails after the cars part.
        serve("wccars.qvi", "11;5;1;1;\"Car 5\";;;;\"D\"\r\n");
        openRace(1);
        getResults();
        checkLastBox(Failure);
        // The grid and the stored results keep their four seeded rows.
        QCOMPARE(grid()->rowCount(), 4);
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM results WHERE race_nmbr = 1")), 4);
        // The list that did arrive stays imported.
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM cars WHERE car_nmbr = 5")), 1);
    }

    void getResultsWhoseImportFailsSaysSo() {
        needServer();
        serve("wccars.qvi", "11;5;1;1;\"Car 5\";;;;\"D\"\r\n");
        serve("wcc20240301.qvi", "13;2;1;5;1;0;0;12;0\r\n13;2;1;2;2;0;0;0;0\r\n");
        // The data file refuses the new results part way, as a full disk would.
        TestDataFile::exec("CREATE TRIGGER refuse_results BEFORE INSERT ON results "
                           "BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END");
        openRace(1);
        getResults();
        checkLastBox(Failure);
        QVERIFY(!ui().boxes.isEmpty());
        // Every box is checked, so a success box shown before the failure would still fail the
        // test.
        for (const RecordingUi::Box& box : ui().boxes)
            QVERIFY(box.text != Success);
        // Nothing of the file was kept, and the grid shows what is stored.
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM results WHERE race_nmbr = 1")), 4);
        QCOMPARE(grid()->rowCount(), 4);
        QCOMPARE(grid()->text(3, 1), QStringLiteral("Car 4"));
    }

    void getResultsServesOnlyTheWexfordCupWithAScoreBy_data() {
        QTest::addColumn<int>("raceType");
        QTest::addColumn<int>("carType");
        QTest::addColumn<QString>("message");
        QTest::newRow("F1") << 6 << 1 << "Downloads not available for F1";
        QTest::newRow("bonus cars") << 1 << 3 << "You must choose Score By before you can download Cars/Drivers";
    }
    void getResultsServesOnlyTheWexfordCupWithAScoreBy() {
        QFETCH(int, raceType);
        QFETCH(int, carType);
        QFETCH(QString, message);
        // The race's own stored types decide, so they are changed before the race is opened.
        TestDataFile::exec(
            QStringLiteral("UPDATE races SET race_type_nmbr = %1, car_type_nmbr = %2 WHERE race_nmbr = 1")
                .arg(raceType)
                .arg(carType));
        openRace(1);
        getResults();
        // needServer is not called, so with the host at NoServer a single box means no transfer
        // was tried.
        QCOMPARE(ui().boxes.size(), 1);
        QCOMPARE(ui().lastBoxText(), message);
        QCOMPARE(ui().boxes.last().title, QStringLiteral("Quorvanti"));
        // No status was set, and the stored results are untouched.
        QVERIFY(ui().statusTexts.isEmpty());
        QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM results WHERE race_nmbr = 1")), 4);
    }
};

QTEST_MAIN(tst_Downloads)
#include "tst_downloads.moc"
