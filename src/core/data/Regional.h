#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

class Currency;

// How the windows and reports show dates and money: the user's own conventions. The data file and
// the import files keep fixed forms of their own and never go through these.

// The locale money and dates are shown in: the user's, or the program's home locale (English,
// United States) when the system has none of its own (the "C" locale knows no currency sign).
QLocale regionalLocale();

// The user's short date pattern with the year always in four digits ("M/d/yyyy", "dd/MM/yyyy").
QString shortDatePattern();

// A date in the user's short form; empty for no date.
QString shortDate(const QDate& date);

// A date and time in the user's general form: the short date, then the time of day with its seconds
// in the user's form ("3/1/2026 3:04:05 PM", "01.03.2026 15:04:05"); midnight shows the date alone.
QString dateTimeText(const QDateTime& when);

// A whole number in the user's form, with its group marks: "12,800" in the home locale, "12.800" in German.
// Where the locale leaves a four-digit number whole it groups every three digits from the fifth on:
// "9999" and "1 000 000" in Polish.
QString numberText(qint64 n);

// An amount in the user's currency form, in the user's digits and groups (as numberText), rounded (half
// away from zero) to the decimals the currency shows: "$1,234.50" and "-$12.35" in the home locale,
// "1.234,50 €" and "-12,35 €" in German, "-1 168,25 €" in French, "1 000 000,00 zł" in Polish. A negative
// amount carries the locale's sign. A currency without decimals shows an amount with a fraction with
// the decimals it has, never as another amount: "￥12,500" and "￥12,500.5" in Japanese.
QString moneyText(Currency amount);

// An amount as an edit box shows it: the currency form with every decimal the amount has, at least
// those the currency shows and two ("$1,234.50", "$1.005", "1,005 €"), so that what is shown reads
// back as the amount itself.
QString moneyEditText(Currency amount);

// Reads an amount typed in the user's own form and nothing else: digits (the user's or ASCII ones)
// with the user's decimal mark, at most as many decimals as an amount keeps (four), at most 11 whole
// digits, group marks either at every group of the number or nowhere ("9 999,99", "1 000 000,00" and
// "1000000,00" in Polish), the user's currency sign before or after the number, and a
// negative amount with a minus sign (or in parentheses where the locale's accountants write them so).
// The marks of writing direction the locale's forms carry are passed over. Whatever moneyText and
// moneyEditText show reads back, in every locale. False for anything else: "12,500.50" in German or
// "1.234,56" in English is refused rather than read as another number.
bool parseMoney(const QString& text, Currency* amount);

// The largest amount a money box holds: 99,999,999,999.9999. Every amount of at most 11 whole digits
// and 4 decimals comes back from the data file as itself; a larger one may come back with other cents.
Currency mostMoney();
// Whether a money box holds the amount: no more than mostMoney() either side of zero. A double is
// judged as the box would keep it, rounded to the fourth decimal; an infinite one, or NaN, never fits.
bool moneyBoxHolds(Currency amount);
bool moneyBoxHolds(double amount);

// The message that refuses a typed amount: the window's own words, then how to type an amount
// ("Invalid Salary amount", then "Type the amount in the form 1,234.56"), or for an amount beyond what a
// box holds the largest one in the user's form ("The largest amount is 99,999,999,999.99").
QString moneyRefusal(const QString& message, const QString& typed);

// Reads a date typed in the user's short form (leading zeros optional, a four-digit year) or in
// ISO form (YYYY-MM-DD); invalid when it is neither, or when the data file could not keep it.
QDate parseDate(const QString& text);

// Whether the data file keeps the date as that day: it stores ISO text, four digits of year with no
// sign, so a year before 1 would be stored as no date at all.
bool isStorableDate(const QDate& date);

// The user's short date form spelt out for a person: "M/D/YYYY", "DD.MM.YYYY".
QString dateEntryForm();

// The message that refuses a typed date: the window's own words, then the form to type it in
// ("Invalid Entry", then "Type the date in the form M/D/YYYY, for example 12/31/2026.").
QString dateRefusal(const QString& message);
