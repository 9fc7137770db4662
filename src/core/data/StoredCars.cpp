#include "data/StoredCars.h"

#include "data/IDatabase.h"

#include <QVarLengthArray>

namespace {

// Texts are compared here rather than in SQL: the engine folds letter case for ASCII only, and a
// name typed with a blank around it is still the same name.
QString compared(QStringView text) {
    return text.trimmed().toString().toCaseFolded();
}

size_t hashOf(QStringView compared) {
    return qHash(compared, 0);
}

// The hash of a text as compared. A text in ASCII, as nearly every label and name is, is folded on the
// stack, without a string of its own.
size_t comparedHash(QStringView text) {
    text = text.trimmed();
    QVarLengthArray<char16_t, 128> folded;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return hashOf(compared(text));
        folded.append(c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + 32) : c.unicode());
    }
    return hashOf(QStringView(folded.constData(), folded.size()));
}

size_t comparedHash(QByteArrayView utf8) {
    QVarLengthArray<char16_t, 128> wide;
    for (const char c : utf8) {
        if (uchar(c) >= 0x80)
            return comparedHash(QString::fromUtf8(utf8));
        wide.append(char16_t(uchar(c)));
    }
    return comparedHash(QStringView(wide.constData(), wide.size()));
}

} // namespace

void StoredCars::Group::add(int carNmbr, size_t label, size_t driver) {
    byLabel.insert(label, carNmbr);
    byDriver.insert(driver, carNmbr);
    hashesOf.insert(carNmbr, {label, driver});
}

void StoredCars::Group::remove(int carNmbr) {
    const auto found = hashesOf.constFind(carNmbr);
    if (found == hashesOf.constEnd())
        return;
    byLabel.remove(found->first, carNmbr);
    byDriver.remove(found->second, carNmbr);
    hashesOf.erase(found);
}

quint64 StoredCars::groupKey(int raceTypeNmbr, int carTypeNmbr) {
    return (quint64(quint32(raceTypeNmbr)) << 32) | quint32(carTypeNmbr);
}

std::optional<StoredCars::Entry> StoredCars::entry(int carNmbr) {
    auto known = m_entries.constFind(carNmbr);
    if (known == m_entries.constEnd()) {
        IDatabase db;
        std::optional<Entry> stored;
        if (!db.forEachRow(QStringLiteral("SELECT race_type_nmbr, car_type_nmbr, ifnull(group_nmbr, -1) FROM cars"
                                          " WHERE car_nmbr = ?"),
                           {carNmbr}, [&](const SqlRowView& row) {
                               stored = Entry{int(row.integer(0)), int(row.integer(1)), int(row.integer(2))};
                           })) {
            m_failed = true;
            return std::nullopt;
        }
        known = m_entries.insert(carNmbr, stored);
    }
    return *known;
}

StoredCars::Group& StoredCars::group(int raceTypeNmbr, int carTypeNmbr) {
    const quint64 key = groupKey(raceTypeNmbr, carTypeNmbr);
    auto found = m_groups.find(key);
    if (found != m_groups.end())
        return *found;
    Group loaded;
    IDatabase db;
    if (!db.forEachRow(QStringLiteral("SELECT car_nmbr, car_txt, driver_name FROM cars"
                                      " WHERE race_type_nmbr = ? AND car_type_nmbr = ?"),
                       {raceTypeNmbr, carTypeNmbr}, [&](const SqlRowView& row) {
                           loaded.add(int(row.integer(0)), comparedHash(row.utf8(1)), comparedHash(row.utf8(2)));
                       })) {
        // Not kept: the next question reads again.
        m_failed = true;
        m_unread = Group();
        return m_unread;
    }
    return *m_groups.insert(key, std::move(loaded));
}

bool StoredCars::takenByOther(const Group& group, bool label, const QString& text, std::optional<int> exceptNmbr) {
    const size_t hash = comparedHash(QStringView(text));
    const QMultiHash<size_t, int>& texts = label ? group.byLabel : group.byDriver;
    QString wanted;
    for (auto it = texts.constFind(hash); it != texts.constEnd() && it.key() == hash; ++it) {
        if (exceptNmbr && it.value() == *exceptNmbr)
            continue;
        // The same hash: the stored text tells whether it is the same text.
        IDatabase db;
        QString stored;
        if (!db.forEachRow(label ? QStringLiteral("SELECT car_txt FROM cars WHERE car_nmbr = ?")
                                 : QStringLiteral("SELECT driver_name FROM cars WHERE car_nmbr = ?"),
                           {it.value()}, [&](const SqlRowView& row) { stored = QString::fromUtf8(row.utf8(0)); })) {
            m_failed = true;
            return false;
        }
        if (wanted.isNull())
            wanted = compared(text);
        if (compared(stored) == wanted)
            return true;
    }
    return false;
}

bool StoredCars::labelTaken(int raceTypeNmbr, int carTypeNmbr, const QString& label, std::optional<int> exceptNmbr) {
    return takenByOther(group(raceTypeNmbr, carTypeNmbr), true, label, exceptNmbr);
}

bool StoredCars::driverTaken(int raceTypeNmbr, int carTypeNmbr, const QString& name, std::optional<int> exceptNmbr) {
    return takenByOther(group(raceTypeNmbr, carTypeNmbr), false, name, exceptNmbr);
}

bool StoredCars::otherEntry(int raceTypeNmbr, int carTypeNmbr, std::optional<int> exceptNmbr) {
    const Group& g = group(raceTypeNmbr, carTypeNmbr);
    return g.hashesOf.size() > (exceptNmbr && g.hashesOf.contains(*exceptNmbr) ? 1 : 0);
}

void StoredCars::noteStored(int carNmbr, int raceTypeNmbr, int carTypeNmbr, const QString& carTxt,
                            const QString& driverName) {
    const auto known = m_entries.find(carNmbr);
    Q_ASSERT(known != m_entries.end()); // asked for before it was stored
    const std::optional<Entry> was = *known;
    *known = Entry{raceTypeNmbr, carTypeNmbr, was ? was->groupNmbr : 0};
    const auto target = m_groups.find(groupKey(raceTypeNmbr, carTypeNmbr));
    const std::pair<size_t, size_t> hashes{comparedHash(QStringView(carTxt)), comparedHash(QStringView(driverName))};
    if (was) {
        const auto old = m_groups.find(groupKey(was->raceTypeNmbr, was->carTypeNmbr));
        if (old != m_groups.end()) {
            // An entry stored again as it was, as a series file imported once more has it: nothing moves.
            if (old == target && old->hashesOf.contains(carNmbr) && old->hashesOf.value(carNmbr) == hashes)
                return;
            old->remove(carNmbr);
        }
    }
    // A group not read yet reads the entry from the data file when it is.
    if (target != m_groups.end())
        target->add(carNmbr, hashes.first, hashes.second);
}
