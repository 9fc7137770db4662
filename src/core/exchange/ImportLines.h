#pragma once

// Judging an import file's lines by the rules the editors keep, each against the data file as the lines
// above it left it, and storing the lines they let through.

#include "exchange/ImportFields.h"
#include "exchange/ImportStore.h"

namespace importing {

// Judges the line of a known record type and stores it; why a refused line was refused is in
// run.problem, or else in record.problem.
LineOutcome importRecord(int type, RecordReader& record, ImportRun& run);

// Once every line is in: a results file's posted race keeps its posting only when no result it had is
// missing from the file. False after a failing statement.
bool finishReplacedResults(ImportRun& run);

} // namespace importing
