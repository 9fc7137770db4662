#pragma once

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <optional>
#include <utility>

// The stored cars/drivers as the car rules judge an entry against them: each entry's race type and
// kind (car, driver, Top Bonus) by its number, and the labels and driver names the entries of a race
// type and kind use (the texts as the data file has them when a search needs them). Each is read from
// the data file when first asked for, then kept: whoever stores
// an entry through the same object tells it (noteStored), so that an import judges each line against
// the lines before it without reading the tables again. A window asks a new one for each check.
class StoredCars {
public:
    struct Entry {
        int raceTypeNmbr = 0;
        int carTypeNmbr = 0;
        int groupNmbr = -1; // -1: in no group
    };

    // The entry stored under the number; none when there is none.
    std::optional<Entry> entry(int carNmbr);
    // Whether an entry of the race type and kind, other than the one numbered exceptNmbr, has the label
    // or the driver name; blanks around it and letter case do not count.
    bool labelTaken(int raceTypeNmbr, int carTypeNmbr, const QString& label, std::optional<int> exceptNmbr);
    bool driverTaken(int raceTypeNmbr, int carTypeNmbr, const QString& name, std::optional<int> exceptNmbr);
    // Whether the race type has an entry of the kind other than the one numbered exceptNmbr.
    bool otherEntry(int raceTypeNmbr, int carTypeNmbr, std::optional<int> exceptNmbr);
    // The entry, asked for (entry) before it was stored, is stored now under the number with these values;
    // its group is as it was (a new entry is stored in group 0).
    void noteStored(int carNmbr, int raceTypeNmbr, int carTypeNmbr, const QString& carTxt, const QString& driverName);

    // A read of the data file failed (its box was shown): an answer given since may be wrong.
    bool failed() const { return m_failed; }

private:
    // One text (the label or the driver name) of the entries of one race type and kind, found by the
    // hash of the text as compared, and read when a search first asks for that text: a search reads
    // from the data file only the texts of the entries with the hash it looks for. Holding the hashes
    // alone costs no text to read or keep (bench/lists: an import of 2,000 cars into a season of 5,000
    // spent two fifths of its time reading and dropping the labels and names as texts).
    struct Texts {
        QMultiHash<size_t, int> byHash;
        QHash<int, size_t> hashOf;
        void add(int carNmbr, size_t hash);
        void remove(int carNmbr);
    };
    enum class Column { Label, Driver };
    static quint64 groupKey(int raceTypeNmbr, int carTypeNmbr);
    Texts& texts(int raceTypeNmbr, int carTypeNmbr, Column column);
    // Whether an entry of the race type and kind other than exceptNmbr has the text in the column.
    bool takenByOther(int raceTypeNmbr, int carTypeNmbr, Column column, const QString& text,
                      std::optional<int> exceptNmbr);

    QHash<int, std::optional<Entry>> m_entries;
    QHash<quint64, Texts> m_labels;
    QHash<quint64, Texts> m_drivers;
    Texts m_unread; // what texts that could not be read hold
    bool m_failed = false;
};
