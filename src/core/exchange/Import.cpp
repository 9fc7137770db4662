#include "exchange/Import.h"

#include "data/Feedback.h"
#include "data/IDatabase.h"
#include "data/Paths.h"
#include "data/TextFiles.h"
#include "data/cCar.h"
#include "data/cConnection.h"
#include "exchange/FtpTransfer.h"
#include "exchange/ImportLines.h"
#include "platform/SaveFile.h"
#include "platform/TextLines.h"
#include "posting/Scoring.h"
#include "posting/cRaces.h"
#include "posting/cResults.h"
#include "rules/KnownNames.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

using namespace importing;

namespace {

bool importSeriesFile(const char* name) {
    return downloadAndImport(QLatin1String(name));
}

// The progress bar over the bytes of the file read so far, taken away however the import ends.
class ImportProgress {
public:
    explicit ImportProgress(qint64 fileSize) : m_size(std::max<qint64>(fileSize, 1)) {}
    ~ImportProgress() { ui().showProgress(-1); }
    void show(qint64 bytesRead) {
        const int percent = int(bytesRead * 100 / m_size);
        if (percent != m_shown) {
            ui().showProgress(percent);
            m_shown = percent;
        }
    }

private:
    qint64 m_size;
    int m_shown = -1;
};

// Two entries on one place of a race the file brought results for.
struct RaceClash {
    int race = 0;
    PlaceClash clash;
};

// The clashes in the races the file brought results for; false after a failing query.
bool findPlaceClashes(const QSet<int>& races, QList<RaceClash>* out) {
    // In race order, the order of the results' key: by then a large import has pushed most of its pages out of the
    // engine's cache, and races in the set's own order read and decrypted each page again for every race on it
    // (bench/import: the check took 0.4-0.7 s in order, 0.8-2.2 s out of it).
    QList<int> inOrder(races.cbegin(), races.cend());
    std::sort(inOrder.begin(), inOrder.end());
    IDatabase db;
    // (place, car) of one race: a large file brings results for thousands of races.
    QList<std::pair<int, int>> placedCars;
    for (const int race : std::as_const(inOrder)) {
        placedCars.clear();
        if (!db.forEachRow(QStringLiteral("SELECT place, car_nmbr FROM results WHERE race_nmbr = ? AND place <> 0"),
                           {race}, [&](const SqlRowView& row) {
                               placedCars.append({int(row.integer(0)), int(row.integer(1))});
                           }))
            return false;
        for (const PlaceClash& clash : placeClashes(placedCars))
            out->append({race, clash});
    }
    return true;
}

QString placeClashProblem(const RaceClash& clash, int carOfLine) {
    const int* cars = clash.clash.cars;
    const int other = cars[0] == carOfLine ? cars[1] : cars[0];
    return QStringLiteral("%1 would share place %2 of %3 with %4.")
        .arg(carAsKnown(carOfLine), QString::number(clash.clash.place), raceAsKnown(clash.race), carAsKnown(other));
}

// The line that made a clash: the later of the two results the file wrote, or the one it wrote
// when the other was stored before. Of several clashes, the one the file made first. 0 when the
// file wrote none of them (they were stored so before).
qint64 lineOfClash(QFile* file, const QList<RaceClash>& clashes, QString* problem) {
    // (race, car) -> the clashes it is part of
    QHash<quint32, QList<int>> involved;
    const auto key = [](int race, int car) { return (quint32(quint16(race)) << 16) | quint16(car); };
    for (int i = 0; i < clashes.size(); ++i)
        for (const int car : clashes.at(i).clash.cars)
            involved[key(clashes.at(i).race, car)].append(i);
    if (!file->seek(0))
        return 0;
    TextLineReader reader(file, kMaxLineBytes);
    QList<qint64> lastLine(clashes.size(), 0);
    QList<int> lastCar(clashes.size(), 0);
    QString line;
    while (reader.next(&line)) {
        const LineFields fields = splitFields(line);
        if (fields.size() != fieldNames(ResultRecord).size() || toInt16(fields.at(0)) != ResultRecord)
            continue;
        const auto race = toInt16(fields.at(2)), car = toInt16(fields.at(3));
        if (!race || !car)
            continue;
        for (const int i : involved.value(key(*race, *car))) {
            lastLine[i] = reader.lineNumber();
            lastCar[i] = *car;
        }
    }
    qint64 first = 0;
    for (int i = 0; i < clashes.size(); ++i) {
        if (lastLine.at(i) != 0 && (first == 0 || lastLine.at(i) < first)) {
            first = lastLine.at(i);
            *problem = placeClashProblem(clashes.at(i), lastCar.at(i));
        }
    }
    return first;
}

// Nothing of the file is kept, and one box names the line and why.
ImportOutcome refuseLine(Transaction& tx, qint64 lineNumber, const QString& problem) {
    tx.rollback();
    exchangeMessage(QStringLiteral("Line %1 cannot be imported: %2\r\nNothing was imported from this file.")
                        .arg(lineNumber)
                        .arg(problem));
    return ImportOutcome::Refused;
}

// The line of the first place two entries share in a race the file brought results for, with why in
// `problem`: the places are judged once the whole file is in, since a file may move a car to a place
// another car leaves further down. 0 when there is none; false after a failing query.
bool findPlaceClashLine(QFile* file, const QSet<int>& resultRaces, qint64* lineNumber, QString* problem) {
    *lineNumber = 0;
    QList<RaceClash> clashes;
    if (!findPlaceClashes(resultRaces, &clashes))
        return false;
    if (!clashes.isEmpty())
        *lineNumber = lineOfClash(file, clashes, problem);
    return true;
}

// One box for each race that lost its posting, once the file is in.
void tellPostingsRemoved(const ImportRun& run) {
    for (const ImportRun::RemovedPosting& removed : run.postingsRemoved)
        tellPostingRemoved(removed.raceNmbr, removed.changedRaceNmbr, removed.change);
}

// Reads and stores the lines of the file one after the other, each judged after the lines above it;
// Imported once the last line is read, and whether any line was a record in `recordSeen`.
ImportOutcome importEachLine(TextLineReader& reader, ImportProgress& progress, ImportRun& run, Transaction& tx,
                             bool* recordSeen) {
    bool unknownTypeShown = false;
    QString line;
    while (reader.next(&line)) {
        progress.show(reader.bytesRead());
        // No text field can hold it, and the statements would end their text there.
        if (line.contains(QChar(0)))
            return refuseLine(tx, reader.lineNumber(), QStringLiteral("the line holds a NUL character."));
        const LineFields fields = splitFields(line);
        const auto type = toInt16(fields.at(0));
        if (!type || *type < CarRecord || *type > HoldingRecord) {
            // Blank lines and lines without a field separator carry no record.
            if (fields.size() >= 2 && !unknownTypeShown) {
                exchangeMessage(
                    QStringLiteral("Invalid file format.\r\nDo you have the most current version of Quorvanti?"));
                unknownTypeShown = true;
            }
            continue;
        }
        *recordSeen = true;
        RecordReader record(*type, fields);
        run.problem.clear();
        // Only the first line decides whether the file replaces a race's results.
        run.replaceResults = reader.lineNumber() == 1 && *type == ResultRecord;
        const LineOutcome outcome = importRecord(*type, record, run);
        if (outcome == LineOutcome::StoreFailed) // the store has shown its box
            return ImportOutcome::Failed;
        if (outcome == LineOutcome::Refused)
            return refuseLine(tx, reader.lineNumber(), run.problem.isEmpty() ? record.problem : run.problem);
    }
    return ImportOutcome::Imported;
}

} // namespace

bool importFile(const QString& path) {
    return importFileOutcome(path) == ImportOutcome::Imported;
}

namespace {

ImportOutcome importLines(const QString& path) {
    constexpr ImportOutcome failed = ImportOutcome::Failed;
    // A file that is not there has nothing to import: that is no success.
    const OpenedTextFile input(path);
    if (!input.isOpen())
        return failed;
    TextLineReader reader(input.file(), kMaxLineBytes);
    ImportProgress progress(input.file()->size());

    // All or nothing: every line is written inside one transaction, which is committed only when
    // the last line has been read and stored.
    Transaction tx;
    if (!tx.begun())
        return failed;
    ImportRun run;
    if (!run.prepare())
        return failed;
    bool recordSeen = false;
    if (const ImportOutcome read = importEachLine(reader, progress, run, tx, &recordSeen);
        read != ImportOutcome::Imported)
        return read;
    if (reader.lineTooLong())
        return refuseLine(tx, reader.lineNumber(),
                          QStringLiteral("the line is longer than %1 bytes.").arg(kMaxLineBytes));
    if (reader.failed()) {
        tx.rollback();
        reportReadFailure(input.number());
        return failed;
    }
    // Any file opens, a letter or a picture saved under the extension too: importing nothing from
    // it is no import.
    if (!recordSeen) {
        tx.rollback();
        exchangeMessage(QStringLiteral("This file holds no series records: no line is a car/driver, race, result"
                                       " or team car record.\r\nNothing was imported from this file."));
        return ImportOutcome::Refused;
    }
    qint64 clashLine = 0;
    QString clash;
    if (!findPlaceClashLine(input.file(), run.resultRaces, &clashLine, &clash))
        return failed;
    if (clashLine > 0)
        return refuseLine(tx, clashLine, clash);
    if (!finishReplacedResults(run) || !tx.commit())
        return failed;
    tellPostingsRemoved(run);
    return ImportOutcome::Imported;
}

} // namespace

ImportOutcome importFileOutcome(const QString& path) {
    // A data file that cannot be written is said once, in words, whichever statement met it (the COMMIT, as often
    // as not); the statements after it show no box of their own.
    const WriteFailureScope writes(gConnection ? gConnection->getConnection() : nullptr);
    const ImportOutcome outcome = importLines(path);
    if (outcome != ImportOutcome::Failed || writes.failure() == SqlDatabase::WriteFailure::None)
        return outcome;
    showWriteFailure(QStringLiteral("import ") + QDir::toNativeSeparators(path),
                     QStringLiteral("nothing was imported"));
    return ImportOutcome::Refused;
}

bool downloadAndImport(const QString& fileName) {
    if (!downloadFile(fileName))
        return false;
    return importFile(QDir(importsDir()).filePath(fileName));
}

bool importWcCars() {
    return importSeriesFile("wccars.qvi");
}
bool importWcDrivers() {
    return importSeriesFile("wcdrivers.qvi");
}
bool importF1Cars() {
    return importSeriesFile("f1cars.qvi");
}
bool importF1Drivers() {
    return importSeriesFile("f1drivers.qvi");
}

QString raceScheduleFileName(int raceTypeNmbr, int carTypeNmbr) {
    const bool drivers = carTypeNmbr == cCar::DriverType;
    if (carTypeNmbr != cCar::CarType && !drivers)
        return QString();
    if (raceTypeNmbr == 1)
        return drivers ? QStringLiteral("wcdriverraces.qvi") : QStringLiteral("wccarraces.qvi");
    if (raceTypeNmbr == 6)
        return drivers ? QStringLiteral("f1driverraces.qvi") : QStringLiteral("f1carraces.qvi");
    return QString();
}

QString resultsFileName(int carTypeNmbr, const QDate& raceDate) {
    return (carTypeNmbr == cCar::DriverType ? QStringLiteral("wcd") : QStringLiteral("wcc")) +
           raceDate.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".qvi");
}

void removeInterruptedDownloads() {
    // Every name the functions above download: the series files of the two series, their race schedules,
    // and the results of a day. A name added above is added here too.
    removeLeftCopies(importsDir(),
                     QStringLiteral("(wc|f1)(cars|drivers|carraces|driverraces)\\.qvi|wc[cd]\\d{8}\\.qvi"));
}

bool importRaceResults(int carTypeNmbr, const QDate& raceDate) {
    const bool listOk = carTypeNmbr == cCar::DriverType ? importWcDrivers() : importWcCars();
    if (!listOk || !raceDate.isValid())
        return false;
    return downloadAndImport(resultsFileName(carTypeNmbr, raceDate));
}
