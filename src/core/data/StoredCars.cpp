#include "data/StoredCars.h"

#include "data/IDatabase.h"

namespace {

// Texts are compared here rather than in SQL: the engine folds letter case for ASCII only, and a
// name typed with a blank around it is still the same name.
QString compared(const QString& text) {
    return text.trimmed().toCaseFolded();
}

size_t hashOf(const QString& compared) {
    return qHash(compared);
}

} // namespace

void StoredCars::Group::add(int carNmbr, const QString& carTxt, const QString& driverName) {
    Text label{carTxt, compared(carTxt)};
    label.hash = hashOf(label.compared);
    Text driver{driverName, compared(driverName)};
    driver.hash = hashOf(driver.compared);
    byLabel.insert(label.hash, carNmbr);
    byDriver.insert(driver.hash, carNmbr);
    textsOf.insert(carNmbr, {label, driver});
}

void StoredCars::Group::remove(int carNmbr) {
    const auto found = textsOf.constFind(carNmbr);
    if (found == textsOf.constEnd())
        return;
    byLabel.remove(found->first.hash, carNmbr);
    byDriver.remove(found->second.hash, carNmbr);
    textsOf.erase(found);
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
                           loaded.add(int(row.integer(0)), QString::fromUtf8(row.utf8(1)),
                                      QString::fromUtf8(row.utf8(2)));
                       })) {
        // Not kept: the next question reads again.
        m_failed = true;
        m_unread = Group();
        return m_unread;
    }
    return *m_groups.insert(key, std::move(loaded));
}

bool StoredCars::takenByOther(const Group& group, bool label, const QString& text, std::optional<int> exceptNmbr) {
    // The entry's own text as stored is compared as it was when read: an import naming every entry
    // again folds no text twice.
    const auto own = exceptNmbr ? group.textsOf.constFind(*exceptNmbr) : group.textsOf.constEnd();
    const Text* ownText = own == group.textsOf.constEnd() ? nullptr : label ? &own->first : &own->second;
    const bool asOwn = ownText && ownText->stored == text;
    const QString wanted = asOwn ? ownText->compared : compared(text);
    const size_t hash = asOwn ? ownText->hash : hashOf(wanted);
    const QMultiHash<size_t, int>& texts = label ? group.byLabel : group.byDriver;
    for (auto it = texts.constFind(hash); it != texts.constEnd() && it.key() == hash; ++it) {
        if (exceptNmbr && it.value() == *exceptNmbr)
            continue;
        const auto& other = group.textsOf[it.value()];
        if ((label ? other.first : other.second).compared == wanted)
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
    return g.textsOf.size() > (exceptNmbr && g.textsOf.contains(*exceptNmbr) ? 1 : 0);
}

void StoredCars::noteStored(int carNmbr, int raceTypeNmbr, int carTypeNmbr, const QString& carTxt,
                            const QString& driverName) {
    const auto known = m_entries.find(carNmbr);
    Q_ASSERT(known != m_entries.end()); // asked for before it was stored
    const std::optional<Entry> was = *known;
    const auto target = m_groups.find(groupKey(raceTypeNmbr, carTypeNmbr));
    if (was) {
        const auto old = m_groups.find(groupKey(was->raceTypeNmbr, was->carTypeNmbr));
        if (old != m_groups.end()) {
            // An entry stored again as it was, as a series file imported once more has it: nothing moves.
            const auto texts = old->textsOf.constFind(carNmbr);
            if (old == target && texts != old->textsOf.constEnd() && texts->first.stored == carTxt &&
                texts->second.stored == driverName)
                return;
            old->remove(carNmbr);
        }
    }
    // A group not read yet reads the entry from the data file when it is.
    if (target != m_groups.end())
        target->add(carNmbr, carTxt, driverName);
    *known = Entry{raceTypeNmbr, carTypeNmbr, was ? was->groupNmbr : 0};
}
