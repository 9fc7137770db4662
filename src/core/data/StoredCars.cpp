/*
 * Answers the car rules' questions about stored entries from caches filled on first use: each
 * entry's race type, kind and group by number, and for each race type and kind the hashes of its
 * labels and driver names. A search hashes the typed text exactly as the stored texts were hashed,
 * then reads from the data file only the entries sharing that hash and compares their texts
 * trimmed and case folded. noteStored keeps the caches in step with rows stored through the same
 * object. Any failed read sets the failed flag, and a failed text read is not cached.
 */
#include "data/StoredCars.h"

#include "data/IDatabase.h"

#include <QVarLengthArray>

namespace {

// Texts are compared here rather than in SQL: the engine folds letter case for ASCII only, and a
// name typed with a blank around it is still the same name.
QString compared(QStringView text) {
    // " Red 7 " and "RED 7" both become "red 7", so they count as the same text.
    return text.trimmed().toString().toCaseFolded();
}

// Every hash, from either comparedHash overload, ends here with the same seed, so equal compared
// texts always give equal hashes.
size_t hashOf(QStringView compared) {
    return qHash(compared, 0);
}

// The hash of a text as compared. A text in ASCII, as nearly every label and name is, is folded on the
// stack, without a string of its own.
size_t comparedHash(QStringView text) {
    // Must give the same hash as hashOf(compared(text)): for ASCII, case folding only maps A-Z to
    // a-z, which is what the +32 does, so "Ab" folds to "ab" either way.
    text = text.trimmed();
    QVarLengthArray<char16_t, 128> folded;
    for (const QChar c : text) {
        // Beyond ASCII the fold is left to toCaseFolded, which is why the whole text starts over
        // on the slow path.
        if (c.unicode() >= 0x80)
            return hashOf(compared(text));
        folded.append(c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + 32) : c.unicode());
    }
    return hashOf(QStringView(folded.constData(), folded.size()));
}

// Texts straight from a row: ASCII bytes widen one to one into UTF-16; any byte of 0x80 or more
// starts a multibyte sequence, so the whole text is decoded instead.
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

// byHash is a multi-map because two entries can share a hash, by the same text or by a collision;
// hashOf lets remove find the hash without the text.
void StoredCars::Texts::add(int carNmbr, size_t hash) {
    byHash.insert(hash, carNmbr);
    hashOf.insert(carNmbr, hash);
}

// Removing a number that is not held does nothing.
void StoredCars::Texts::remove(int carNmbr) {
    const auto found = hashOf.constFind(carNmbr);
    if (found == hashOf.constEnd())
        return;
    byHash.remove(*found, carNmbr);
    hashOf.erase(found);
}

quint64 StoredCars::groupKey(int raceTypeNmbr, int carTypeNmbr) {
    // Race type in the high 32 bits, kind in the low: race type 2 and kind 1 give
    // 0x0000000200000001.
    return (quint64(quint32(raceTypeNmbr)) << 32) | quint32(carTypeNmbr);
}

// A number with no row is cached as nullopt too, so it is read only once; a failed read caches
// nothing.
std::optional<StoredCars::Entry> StoredCars::entry(int carNmbr) {
    auto known = m_entries.constFind(carNmbr);
    if (known == m_entries.constEnd()) {
        IDatabase db;
        std::optional<Entry> stored;
        if (!db.forEachRow(QStringLiteral("SELECT race_type_nmbr, car_type_nmbr, ifnull(group_nmbr, -1) FROM cars"
                                          " WHERE car_nmbr = ?"),
                           {carNmbr}, [&](const SqlRowView& row) {
                               // ifnull gives -1 for a NULL group, the same "no group" value as
                               // Entry.
                               stored = Entry{int(row.integer(0)), int(row.integer(1)), int(row.integer(2))};
                           })) {
            m_failed = true;
            return std::nullopt;
        }
        known = m_entries.insert(carNmbr, stored);
    }
    return *known;
}

// Returns a reference into the cache; it loads one race type and kind on first use, taking only
// numbers and hashes.
StoredCars::Texts& StoredCars::texts(int raceTypeNmbr, int carTypeNmbr, Column column) {
    QHash<quint64, Texts>& all = column == Column::Label ? m_labels : m_drivers;
    const quint64 key = groupKey(raceTypeNmbr, carTypeNmbr);
    auto found = all.find(key);
    if (found != all.end())
        return *found;
    Texts loaded;
    IDatabase db;
    if (!db.forEachRow(
            column == Column::Label
                ? QStringLiteral("SELECT car_nmbr, car_txt FROM cars WHERE race_type_nmbr = ? AND car_type_nmbr = ?")
                : QStringLiteral(
                      "SELECT car_nmbr, driver_name FROM cars WHERE race_type_nmbr = ? AND car_type_nmbr = ?"),
            {raceTypeNmbr, carTypeNmbr},
            [&](const SqlRowView& row) { loaded.add(int(row.integer(0)), comparedHash(row.utf8(1))); })) {
        // Not kept: the next question reads again.
        m_failed = true;
        // On a failed read the caller gets an empty set, so every question answers as if the group
        // had no entries, and the next call reads again.
        m_unread = Texts();
        return m_unread;
    }
    return *all.insert(key, std::move(loaded));
}

bool StoredCars::takenByOther(int raceTypeNmbr, int carTypeNmbr, Column column, const QString& text,
                              std::optional<int> exceptNmbr) {
    // Text hashes only: texts are read below just for entries whose hash matches.
    const Texts& stored = texts(raceTypeNmbr, carTypeNmbr, column);
    const size_t hash = comparedHash(QStringView(text));
    QString wanted;
    // constFind yields the first of the equal keys; the loop stops when the key changes.
    for (auto it = stored.byHash.constFind(hash); it != stored.byHash.constEnd() && it.key() == hash; ++it) {
        // Lets an entry being edited keep its own label or name.
        if (exceptNmbr && it.value() == *exceptNmbr)
            continue;
        // The same hash: the stored text tells whether it is the same text.
        IDatabase db;
        QString other;
        if (!db.forEachRow(column == Column::Label ? QStringLiteral("SELECT car_txt FROM cars WHERE car_nmbr = ?")
                                                   : QStringLiteral("SELECT driver_name FROM cars WHERE car_nmbr = ?"),
                           {it.value()}, [&](const SqlRowView& row) { other = QString::fromUtf8(row.utf8(0)); })) {
            m_failed = true;
            // A failed read answers "not taken"; failed() tells the caller the answer may be
            // wrong.
            return false;
        }
        // Folded only once, and only when some entry shares the hash.
        if (wanted.isNull())
            wanted = compared(text);
        if (compared(other) == wanted)
            return true;
    }
    return false;
}

bool StoredCars::labelTaken(int raceTypeNmbr, int carTypeNmbr, const QString& label, std::optional<int> exceptNmbr) {
    return takenByOther(raceTypeNmbr, carTypeNmbr, Column::Label, label, exceptNmbr);
}

bool StoredCars::driverTaken(int raceTypeNmbr, int carTypeNmbr, const QString& name, std::optional<int> exceptNmbr) {
    return takenByOther(raceTypeNmbr, carTypeNmbr, Column::Driver, name, exceptNmbr);
}

bool StoredCars::otherEntry(int raceTypeNmbr, int carTypeNmbr, std::optional<int> exceptNmbr) {
    const Texts& labels = texts(raceTypeNmbr, carTypeNmbr, Column::Label);
    // Each entry of the group has a hash in the label set, even with an empty label. For a group
    // holding only entry 12, excepting 12 gives 1 > 1, false; excepting a number not in the group
    // gives size > 0.
    return labels.hashOf.size() > (exceptNmbr && labels.hashOf.contains(*exceptNmbr) ? 1 : 0);
}

// Precondition: entry(carNmbr) was called first, so m_entries holds the number, possibly as
// nullopt for a new entry.
void StoredCars::noteStored(int carNmbr, int raceTypeNmbr, int carTypeNmbr, const QString& carTxt,
                            const QString& driverName) {
    const auto known = m_entries.find(carNmbr);
    Q_ASSERT(known != m_entries.end()); // asked for before it was stored
    const std::optional<Entry> was = *known;
    *known = Entry{raceTypeNmbr, carTypeNmbr, was ? was->groupNmbr : 0};
    const quint64 target = groupKey(raceTypeNmbr, carTypeNmbr);
    const auto note = [&](QHash<quint64, Texts>& all, const QString& text) {
        const size_t hash = comparedHash(QStringView(text));
        // The entry leaves the texts of its old race type and kind if those are cached.
        if (was) {
            const auto old = all.find(groupKey(was->raceTypeNmbr, was->carTypeNmbr));
            if (old != all.end()) {
                // Stored again as it was, as a series file imported once more has it: nothing moves.
                if (old.key() == target && old->hashOf.contains(carNmbr) && old->hashOf.value(carNmbr) == hash)
                    return;
                old->remove(carNmbr);
            }
        }
        // Texts not read yet read the entry from the data file when they are.
        if (const auto texts = all.find(target); texts != all.end())
            texts->add(carNmbr, hash);
    };
    // Labels and driver names are noted separately, so an unchanged label can return early while
    // the driver name still moves.
    note(m_labels, carTxt);
    note(m_drivers, driverName);
}
