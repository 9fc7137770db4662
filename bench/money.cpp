// Showing an amount: moneyText (the lists', the editors' and the report pages' form) against the
// toolkit's own currency form of the same amount (QLocale::toCurrencyString, the locale made once
// outside the loop), per call, in locales of each kind: groups of three, of three then two, a space as
// the group mark, a currency without decimals, digits of their own and a right-to-left form. The
// goal is at most twice the toolkit's time.
//
//   money          200,000 amounts per locale, best of 5 rounds
//   money --small  2,000 amounts, one round (a quick proof that it runs)

#include "ScopedLocale.h"
#include "data/Regional.h"
#include "data/SqlText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Amounts of every length up to the largest a money box holds, either sign, most with cents only.
std::vector<Currency> amounts(int count) {
    std::mt19937_64 random(20261213);
    std::vector<Currency> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        std::int64_t units = std::int64_t(random() % 1000000000000000ULL) / std::int64_t(std::pow(10.0, i % 12));
        if (i % 4 != 0)
            units -= units % 100;
        out.push_back(Currency::fromUnits(i % 5 == 0 ? -units : units));
    }
    return out;
}

// Nanoseconds a call, the best of the rounds; `sink` keeps the work from being optimised away.
template <typename Show> double nsPerCall(const std::vector<Currency>& list, int rounds, Show show, qsizetype* sink) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (const Currency& amount : list)
            *sink += show(amount).size();
        best = std::min(best, double(timer.nsecsElapsed()) / double(list.size()));
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const std::vector<Currency> list = amounts(small ? 2000 : 200000);
    const int rounds = small ? 1 : 5;
    const QList<QLocale> locales = {
        QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),        QLocale(QLocale::Polish, QLocale::Poland),
        QLocale(QLocale::Japanese, QLocale::Japan),       QLocale(QLocale::Hindi, QLocale::India),
        QLocale(QLocale::Arabic, QLocale::SaudiArabia),   QLocale(QLocale::Persian, QLocale::Iran)};
    qsizetype sink = 0;
    std::printf("%zu amounts a locale, best of %d rounds, ns a call\n", list.size(), rounds);
    std::printf("  %-8s %12s %18s %8s\n", "locale", "moneyText", "toCurrencyString", "ratio");
    double worst = 0;
    for (const QLocale& locale : locales) {
        ScopedLocale scoped(locale);
        moneyText(Currency()); // the locale's layout is worked out here, once
        const auto shown = [](Currency a) { return moneyText(a); };
        const double ours = nsPerCall(list, rounds, shown, &sink);
        const QLocale toolkit;
        const auto toolkitShown = [&toolkit](Currency a) { return toolkit.toCurrencyString(a.toDouble()); };
        const double theirs = nsPerCall(list, rounds, toolkitShown, &sink);
        worst = std::max(worst, ours / theirs);
        std::printf("  %-8s %12.0f %18.0f %8.2f\n", qPrintable(locale.name()), ours, theirs, ours / theirs);
    }
    std::printf("worst ratio: %.2f (goal: at most 2)\n", worst);
    return sink > 0 ? 0 : 1;
}
