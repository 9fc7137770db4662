/*
 * Tests that run report pages through runReport and check what lands in the reports folder, the
 * status texts, message boxes and mouse pointer, and the cell and footer formatting helpers. Each
 * test opens a TestDataFile, whose ui() records every status text and box shown. Small pages are
 * written by writeSmallPage or inline lambdas. The last test builds a four-league season with
 * writeFourLeagueSeason and checks that each page written as part of a package is byte-identical
 * to the page that writePageAlone writes for the same file name.
 */
#include "Rows.h"
#include "ScopedLocale.h"
#include "SeasonBuilder.h"
#include "TestDataFile.h"
#include "data/Feedback.h"
#include "data/IDatabase.h"
#include "data/Paths.h"
#include "data/Regional.h"
#include "data/SqlText.h"
#include "data/TextFiles.h"
#include "data/cRaceStatusCollection.h"
#include "platform/Clock.h"
#include "posting/cRaces.h"
#include "reports/framework/cReportAttributes.h"
#include "reports/generators/CarPickReport.h"
#include "reports/generators/CarsDetailReport.h"
#include "reports/generators/DriverStatsReport.h"
#include "reports/generators/LeagueRaceStandingsReport.h"
#include "reports/generators/LeagueRaceSummary.h"
#include "reports/generators/LeagueStandingsReport.h"
#include "reports/generators/RaceDetailReport.h"
#include "reports/generators/RaceResultsReport.h"
#include "reports/generators/ReportPackageReport.h"
#include "reports/generators/ReportPipeline.h"
#include "reports/generators/TeamCarsReport.h"
#include "reports/generators/TeamDetailReport.h"
#include "reports/generators/TeamRaceDetailReport.h"
#include "reports/generators/TeamTradesReport.h"
#include "reports/generators/TeamsperCarDriverReport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns the lines of a written report page, or an empty list when the file cannot be opened, so
// a missing page and an empty page both read as no lines.
QStringList pageLines(const QString& fileName) {
    QFile f(reportFilePath(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Pages are split on CRLF, so the final line terminator leaves one empty element at the end.
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // Dropping that trailing element makes an empty file read as an empty list rather than one
    // empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A small page of report "RS" (whose shipped columns are known) with one data row.
QString writeSmallPage(ReportPage& page, bool show) {
    // The numbers 7 and 3 give the file name rs00070003.html that the tests below expect when the
    // code is RS.
    page.open(7, 3);
    page.writeHead(QStringLiteral("Small Report"));
    page.writeTitle(QStringLiteral("Title"));
    page.writeTableStart();
    // Only the team name column gets a heading; returning nullopt for every other column leaves it
    // out of the heading row.
    page.writeColumnHeadings(
        [](int c) -> std::optional<QString> {
            if (c == ColTeamName)
                return QStringLiteral("Team");
            return std::nullopt;
        },
        QStringLiteral("nowrap"));
    // A single data row numbered 1 whose text contains an ampersand, so the tests can check that
    // cell text is escaped.
    page.writeDataRow(1, [](int c) -> std::optional<ReportCell> {
        if (c == ColTeamName)
            return ReportCell{cellText(QStringLiteral("A&B")), QStringLiteral("left")};
        return std::nullopt;
    });
    page.writeTableEnd();
    page.writeFooter();
    page.writeEnd();
    // finish returns the page's file name; with show true it also passes the page to the document
    // opener.
    return page.finish(show);
}

// Reads a page's raw bytes from a given folder so that pages in two folders can be compared byte
// for byte.
QByteArray pageBytes(const QString& folder, const QString& fileName) {
    QFile f(QDir(folder).filePath(fileName));
    // A file that cannot be opened reads as a fixed marker instead of an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no page)");
}

// Writes, with show false, the page of the name as its own entry writes it: the numbers of a page's name
// are those its entry was given (a team number -1 for all teams on one page).
QString writePageAlone(const QString& fileName) {
    // The first two characters of the file name select the entry that writes the page.
    const QString code = fileName.left(2);
    // For rs00070003.html the digits are the 8 characters between the code and ".html", which are
    // 00070003.
    const QString digits = fileName.mid(2, fileName.size() - 2 - QStringLiteral(".html").size());
    const bool threeNumbers = QStringList{"td", "tc", "tt", "tr"}.contains(code);
    // The digits split evenly into two or three numbers: 8 digits over two numbers gives width 4,
    // so a is 7 and b is 3.
    const qsizetype width = digits.size() / (threeNumbers ? 3 : 2);
    const int a = digits.mid(0, width).toInt(), b = digits.mid(width, width).toInt();
    // Two-number codes leave c at 0; for tc, a zero third number is passed as no race.
    const int c = threeNumbers ? digits.mid(2 * width, width).toInt() : 0;
    // Each lambda calls the entry with show false and returns the file name it wrote, so a caller
    // can check that the name round-trips.
    const std::map<QString, std::function<QString()>> entries = {
        {"rd", [&] { return createRaceDetailReport(a, b, false); }},
        {"lr", [&] { return createLeagueRaceSummary(a, false); }},
        {"rs", [&] { return createLeagueRaceStandings(a, b, false); }},
        {"ls", [&] { return createLeagueStandingsReport(a, b, false); }},
        {"td", [&] { return createTeamDetailReport(a, b, c, false, b == -1, false); }},
        {"tc", [&] { return createTeamCarsReport(a, b, false, b == -1, false, c ? std::optional(c) : std::nullopt); }},
        {"cd", [&] { return createCarsDetailReport(a, false); }},
        {"rr", [&] { return createRaceResultsReport(a, false); }},
        {"ds", [&] { return createDriverStatsReport(a, false); }},
        {"tt", [&] { return createTeamTradesReport(a, b, c, false, b == -1, false); }},
        {"cp", [&] { return createCarPickReport(a, false); }},
        {"dt", [&] { return createTeamsperCarDriverReport(a, false, b); }},
        {"tr", [&] { return createTeamRaceDetailReport(a, b, c, false); }},
    };
    // An unknown code returns an empty name, which never equals the name it was given.
    const auto entry = entries.find(code);
    return entry == entries.end() ? QString() : entry->second();
}

// Two leagues of cars (one where fewer points is better) and two of drivers over four races: cars,
// drivers, cars (three posted, the second unofficial) and a race of cars with results that is not
// posted. Alpha and Bravo hold the same cars and drivers, so they have equal totals everywhere.
constexpr int kLeagues[] = {1, 2, 3, 4};
// Every league is paired with every race in the package test, so 16 packages are written.
constexpr int kRaces[] = {1, 2, 3, 4};

// Writes scoring, cars, teams, leagues, holdings, races and results into the test data file, then
// posts races and turns on every report column and footer.
void writeFourLeagueSeason() {
    // Scoring 600 gives more points to better places and adds per-race extras; scoring 601 gives
    // one point per place, so lower totals rank higher.
    SeasonBuilder::scoring({.nmbr = 600, .name = "More", .lapsLed = 5, .mostLapsLed = 10, .fastQual = 3},
                           {100, 80, 60, 50, 40, 30, 20, 10}, {7, 4});
    SeasonBuilder::scoring({.nmbr = 601, .name = "Fewer"}, {1, 2, 3, 4, 5, 6, 7, 8});
    // Top-points bonus for scoring 600; car 99 below is the bonus entry it can award.
    addTopPoints({.scoringType = 600, .cars = 2, .points = 20, .top = 3});
    // Odd-numbered cars get a sponsor with spaces and an ampersand, and even-numbered cars a
    // non-ASCII sponsor. Group alternates between 1 and 2, and salary is 250.5 times the number,
    // so car 3 earns 751.5.
    for (int c = 1; c <= 8; ++c)
        addCar({.nmbr = c,
                .txt = QString::number(c * 3),
                .driver = QStringLiteral("Driver %1").arg(c),
                .sponsor = c % 2 ? QStringLiteral(" Sponsor & %1 ").arg(c) : QString::fromUtf8("M\u00fcller"),
                .group = 1 + c % 2,
                .salary = 250.5 * c});
    // Cars 21 to 26 have car type 2, which is the type of leagues 3 and 4 and of race 2.
    for (int d = 21; d <= 26; ++d)
        addCar({.nmbr = d, .carType = 2, .txt = QString::number(d), .driver = QStringLiteral("Pilot %1").arg(d)});
    // Car 99 has its own type 3, so it is never in the results of any race.
    addCar({.nmbr = 99, .carType = 3, .txt = "Top Bonus", .driver = "Top Bonus"});
    const char* names[] = {"Alpha", "Bravo & Co", "Charlie", "Delta", "Echo", "Foxtrot"};
    for (int t = 0; t < 6; ++t)
        addTeam({.nmbr = 501 + t,
                 .name = QString::fromLatin1(names[t]),
                 .owner = QStringLiteral("Owner %1").arg(t),
                 .email = QStringLiteral("t%1@example.invalid").arg(t),
                 .phone = QStringLiteral("555-%1").arg(t)});
    // Team 503 is in leagues 1 and 2, and team 504 is in leagues 1 and 4, so one team's pages
    // differ by league.
    SeasonBuilder::league({.nmbr = 1, .scoringType = 600}, {501, 502, 503, 504});
    SeasonBuilder::league({.nmbr = 2, .scoringType = 601}, {503, 505, 506});
    SeasonBuilder::league({.nmbr = 3, .scoringType = 600, .carType = 2}, {501, 502, 505});
    SeasonBuilder::league({.nmbr = 4, .scoringType = 600, .carType = 2}, {504, 506});
    // Alpha and Bravo hold identical cars of both types, which gives the tied totals described
    // above.
    for (int team : {501, 502})
        SeasonBuilder::hold(team, {1, 2, 21, 22});
    SeasonBuilder::hold(503, {3, 4, 23});
    // Team 504 drops car 5 on the same day it takes cars 6 and 24, so its holdings change between
    // races.
    addHolding({.team = 504, .car = 5, .to = "2024-03-10"});
    SeasonBuilder::hold(504, {6, 24}, "2024-03-10");
    addHolding({.team = 505, .car = 7, .to = "2024-03-05"});
    SeasonBuilder::hold(505, {7}, "2024-03-12"); // dropped, and picked again after the second race
    SeasonBuilder::hold(505, {25});
    SeasonBuilder::hold(506, {8, 26});
    // Places are (i*5) mod count plus 1. For 8 cars that gives 1,6,3,8,5,2,7,4, and for 6 it gives
    // 1,6,5,4,3,2, so each place is used once. Laps led cycle 0,10,20, and only the first car gets
    // fast qualifier.
    const auto results = [](int first, int count) {
        std::vector<ResultRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({.car = first + i,
                            .place = (i * 5) % count + 1,
                            .qualified = i + 1,
                            .fastQual = i == 0 ? 1 : 0,
                            .lapsLed = 10 * (i % 3)});
        return rows;
    };
    // Race 2 is the only driver race and the only one with status 1; the others have status 2.
    const struct {
        int nmbr, carType, status;
        const char* date;
    } races[] = {{1, 1, 2, "2024-03-01"}, {2, 2, 1, "2024-03-08"}, {3, 1, 2, "2024-03-15"}, {4, 1, 2, "2024-03-22"}};
    for (const auto& r : races) {
        addRace({.nmbr = r.nmbr,
                 .name = QStringLiteral("Race %1").arg(r.nmbr),
                 .track = "T",
                 .date = r.date,
                 .carType = r.carType,
                 .status = r.status});
        // Car races get results for cars 1 to 8, and the driver race for cars 21 to 26.
        for (ResultRow row : r.carType == 1 ? results(1, 8) : results(21, 6)) {
            row.race = r.nmbr;
            addResult(row);
        }
    }
    // Race 4 has results but is never posted, so its packages show unposted results.
    for (int race : {1, 2, 3})
        SeasonBuilder::post(race);
    // Every column of every report, and the footer.
    TestDataFile::exec("DELETE FROM report_columns");
    // Each available column is chosen, in the order of its own column number.
    TestDataFile::exec("INSERT INTO report_columns (report_nmbr, column_nmbr, column_order) "
                       "SELECT report_nmbr, column_nmbr, column_nmbr FROM available_report_columns");
    // The footer carries the clock's time, which is why the package test fixes the clock.
    for (const char* code : {"RD", "LS", "TC", "LR", "TD", "RS", "TR", "CD", "RR", "DS", "TT", "CP", "DT"})
        setReportAttribute(code, AttrIncludeFooter, 1);
}

} // namespace

// A successful run shows the hourglass pointer while the page is written and restores the default
// pointer afterwards. It sets a "Creating" status text and then "Status", opens the page once
// because show is true, and closes the report's file handle.
TEST(ReportPipeline, RunWritesThePageAndRestoresStatusAndPointer) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    // Clearing the attributes makes the expected font sizes and colours the defaults.
    TestDataFile::exec("DELETE FROM report_attributes"); // every attribute at its default
    QStringList opened;
    // The opener records paths instead of launching anything and reports success.
    setDocumentOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    int pointerInside = -1;
    const QString name = runReport("RS", [&](ReportPage& page) {
        pointerInside = mousePointer();
        return writeSmallPage(page, true);
    });
    // An empty opener is restored so later tests do not record into the captured list.
    setDocumentOpener({});
    EXPECT_EQ(name, "rs00070003.html");
    EXPECT_EQ(pointerInside, PointerHourglass);
    EXPECT_EQ(mousePointer(), PointerDefault);
    EXPECT_EQ(data.ui().statusTexts, (QStringList{"Creating League Race Standings Report", "Status"}));
    EXPECT_TRUE(data.ui().boxes.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/rs00070003.html"));
    EXPECT_FALSE(isReportFileOpen(getReportFileHandle("RS")));

    const QStringList lines = pageLines(name);
    ASSERT_GE(lines.size(), 6);
    // The page starts with the head written by writeHead and ends with the closing tags that
    // writeEnd writes.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"<html>", "<head>", "<title>Small Report</title>", "</head>"}));
    // The data value is escaped; the heading comes from the report's own table.
    EXPECT_TRUE(lines.contains("<TD colspan=1  align = 'left'><FONT size = '0' color = ''>A&amp;B </FONT></TD>"));
    EXPECT_TRUE(lines.contains("<TH nowrap colspan=1 align = 'center'><FONT size = '0' color = ''>Team </FONT></TH>"));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"</body>", "</html>"}));
}

// A ReportRunError inside a run returns an empty name and shows one critical box naming the file.
// The pointer is default while the box is up, the status is reset, and no page file is left
// behind.
TEST(ReportPipeline, RunTimeErrorsEndTheRunWithTheFileNameAndCloseTheFile) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    // No chosen columns: the heading row cannot be written.
    TestDataFile::exec(
        "DELETE FROM report_columns WHERE report_nmbr = (SELECT report_nmbr FROM report WHERE report_id = 'RS')");
    // Removing RS's chosen columns makes writeColumnHeadings fail after open has already named the
    // file, so the box text includes the name.
    const QString name = runReport("RS", [](ReportPage& page) { return writeSmallPage(page, true); });
    EXPECT_EQ(name, "");
    ASSERT_EQ(data.ui().boxes.size(), 1);
    EXPECT_EQ(data.ui().boxes[0].text, "Error generating report rs00070003.html");
    EXPECT_EQ(data.ui().boxes[0].title, "Quorvanti");
    EXPECT_EQ(data.ui().boxes[0].icon, MsgIcon::Critical);
    EXPECT_EQ(data.ui().pointerDuringBoxes[0], PointerDefault);
    EXPECT_EQ(mousePointer(), PointerDefault);
    EXPECT_EQ(data.ui().statusTexts.last(), "Status");
    EXPECT_FALSE(isReportFileOpen(getReportFileHandle("RS")));
    // Half a page is never left to be published: there was no page, and there is none.
    EXPECT_FALSE(QFile::exists(reportFilePath("rs00070003.html")));

    // A size attribute that is not a number is a run-time error too, before any file is named.
    data.ui().clear();
    // number throws on non-numeric text before open is called, so the box text ends with an empty
    // file name.
    const QString noName =
        runReport("RS", [](ReportPage&) -> QString { return QString::number(ReportPage::number("big")); });
    EXPECT_EQ(noName, "");
    ASSERT_EQ(data.ui().boxes.size(), 1);
    EXPECT_EQ(data.ui().boxes[0].text, "Error generating report ");
}

// Pages are replaced only when a run succeeds, so a failed run leaves the earlier page's bytes
// unchanged. A nested run that finishes inside a failing one keeps its page.
TEST(ReportPipeline, AFailedRunLeavesThePreviousPageAsItWas) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    const QString name = runReport("RS", [](ReportPage& page) { return writeSmallPage(page, false); });
    ASSERT_EQ(name, "rs00070003.html");
    QFile page(reportFilePath(name));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray before = page.readAll();
    page.close();

    // A 32-bit overflow part way through the page.
    EXPECT_EQ(runReport("RS",
                        [](ReportPage& p) {
                            p.open(7, 3);
                            p.writeHead(QStringLiteral("Small Report"));
                            // 2147483000 plus 1000 is 2147484000, which is above the qint32
                            // maximum of 2147483647, so addToSum throws partway through the page.
                            qint32 sum = 2147483000;
                            addToSum(sum, 1000);
                            return p.finish(false);
                        }),
              "");
    EXPECT_EQ(data.ui().lastBoxText(), "Error generating report rs00070003.html");
    // A nested page finished inside a failing run is complete and stays; the failing page does not.
    EXPECT_EQ(runReport("RS",
                        [](ReportPage& p) {
                            p.open(7, 3);
                            p.writeLine("half");
                            // The inner LS page is finished before the outer run throws, so it is
                            // written in full and survives the outer failure.
                            runReport("LS", [](ReportPage& inner) {
                                inner.open(7, 3);
                                inner.writeLine("whole");
                                return inner.finish(false);
                            });
                            throw ReportRunError(QStringLiteral("Disk full"));
                            return QString();
                        }),
              "");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), before);
    EXPECT_EQ(pageLines("ls00070003.html"), QStringList{"whole"});
    // Only the two finished pages remain; no partly written file from either failed run is left in
    // the folder.
    EXPECT_EQ(QDir(reportsDir()).entryList(QDir::Files), (QStringList{"ls00070003.html", "rs00070003.html"}));
}

// A ReportFolderError ends the page that raised it, every enclosing run and every later run inside
// the same ReportRunScope. One box naming the folder is shown, and nothing is written to the
// folder.
TEST(ReportPipeline, AFolderThatRefusesAPageEndsTheWholeRunWithOneBox) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    // A full disk refuses the nested page's lines: the page holding it ends there too, and so does every
    // later page of the request, with one box that names the folder.
    bool outerWentOn = false;
    int laterRuns = 0;
    {
        // The scope marks one request; the refusal flag lasts until the scope ends.
        ReportRunScope request;
        EXPECT_EQ(runReport("RS",
                            [&](ReportPage& page) {
                                page.open(7, 3);
                                page.writeLine("before");
                                // The inner run throws after open, so the outer lambda must never
                                // get past this call.
                                runReport("LS", [](ReportPage& inner) -> QString {
                                    inner.open(7, 3);
                                    throw ReportFolderError(QStringLiteral("No space left on device"), false);
                                });
                                outerWentOn = true;
                                return page.finish(true);
                            }),
                  "");
        EXPECT_TRUE(ReportRunScope::folderRefused());
        // With the folder already refused, this run returns empty without calling its lambda,
        // which laterRuns checks.
        EXPECT_EQ(runReport("RR",
                            [&](ReportPage& page) {
                                ++laterRuns;
                                return writeSmallPage(page, false);
                            }),
                  "");
    }
    EXPECT_FALSE(outerWentOn);
    EXPECT_EQ(laterRuns, 0);
    ASSERT_EQ(data.ui().boxes.size(), 1);
    EXPECT_EQ(data.ui().boxes[0].text,
              "Error creating report file - No space left on device\n\n" + QDir::toNativeSeparators(reportsDir()));
    EXPECT_EQ(data.ui().boxes[0].title, "Quorvanti");
    EXPECT_EQ(data.ui().boxes[0].icon, MsgIcon::Critical);
    EXPECT_EQ(mousePointer(), PointerDefault);
    EXPECT_EQ(data.ui().statusTexts.last(), "Status");
    EXPECT_FALSE(isReportFileOpen(getReportFileHandle("RS")));
    EXPECT_FALSE(isReportFileOpen(getReportFileHandle("LS")));
    // Even the outer page's "before" line is not in the folder.
    EXPECT_TRUE(QDir(reportsDir()).entryList(QDir::Files).isEmpty());

    // The next request starts afresh.
    data.ui().clear();
    // Outside the scope the flag is cleared, so the same report succeeds again without a box.
    EXPECT_EQ(runReport("RS", [](ReportPage& page) { return writeSmallPage(page, false); }), "rs00070003.html");
    EXPECT_FALSE(ReportRunScope::folderRefused());
    EXPECT_TRUE(data.ui().boxes.isEmpty());

    // A folder that is a file: the file routines show the one box, the run adds none.
    const QString file = QDir(data.folder()).filePath("Reports.txt");
    QFile taken(file);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    // Pointing the reports folder at an existing plain file makes page creation fail with a folder
    // error naming that path.
    setReportsDir(file);
    EXPECT_EQ(runReport("RS", [](ReportPage& page) { return writeSmallPage(page, true); }), "");
    ASSERT_EQ(data.ui().boxes.size(), 1);
    EXPECT_EQ(data.ui().boxes[0].text,
              "Error creating report file - Not a directory\n\n" + QDir::toNativeSeparators(file));
}

// Before writing, a run removes files whose names have text after ".html", which are what killed
// runs leave behind. Other files in the folder are kept.
TEST(ReportPipeline, ARunRemovesLeftoversOfKilledRunsFirst) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    const QDir folder(reportsDir());
    ASSERT_TRUE(folder.mkpath("."));
    // Two leftovers of different reports and one unrelated file; only the unrelated file should
    // survive.
    for (const char* name : {"rs00070003.html.XkQzPw", "ls00010001.html.ab12CD", "keep.txt"}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(runReport("RS", [](ReportPage& page) { return writeSmallPage(page, false); }), "rs00070003.html");
    // Hidden files are listed too, so a hidden leftover would also show up here.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"keep.txt", "rs00070003.html"}));
}

// An unknown report code still builds a lowercase file name from the page numbers, then fails with
// the usual box.
TEST(ReportPipeline, UnknownReportCodeTakesTheErrorPath) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    const QString name = runReport("ZZ", [](ReportPage& page) { return writeSmallPage(page, false); });
    EXPECT_EQ(name, "");
    ASSERT_FALSE(data.ui().boxes.isEmpty());
    EXPECT_EQ(data.ui().lastBoxText(), "Error generating report zz00070003.html");
    // The file handle looked up for an unknown code is treated as 0, which must not be left open.
    EXPECT_FALSE(isReportFileOpen(0));
}

// A run nested inside another keeps the outer page open, restores the default pointer when it
// ends, and adds its own status texts. The outer page gets none of the inner page's lines.
TEST(ReportPipeline, NestedRunKeepsBothFilesOpenAndClearsTheStatus) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    QString inner;
    const QString outer = runReport("RS", [&](ReportPage& page) {
        page.open(1, 1);
        page.writeLine("before");
        inner = runReport("LS", [](ReportPage& p) {
            p.open(1, 1);
            p.writeLine("inner");
            return p.finish(false);
        });
        // The inner run has ended, so the pointer is back to default even though the outer run is
        // still going.
        EXPECT_EQ(mousePointer(), PointerDefault);
        page.writeLine("after");
        return page.finish(false);
    });
    EXPECT_EQ(inner, "ls00010001.html");
    EXPECT_EQ(outer, "rs00010001.html");
    EXPECT_EQ(pageLines(outer), (QStringList{"before", "after"}));
    // Each run sets its own "Creating" text on entry and "Status" on exit, so nested runs give two
    // of each in nesting order.
    EXPECT_EQ(data.ui().statusTexts, (QStringList{"Creating League Race Standings Report",
                                                  "Creating League Stangings Report", "Status", "Status"}));
}

// Report attributes choose the font size of odd and even rows, whether a race status prints, and
// the footer's look.
TEST(ReportPipeline, AttributesShapeTitleStatusAndRows) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    TestDataFile::exec("DELETE FROM report_attributes");
    // RS: title size 0 (raised to 1 on every title line), odd rows size 2, even rows size 4, footer on.
    setReportAttribute("RS", AttrOddRowTextSize, 2);
    setReportAttribute("RS", AttrEvenRowTextSize, 4);
    setReportAttribute("RS", AttrIncludeFooter, 1);
    const QString name = runReport("RS", [](ReportPage& page) {
        // Row styles alternate by row number: odd rows 1 and 3 take the odd size and even row 2
        // the even size.
        page.open(2, 2);
        EXPECT_EQ(page.rowStyle(1).size, 2);
        EXPECT_EQ(page.rowStyle(2).size, 4);
        EXPECT_EQ(page.rowStyle(3).size, 2);
        // Status 2 prints nothing; status 3 with false prints nothing either, so both lines that
        // follow are only the "--" separators.
        page.writeRaceStatus(2);
        page.writeLine("--");
        page.writeRaceStatus(3, false);
        page.writeLine("--");
        // Statuses 1 and 3 each print a break and a centred line, with the title size of 0 raised
        // to 1.
        page.writeRaceStatus(1);
        page.writeRaceStatus(3);
        page.writeFooter();
        return page.finish(false);
    });
    const QStringList lines = pageLines(name);
    // Two separators, two status lines of two lines each, and the footer line make seven lines.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.mid(0, 6),
              (QStringList{"--", "--", "<br>", "<P align = 'center'><FONT size = '1' color = ''>Unofficial </FONT></P>",
                           "<br>", "<P align = 'center'><FONT size = '1' color = ''>Qualifying </FONT></P>"}));
    EXPECT_TRUE(lines[6].startsWith("<P align = 'Center'><FONT size = '4' color = ''>Created "));
    EXPECT_TRUE(lines[6].endsWith("<BR>Powered By <A href=https://www.quorvanti.example>Quorvanti</a> </FONT></P>"));
}

// The status a race window offers is the one its pages print: every shipped status that has a line
// under the title is named as that line, and the status of a new race has none.
TEST(ReportPipeline, ShippedRaceStatusesAreNamedAsThePagesPrintThem) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    TestDataFile::exec("DELETE FROM report_attributes"); // title size 1, no colour
    const QVariant newRace = cRaces().raceStatusNmbr();
    cRaceStatusCollection statuses;
    // The shipped data holds six race statuses.
    ASSERT_EQ(statuses.load(), 6);
    QStringList lined;
    for (const cRaceStatus& status : statuses) {
        const QString name = runReport("RS", [&](ReportPage& page) {
            // The status number is also the page's second number, so each status writes its own
            // file.
            page.open(9, status.raceStatusNmbr());
            page.writeRaceStatus(status.raceStatusNmbr());
            return page.finish(false);
        });
        const QStringList lines = pageLines(name);
        // A status that prints no line leaves an empty page, which is skipped.
        if (lines.isEmpty())
            continue;
        ASSERT_EQ(lines.size(), 2) << status.raceStatusNmbr();
        EXPECT_EQ(lines[1],
                  "<P align = 'center'><FONT size = '1' color = ''>" + status.raceStatusName() + " </FONT></P>");
        lined << status.raceStatusName();
    }
    // Only two of the six statuses print a line under the title.
    EXPECT_EQ(lined, (QStringList{"Unofficial", "Qualifying"}));
    // A new race starts with the status named "Scheduled", which prints no line.
    EXPECT_EQ(statuses.getraceStatusName(newRace.toInt()), "Scheduled");
    EXPECT_FALSE(lined.contains(statuses.getraceStatusName(newRace.toInt())));
}

// Formatting helpers in the default locale: money with a dollar sign and two decimals,
// month/day/year dates, ISO sort keys, HTML-escaped text, and rounded sums that throw on qint32
// overflow.
TEST(ReportPipeline, CellTextsAndSums) {
    EXPECT_EQ(cellMoney(1234.5), "$1,234.50");
    // -12.345 rounds away from zero to 12.35, and the minus sign goes before the currency sign.
    EXPECT_EQ(cellMoney(-12.345), "-$12.35");
    EXPECT_EQ(cellMoney(QVariant()), "$0.00");
    EXPECT_EQ(cellDate(QStringLiteral("2002-03-07")), "3/7/2002");
    EXPECT_EQ(cellDate(QVariant()), "");
    EXPECT_EQ(dateKey(QStringLiteral("2002-03-07 18:30:00")), "2002-03-07");
    EXPECT_EQ(cellText(QVariant()), "");
    EXPECT_EQ(cellText(QStringLiteral("<b>")), "&lt;b&gt;");

    qint32 sum = 0;
    // 2.5 rounds to 2. Then 2 plus 1.5 gives 4, whether the halfway value is rounded before or
    // after adding, since both ways land on the even number.
    addToSum(sum, 2.5); // halves to the even number
    EXPECT_EQ(sum, 2);
    addToSum(sum, 1.5);
    EXPECT_EQ(sum, 4);
    addToSum(sum, -7);
    EXPECT_EQ(sum, -3);
    // 2147483000 plus 1000 exceeds the qint32 maximum, so the add throws instead of wrapping.
    qint32 big = 2147483000;
    EXPECT_THROW(addToSum(big, 1000), ReportRunError);

    // At midnight the footer shows the date alone.
    EXPECT_EQ(footerText(QDateTime(QDate(2002, 3, 7), QTime(0, 0))),
              "Created 3/7/2002<BR>Powered By <A href=https://www.quorvanti.example>Quorvanti</a>");
    // Skipping the 8 characters of "Created " leaves the date and a 12-hour time with seconds.
    EXPECT_EQ(footerText(QDateTime(QDate(2002, 3, 7), QTime(14, 5, 9))).mid(8, 19), "3/7/2002 2:05:09 PM");
}

TEST(ReportPipeline, DatesInTheUsersForm) {
    // The locale is changed only for this scope.
    ScopedLocale gb(ScopedLocale::british());
    EXPECT_EQ(cellDate(QStringLiteral("2002-03-07")), "07/03/2002");
    EXPECT_EQ(footerText(QDateTime(QDate(2002, 3, 7), QTime(0, 0))).left(18), "Created 07/03/2002");
    // Sorting keys stay ISO whatever is shown.
    EXPECT_EQ(dateKey(QStringLiteral("2002-03-07")), "2002-03-07");
}

// Money and times follow the current locale, and cellMoney matches moneyText, which formats the
// same amount from a Currency value.
TEST(ReportPipeline, MoneyAndTimeInTheUsersFormAsTheWindowsShowThem) {
    {
        ScopedLocale de(QLocale(QLocale::German, QLocale::Germany));
        // Under German rules, dots group thousands, a comma marks decimals, and a non-breaking
        // space comes before the euro sign.
        EXPECT_EQ(cellMoney(99999999.0), QString::fromUtf8("99.999.999,00\u00a0\u20ac"));
        EXPECT_EQ(cellMoney(-12.345), QString::fromUtf8("-12,35\u00a0\u20ac"));
        EXPECT_EQ(cellMoney(-12.345), moneyText(Currency::fromDouble(-12.345)));
        // Times use the locale's 24-hour form and carry no time zone.
        EXPECT_EQ(footerText(QDateTime(QDate(2002, 3, 7), QTime(14, 5, 9))).mid(8, 19), "07.03.2002 14:05:09");
        // The time of day carries no time zone, which the reader's clock need not share.
        EXPECT_EQ(dateTimeText(QDateTime(QDate(2002, 3, 7), QTime(14, 5, 9))), "07.03.2002 14:05:09");
    }
    // A half cent rounds away from zero; a negative amount carries the locale's sign, as in the windows.
    EXPECT_EQ(cellMoney(99999999.0), "$99,999,999.00");
    // Half a cent rounds away from zero in both directions, so 0.005 becomes one cent and -0.005
    // minus one cent.
    EXPECT_EQ(cellMoney(0.005), "$0.01");
    EXPECT_EQ(cellMoney(-0.005), "-$0.01");
    EXPECT_EQ(dateTimeText(QDateTime(QDate(2002, 3, 7), QTime(9, 0, 0))), "3/7/2002 9:00:00 AM");
}

// Every page a report package writes, and every page of a request for separate team pages, is byte for
// byte the page its own entry writes alone: a page reads what it shows one way, wherever it stands in
// a request. And every team with results in a posted race is on that race's pages.
TEST(ReportPipeline, EveryPageOfAPackageOrOfSeparateTeamPagesIsThePageItsEntryWritesAlone) {
    // For each of the 16 league and race pairs, a package is written into its own folder, then
    // every page in it is rewritten alone and compared. Each team with results is checked on the
    // race pages, and separate team pages are checked the same way.
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    // With a fixed clock, both writings of a page carry the same footer time.
    setClock(QDateTime(QDate(2024, 4, 2), QTime(13, 14, 15))); // the footers carry the time
    writeFourLeagueSeason();
    const QDir root(data.folder());
    const QString alone = root.filePath("alone");
    int compared = 0;
    // Rewrites each report page of a folder into the "alone" folder with writePageAlone. It checks
    // that the name comes back unchanged and the bytes are identical.
    const auto compareWithAlone = [&](const QString& folder, const QString& request) {
        for (const QString& name : QDir(folder).entryList({"*.html"}, QDir::Files)) {
            // Pages whose names start with "rp", the blank page and the navigation pages belong to
            // the package itself and have no entry of their own.
            if (name.startsWith("rp") || name == "blank.html" || name.endsWith("nav.html"))
                continue; // the package's own pages
            setReportsDir(alone);
            EXPECT_EQ(writePageAlone(name), name) << qPrintable(request);
            EXPECT_EQ(pageBytes(alone, name), pageBytes(folder, name))
                << qPrintable(request) << ": " << qPrintable(name);
            ++compared;
        }
    };
    // Each team whose results appear in both the race's team results and its summary must have its
    // escaped name on the race detail, race standings, standings and league summary pages.
    const auto teamsOnRacePages = [&](const QString& folder, int league, int race) {
        IDatabase teams;
        ASSERT_TRUE(
            teams.OpenResultSet("SELECT DISTINCT F.team_name FROM team_results A, team_results_summary C, "
                                "teams F WHERE A.league_nmbr = ?1 AND A.race_nmbr = ?2 AND C.league_nmbr = ?1 "
                                "AND C.race_nmbr = ?2 AND C.team_nmbr = A.team_nmbr AND F.team_nmbr = A.team_nmbr",
                                {league, race}));
        for (; !teams.isEOF(); teams.MoveNext())
            for (const QString& page : {makeReportFileName("RD", league, race), makeReportFileName("RS", league, race),
                                        makeReportFileName("LS", league, race), makeReportFileName("LR", league)})
                EXPECT_TRUE(pageBytes(folder, page).contains(htmlText(teams.fields.toText("team_name")).toUtf8()))
                    << qPrintable(page) << " leaves out " << qPrintable(teams.fields.toText("team_name"));
    };
    for (int league : kLeagues)
        for (int race : kRaces) {
            const QString package = root.filePath(QStringLiteral("package %1 %2").arg(league).arg(race));
            setReportsDir(package);
            ASSERT_FALSE(createReportPackage(league, race, false).isEmpty());
            compareWithAlone(package, package);
            teamsOnRacePages(package, league, race);
            const QString separate = root.filePath(QStringLiteral("separate %1 %2").arg(league).arg(race));
            setReportsDir(separate);
            // Team 0 with the last flag true asks for separate team pages; the file names are then
            // decoded by writePageAlone like any other.
            createTeamDetailReport(league, 0, race, false, false, true);
            createTeamTradesReport(league, 0, race, false, false, true);
            createTeamCarsReport(league, 0, false, false, true, race);
            compareWithAlone(separate, separate);
        }
    // Each package writes many pages, so fewer than 301 comparisons would mean pages were skipped.
    EXPECT_GT(compared, 300);
    EXPECT_TRUE(data.ui().boxes.isEmpty());
    // An empty time stops the fixed clock so later tests get the real time.
    setClock(QDateTime());
}
