#pragma once
// The columns of the data file the analysis can need, known before the file is read: the fields
// the command line names (analysed, group, case id, weight), or every name the parameter
// document mentions (any text or attribute value equal to a column name: more than needed is
// harmless), the fields the model file describes and the command line's level and weight
// options name, and every column when no analysis field is named. Columns whose model-file
// storage is text, a date or a time are kept as texts from the start.

#include <string>

#include "host/cli/CommandLine.h"
#include "host/input/CsvTable.h"

CsvColumnChoice ChooseColumns(const CommandLine& line, const std::string& modelText);
